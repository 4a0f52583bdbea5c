/*
 * Checks how markdown is measured, laid out, drawn, clicked and selected. The width tests feed a
 * fake measurer with a fixed character width into the estimate, so expected values can be worked
 * out by hand, while the drawing tests use real fonts and compare pictures or count pixels. The
 * interaction tests send mouse events to a shown widget and watch an opener that collects URLs
 * instead of starting a browser. That opener is shared state in LinkOpener, so it is reset after
 * every test.
 */
#include "ui/kit/markdown/LinkOpener.h"
#include "ui/kit/markdown/MarkdownLayout.h"
#include "ui/kit/markdown/MarkdownText.h"
#include "ui/kit/markdown/MarkdownTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

// The three colours lie far apart so that renders() can tell the code fill and the link ink from
// other text by pixel value alone.
const MarkdownColors colors{QColor(20, 17, 31), QColor(0, 0, 255), QColor(0, 200, 0)};

// Every character is 7.1 pixels wide; records what it was asked.
struct FakeMeasure {
    struct Call {
        QString text;
        int pixelSize;
        bool bold;
        bool mono;
        // Width offered to the text: the maximum less what the block takes at its sides, for
        // example 300 - 20 = 280 for a list item.
        double box;
    };
    QList<Call> calls;

    // The returned function holds a pointer to this object, so the fake must stay in place and
    // outlive every use of it.
    MarkdownText::TextMeasurer measurer()
    {
        return [this](const QString &text, const QFont &font, double box) {
            calls.append({text, font.pixelSize(), font.bold(), font.family() == Theme::Markdown::mono(12).family(), box});
            // The fraction makes the rounding visible: 5 characters give 35.5, which the estimate
            // must raise to 36. size() counts UTF-16 units, so a letter such as ü in one unit
            // counts once.
            return text.size() * 7.1;
        };
    }
};

// Sends one mouse event with an explicit set of held buttons, which a drag needs: the left button
// stays in the set during moves and is gone on release. sendEvent delivers synchronously, so
// callers can check the widget as soon as this returns.
void press(QWidget &w, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

} // namespace

class TestMarkdownText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row. The openers installed below
    // capture a local list by reference, so one left in place would write to a list that no longer
    // exists.
    void cleanup() { LinkOpener::setOpener({}); }

    // A row with pixelSize 0 means the measurer must not be called at all; other rows expect
    // exactly one call.
    void naturalWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("maxWidth");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("measured"); // plain text of the widest block
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<double>("box");

        // 4 + ceil(chars * 7.1) * 1.03 + extra; the ceiling comes before the factor.
        QTest::newRow("empty") << QString() << 300.0 << 4.0 << QString() << 0 << 0.0;
        // The cap also holds for the fixed 4 pixels: min(4, 3) = 3.
        QTest::newRow("empty, narrow") << QString() << 3.0 << 3.0 << QString() << 0 << 0.0;
        QTest::newRow("one word") << QStringLiteral("Hallo") << 300.0 << 4 + 36 * 1.03 << QStringLiteral("Hallo") << 13
                                  << 300.0;
        // The 7 visible characters count, not the markup: 7 * 7.1 = 49.7, raised to 50.
        QTest::newRow("markup stripped") << QStringLiteral("**Hallo** [x](https://a.example)") << 300.0
                                         << 4 + 50 * 1.03 << QStringLiteral("Hallo x") << 13 << 300.0;
        // Indent and bullet are part of the measured text: two spaces, the bullet, a space and 4
        // letters make 8 characters, 56.8, raised to 57. The 20 is added after the factor and is
        // also taken off the box.
        QTest::newRow("list item") << QStringLiteral("  - **fett**") << 300.0 << 4 + 57 * 1.03 + 20
                                   << QStringLiteral("  \u2022 fett") << 13 << 280.0;
        QTest::newRow("quote") << QStringLiteral("> Zitat") << 300.0 << 4 + 36 * 1.03 + 11 << QStringLiteral("Zitat")
                               << 13 << 289.0;
        // Code gets no 1.03 factor: 3 * 7.1 = 21.3, raised to 22, plus 16 at the sides. The same
        // 16 leaves a box of 284.
        QTest::newRow("code exact") << QStringLiteral("```\nabc\n```") << 300.0 << 4.0 + 22 + 16
                                    << QStringLiteral("abc") << 12 << 284.0;
        QTest::newRow("heading level 1 at its size")
            << QStringLiteral("# Titel") << 300.0 << 4 + 36 * 1.03 << QStringLiteral("Titel") << 17 << 300.0;
        QTest::newRow("heading level 3") << QStringLiteral("### Titel") << 300.0 << 4 + 36 * 1.03
                                         << QStringLiteral("Titel") << 16 << 300.0;
        // 43 characters come to 4 + 306 * 1.03 = 319.18 before the cap brings them down to 100.
        QTest::newRow("capped at max") << QStringLiteral("Ein ziemlich langer Satz über die Lieferung") << 100.0 << 100.0
                                       << QStringLiteral("Ein ziemlich langer Satz über die Lieferung") << 13 << 100.0;
        // A rule is still measured, as empty text at size 13, but adds nothing to the 4. The
        // non-zero pixel size keeps this row out of the early return in naturalWidth().
        QTest::newRow("rule alone") << QStringLiteral("---") << 300.0 << 4.0 << QString() << 13 << 300.0;
    }

    void naturalWidth()
    {
        QFETCH(QString, text);
        QFETCH(double, maxWidth);
        QFETCH(double, expected);
        QFETCH(QString, measured);
        QFETCH(int, pixelSize);
        QFETCH(double, box);

        FakeMeasure fake;
        QCOMPARE(MarkdownText::naturalWidth(text, maxWidth, fake.measurer()), expected);
        // Empty text alone does not decide this, since the rule row has it too; only size 0 stands
        // for no call.
        if (measured.isEmpty() && pixelSize == 0) {
            QVERIFY(fake.calls.isEmpty());
            return;
        }
        QCOMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls[0].text, measured);
        QCOMPARE(fake.calls[0].pixelSize, pixelSize);
        QCOMPARE(fake.calls[0].box, box);
        // Font expectations follow from the first characters of the source. Rows with inline **
        // therefore expect a font that is not bold: inline styles do not change the font handed to
        // the measurer.
        QCOMPARE(fake.calls[0].mono, text.startsWith(QStringLiteral("```")));
        QCOMPARE(fake.calls[0].bold, text.startsWith(u'#'));
    }

    // The blank line makes no block of its own, so there are three calls. The paragraph wins with
    // 4 + 135 * 1.03 = 143.05; the list item, 5 characters with its bullet, reaches only 61.08
    // even with its extra 20.
    void naturalWidthTakesWidestBlock()
    {
        FakeMeasure fake;
        const double width = MarkdownText::naturalWidth(QStringLiteral("kurz\n\nein längerer Absatz\n- x"), 500,
                                                        fake.measurer());
        QCOMPARE(fake.calls.size(), 3);
        QCOMPARE(width, 4 + std::ceil(19 * 7.1) * 1.03); // "ein längerer Absatz"
    }

    // Glyph widths depend on the fonts at hand, so only relations are checked, plus the cap, which
    // is exact because 200 letters overflow 220 pixels.
    void naturalWidthWithRealFonts()
    {
        const double one = MarkdownText::naturalWidth(QStringLiteral("Hallo"), 620);
        const double two = MarkdownText::naturalWidth(QStringLiteral("Hallo Hallo Hallo"), 620);
        QVERIFY(one > 4);
        QVERIFY(two > one);
        QCOMPARE(MarkdownText::naturalWidth(QString(200, u'x'), 220), 220.0);
    }

    // One layout asked for its width estimate and its lines at width after
    // width (each new width breaks the lines of the glyphs shaped at the
    // first) gives what a text shaped afresh for every question gives: the
    // same estimate, the same height and the same picture.
    void reusedShapingMatchesFresh_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain words") << QStringLiteral("Dzień dobry, paczka miała dotrzeć wczoraj, ale nadal jej nie ma.");
        QTest::newRow("line feeds and paragraphs") << QStringLiteral("Pierwsza linia\ndruga\n\ntrzecia po pustej");
        QTest::newRow("inline styles and links")
            << QStringLiteral("**Zamówienie** *118734* ~~anulowane~~ `KOD15`, [status](https://t.example/s) &amp; x");
        QTest::newRow("styles that leave the plain text as drawn")
            << QStringLiteral("**Pogrubione** słowa i `kod` w zdaniu, które się zawija");
        QTest::newRow("long styled paragraph")
            << QString(QStringLiteral("**Zamówienie** nr 118734, `KOD15`; ")).repeated(80);
        QTest::newRow("list, quote, code, rule")
            << QStringLiteral("- pierwsza\n  - wcięta **gruba**\n10. dziesiąta\n> cytat\n> dalej\n```\nkod 123\n  wcięty\n```\n---");
        QTest::newRow("headings") << QStringLiteral("# Tytuł pierwszy\n## Drugi\n#### Czwarty\nTekst");
        QTest::newRow("long word among words")
            << QStringLiteral("Hej ") + QString(900, u'x') + QStringLiteral(" koniec ") + QString(300, u'w');
        QTest::newRow("right to left and ideographs")
            << QStringLiteral("مرحبا بك في متجرنا، كيف يمكنني مساعدتك اليوم؟ 漢字仮名交じり文 e\u0301e\u0301 a\tb\u00a0c");
    }

    void reusedShapingMatchesFresh()
    {
        QFETCH(QString, text);
        MarkdownLayout kept;
        kept.setContent(text, colors);
        // Calling layout() here both sizes the image and sets the width that paint() then draws
        // at. The 2 spare pixels and the offset of (1, 1) leave a margin around the text.
        const auto picture = [](MarkdownLayout &layout, double width, const QRectF &clip = {}) {
            QImage image(int(width) + 2, int(std::ceil(layout.layout(width))) + 2, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            layout.paint(painter, QPointF(1, 1), QPalette(), clip);
            return image;
        };
        // The order matters: 300 and 120 come back after other widths, so anything kept from a
        // width in between would show up as a difference. 0 and 15 test the lower end.
        for (const double maxWidth : {300.0, 120.0, 0.0, 37.5, 620.0, 15.0, 300.0, 10000.0, 120.0}) {
            const double natural = kept.naturalWidth(maxWidth);
            QCOMPARE(natural, MarkdownText::naturalWidth(text, maxWidth));
            // 200 ends one round and begins the next, with the estimate of
            // another width between them.
            for (const double asked : {200.0, natural - 2, maxWidth - 28, maxWidth, 200.0}) {
                const double width = std::max(asked, 0.0);
                MarkdownLayout fresh;
                fresh.setContent(text, colors);
                QCOMPARE(kept.layout(width), fresh.layout(width));
                // Heights have been compared by now; only the pictures, which would be up to 10002
                // pixels wide, are skipped.
                if (width > 1000)
                    continue;
                const QImage shown = picture(kept, width);
                QVERIFY2(shown == picture(fresh, width), qPrintable(QStringLiteral("width %1").arg(width)));
                // A clip draws the same pixels inside it.
                const QRect middle(0, shown.height() / 3, shown.width(), shown.height() / 3);
                // The clip is in image coordinates, the (1, 1) offset included, so the same
                // rectangle can be cut from both pictures.
                QCOMPARE(picture(kept, width, middle).copy(middle), shown.copy(middle));
            }
        }
    }

    // Every kind of block drawn under the offscreen platform: the code fill
    // and the link colour reach the picture, and narrower means taller.
    void renders()
    {
        MarkdownText w;
        w.setContent(QStringLiteral("# Zamówienie\nDzień dobry, *Pani* **Anno**!\n\n- pierwsza\n10. druga\n"
                                    "> cytat\n```\nkod 123\n```\n---\nSiehe [Status](https://shop.example/s)."),
                     colors);
        const int height = w.heightForWidth(300);
        QVERIFY(height > 100);
        QVERIFY(w.heightForWidth(80) > height);
        // The render target below takes its size from the widget, so the resize has to come first
        // or blocks at the bottom would be cut off.
        w.resize(300, height);

        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        w.render(&image);
        int codeFill = 0;
        int linkInk = 0;
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The fill is matched exactly, but link ink has to allow for smoothed edges. A
                // half-covered blue pixel over white is about (128, 128, 255), fails the red and
                // green limits and counts as plain ink.
                if (c == colors.codeBackground)
                    ++codeFill;
                else if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                    ++linkInk;
                else if (c != Qt::white)
                    ++ink;
            }
        }
        QVERIFY(codeFill > 500);
        QVERIFY(linkInk > 10);
        QVERIFY(ink > 200);
    }

    // Clicking anywhere over a text with a live and a filtered link opens the
    // live one only; a drag that starts on it selects instead.
    void clicksOpenOnlyLiveLinks()
    {
        // Declared before the widget and the opener's use of it, since the opener writes into it
        // on each accepted click.
        QList<QUrl> opened;
        LinkOpener::setOpener([&](const QUrl &url) { opened << url; });

        MarkdownText w;
        const QString text = QStringLiteral("[Status](https://shop.example/s) oder [hier](javascript:alert(1)) "
                                            "oder [dort](file:///etc/passwd) <ftp://x.example>");
        w.setContent(text, colors);
        w.resize(600, w.heightForWidth(600));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Where the link lies depends on the fonts, so a grid of clicks finds it; the first point
        // that opens something is kept for the cursor and drag checks.
        QPoint onLink(-1, -1);
        for (int y = 0; y < w.height(); y += 2) {
            for (int x = 0; x < w.width(); x += 3) {
                const qsizetype before = opened.size();
                QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(x, y));
                if (opened.size() > before && onLink.x() < 0)
                    onLink = QPoint(x, y);
            }
        }
        QVERIFY(!opened.isEmpty());
        // The live link is hit many times during the scan, so the list is reduced to a set before
        // it is compared.
        QCOMPARE(QSet<QUrl>(opened.begin(), opened.end()), QSet<QUrl>{QUrl(QStringLiteral("https://shop.example/s"))});

        QTest::mouseMove(&w, onLink);
        QCOMPARE(w.cursor().shape(), Qt::PointingHandCursor);

        // Cleared so that the emptiness check below speaks for the drag alone and not for the
        // clicks before it.
        opened.clear();
        press(w, QEvent::MouseButtonPress, onLink, Qt::LeftButton);
        press(w, QEvent::MouseMove, onLink + QPoint(40, 0), Qt::LeftButton);
        press(w, QEvent::MouseButtonRelease, onLink + QPoint(40, 0), Qt::NoButton);
        QVERIFY(opened.isEmpty());
        QVERIFY(!w.selectedText().isEmpty());
    }

    // The opener checks again on its own, whatever the caller decided.
    void openerChecksAgain()
    {
        QList<QUrl> opened;
        LinkOpener::setOpener([&](const QUrl &url) { opened << url; });
        QVERIFY(LinkOpener::open(QStringLiteral("https://a.example/x")));
        // The mixed-case scheme must pass like its lower-case form. The three refusals below
        // return false without reaching the opener, hence 2 URLs in total; the last has no scheme
        // at all.
        QVERIFY(LinkOpener::open(QStringLiteral("MailTo:jan@firma.pl")));
        QVERIFY(!LinkOpener::open(QStringLiteral("javascript:alert(1)")));
        QVERIFY(!LinkOpener::open(QStringLiteral("file:///etc/passwd")));
        QVERIFY(!LinkOpener::open(QStringLiteral("/konto")));
        QCOMPARE(opened.size(), 2);
    }

    // Without a live link the widget opens nothing, takes no focus and shows no hand cursor. One
    // link here has a refused scheme, the other is a relative path.
    void blockWithoutLiveLinkIsInert()
    {
        QList<QUrl> opened;
        LinkOpener::setOpener([&](const QUrl &url) { opened << url; });
        MarkdownText w;
        w.setContent(QStringLiteral("[nur Text](javascript:alert(1)) und [relativ](/konto)"), colors);
        w.resize(400, w.heightForWidth(400));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int y = 0; y < w.height(); y += 2) {
            for (int x = 0; x < w.width(); x += 4)
                QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(x, y));
        }
        QVERIFY(opened.isEmpty());
        QCOMPARE(w.focusPolicy(), Qt::NoFocus);
        QTest::mouseMove(&w, QPoint(5, 5));
        QVERIFY(w.cursor().shape() != Qt::PointingHandCursor);
    }

    // A code block is selectable by dragging across it; the same content set
    // again (a periodic redraw) keeps the selection.
    void selectsCodeAndKeepsSelection()
    {
        MarkdownText w;
        const QString text = QStringLiteral("Kod:\n```\n  kod 123\n```");
        w.setContent(text, colors);
        w.resize(300, w.heightForWidth(300));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // The code block's top edge, from a twin layout; its first text row
        // lies just below the padding.
        MarkdownLayout twin;
        // The twin matches the widget only with the same text, colours and width. It must be laid
        // out before it is asked about positions.
        twin.setContent(text, colors);
        twin.layout(300);
        int codeY = -1;
        // Scans downwards and stops at the first selectable row, the block's top edge; the padding
        // and 2 more pixels move the point into the first line of text.
        for (int y = 0; y < w.height() && codeY < 0; ++y) {
            if (twin.isSelectableAt(QPointF(20, y)))
                codeY = y + int(Theme::Markdown::codePadding) + 2;
        }
        QVERIFY(codeY >= 0);
        // Dragging from the left edge to the bottom right corner takes in the whole block. The two
        // leading spaces must survive in the selection and on the clipboard.
        press(w, QEvent::MouseButtonPress, QPoint(1, codeY), Qt::LeftButton);
        press(w, QEvent::MouseMove, QPoint(299, w.height() - 1), Qt::LeftButton);
        press(w, QEvent::MouseButtonRelease, QPoint(299, w.height() - 1), Qt::NoButton);
        QCOMPARE(w.selectedText(), QStringLiteral("  kod 123"));
        QTest::keySequence(&w, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  kod 123"));

        w.setContent(text, colors);
        QCOMPARE(w.selectedText(), QStringLiteral("  kod 123"));
        // One added character makes it different content, and the old selection is dropped.
        w.setContent(text + u'!', colors);
        QCOMPARE(w.selectedText(), QString());
    }
};

// With Qt Widgets in the build this main creates a QApplication, without which no widget can be
// constructed.
QTEST_MAIN(TestMarkdownText)
#include "tst_markdowntext.moc"
