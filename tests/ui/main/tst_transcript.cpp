/*
 * Checks how chat messages become transcript blocks, and how the view then lays them out, scrolls,
 * draws and copies them. The block tests call TranscriptBlocks directly and compare ids, texts and
 * gaps. The view tests go through Shown, because geometry and scroll positions can be read only
 * after the layout is finished and the event loop has run. Both kinds take the time from the fixed
 * `now`, so a block list or a day name comes out the same on each run. Layout rows follow the
 * block order: a single dated message has its day at row 0, its label at 1 and its bubble at 2.
 */
#include "model/Loc.h"
#include "ui/kit/TimeText.h"
#include "ui/main/TranscriptBlocks.h"
#include "ui/kit/markdown/MarkdownText.h"
#include "ui/main/TranscriptView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

using Block = TranscriptBlocks::Block;
using Kind = Block::Kind;
using Who = TranscriptBlocks::Who;

namespace {

// Most test dates fall on this same day, so their separator reads "today"; a test that needs
// "yesterday" passes a later time instead of changing this one.
const QDateTime now(QDate(2026, 3, 18), QTime(18, 0), QTimeZone::utc());

// Takes the date before the text, while ChatMessage is filled with the text first. Both are
// strings, so a swapped pair would still compile and show up only as an unreadable date.
ChatMessage message(qint64 id, const QString &role, const QString &date, const QString &text = QStringLiteral("hi"),
                    const QString &author = {})
{
    return {id, role, text, date, author};
}

// The blocks as "kind:id:top" words, e.g. "l:l-1:0 m:m-1:4".
QString shape(const QList<Block> &blocks)
{
    QStringList words;
    for (const Block &b : blocks) {
        // Whatever is neither a day nor a label is written as 'm', a pending reply included; its
        // id tells it apart.
        const char kind = b.kind == Kind::day ? 'd' : b.kind == Kind::label ? 'l' : 'm';
        words.append(QStringLiteral("%1:%2:%3").arg(QLatin1Char(kind)).arg(b.id).arg(b.top));
    }
    return words.join(u' ');
}

// Messages 20 s apart, starting one hour before `now`. With 80 the last is at 17:26:20; with 400
// it is at 19:13:00, past `now` but on the same day, so one separator is enough. The short gaps
// never end a run; the change of speaker around every third message does.
QList<ChatMessage> manyMessages(int count, int textLength = 60)
{
    QList<ChatMessage> list;
    for (int i = 0; i < count; ++i) {
        const QString stamp = now.addSecs(-3600 + i * 20).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Ids run from 1 to `count`. A test that appends its own message takes an id above that,
        // such as 90 or 500, to keep block ids distinct.
        list.append(message(i + 1, i % 3 == 0 ? QStringLiteral("human") : QStringLiteral("user"), stamp,
                            QStringLiteral("Wiadomość %1 ").arg(i) + QString(textLength, u'x'),
                            QStringLiteral("Marta")));
    }
    return list;
}

// A transcript shown at `size`, with everything measured and the deferred
// scrolls done.
struct Shown {
    explicit Shown(QSize size = {800, 500})
    {
        // The clock is set before any thread arrives, so the first blocks are already built
        // against `now`.
        view.setClock([] { return now; });
        view.resize(size);
        view.show();
    }
    // The order matters: the blocks must exist before finishLayout can measure them, and the
    // scrolls that settle lets run need the final heights. The default id stays 7, so a second
    // call with it updates the same conversation, while another id opens a new one.
    void set(const QList<ChatMessage> &messages, std::optional<qint64> id = 7,
             const std::optional<QString> &pending = std::nullopt)
    {
        view.setThread(id, messages, pending, QStringLiteral("hint"));
        view.finishLayout();
        settle();
    }
    static void settle()
    {
        // An event handled in one pass can post another, so several passes run. The number is
        // fixed and nothing waits for a timer, so work that takes longer needs a QTRY check
        // instead.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    QScrollBar *bar() { return view.verticalScrollBar(); }
    TranscriptView view;
};

} // namespace

class TestTranscript : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The label texts are expected to say 10:00 for a message of 10:00 UTC; in the machine's
        // own zone they would shift.
        TimeText::setZoneForTesting(QTimeZone::utc());
        Loc::setCurrent(QStringLiteral("en"));
    }

    // In the expected words the last number is the gap above a block: 6 for a day, 4 for a bubble,
    // and for a label 10 below a bubble but 0 when it comes first or right under a day.
    void blocks_data()
    {
        QTest::addColumn<QList<ChatMessage>>("messages");
        QTest::addColumn<QString>("expected");
        const QString t0 = QStringLiteral("2026-03-18 10:00:00");
        // 10:00:00 to 10:05:00 is exactly 300 s, the longest gap that still belongs to a run; the
        // next row is one second over.
        QTest::newRow("300 s continues a run")
            << QList<ChatMessage>{message(1, "user", t0), message(2, "user", "2026-03-18 10:05:00")}
            << "d:d-1:6 l:l-1:0 m:m-1:4 m:m-2:4";
        QTest::newRow("301 s starts a new label")
            << QList<ChatMessage>{message(1, "user", t0), message(2, "user", "2026-03-18 10:05:01")}
            << "d:d-1:6 l:l-1:0 m:m-1:4 l:l-2:10 m:m-2:4";
        // The second message is 3600 s earlier. A gap below zero is not above 300, so no label
        // starts.
        QTest::newRow("a negative gap continues")
            << QList<ChatMessage>{message(1, "user", t0), message(2, "user", "2026-03-18 09:00:00")}
            << "d:d-1:6 l:l-1:0 m:m-1:4 m:m-2:4";
        // Same role and only 30 s apart, so the author's name alone must break the run.
        QTest::newRow("another author of the team")
            << QList<ChatMessage>{message(1, "human", t0, "a", "Marta"), message(2, "human", "2026-03-18 10:00:30", "b", "Jonas")}
            << "d:d-1:6 l:l-1:0 m:m-1:4 l:l-2:10 m:m-2:4";
        QTest::newRow("another speaker")
            << QList<ChatMessage>{message(1, "user", t0), message(2, "assistant", "2026-03-18 10:00:30")}
            << "d:d-1:6 l:l-1:0 m:m-1:4 l:l-2:10 m:m-2:4";
        // The gap is just 120 s, yet the day between them forces a new label, which sits at 0
        // because the separator is right above it.
        QTest::newRow("a new day resets the run")
            << QList<ChatMessage>{message(1, "user", "2026-03-17 23:59:00"), message(2, "user", "2026-03-18 00:01:00")}
            << "d:d-1:6 l:l-1:0 m:m-1:4 d:d-2:6 l:l-2:0 m:m-2:4";
        // The middle date is not in the year-first form. It must not clear the remembered day, or
        // the third message would get a second separator for 18 March.
        QTest::newRow("an unreadable date: no separator, gap 0, last readable day kept")
            << QList<ChatMessage>{message(1, "user", t0), message(2, "user", "18.03.2026"),
                                  message(3, "user", "2026-03-18 10:04:00")}
            << "d:d-1:6 l:l-1:0 m:m-1:4 m:m-2:4 m:m-3:4";
        // Without a date there is no separator to open with. The second message brings the first
        // readable day, and that starts a new label although the speaker is the same.
        QTest::newRow("first message without a date")
            << QList<ChatMessage>{message(1, "user", ""), message(2, "user", t0)}
            << "l:l-1:0 m:m-1:4 d:d-2:6 l:l-2:0 m:m-2:4";
    }

    void blocks()
    {
        QFETCH(QList<ChatMessage>, messages);
        QFETCH(QString, expected);
        QCOMPARE(shape(TranscriptBlocks::build(messages, std::nullopt, now)), expected);
    }

    void blockTexts()
    {
        // Gives nine blocks: 0 day, 1 and 2 the customer, 3 and 4 the unnamed team member, 5 and 6
        // Jonas, 7 and 8 the pending reply.
        const QList<Block> blocks = TranscriptBlocks::build(
            {message(1, "user", "2026-03-18 10:00:00", ""), message(2, "human", "2026-03-18 10:00:10", "a\r\nb", " \t "),
             message(3, "human", "bad", "c", "Jonas")},
            QStringLiteral("x\r\ny"), now);
        QCOMPARE(blocks[0].text, Loc::t(QStringLiteral("tr.today")));
        QCOMPARE(blocks[1].text, Loc::t(QStringLiteral("tr.customer")) + QStringLiteral("  \u00b7  10:00"));
        // An empty message becomes one space, so its block never has an empty text.
        QCOMPARE(blocks[2].text, QStringLiteral(" "));
        // An author made of blanks counts as no author, and the label falls back to the team's
        // general name.
        QCOMPARE(blocks[3].text, Loc::t(QStringLiteral("tr.team")) + QStringLiteral("  \u00b7  10:00"));
        QCOMPARE(blocks[4].text, QStringLiteral("a\nb"));
        QCOMPARE(blocks[5].text, QStringLiteral("Jonas")); // no date: no time
        const Block &pendingLabel = blocks[blocks.size() - 2];
        const Block &pending = blocks.last();
        QCOMPARE(pendingLabel.id, QStringLiteral("pending-l"));
        QCOMPARE(pendingLabel.top, 10.0);
        QCOMPARE(pending.id, QStringLiteral("pending-b"));
        QCOMPARE(pending.text, QStringLiteral("x\ny"));
        QVERIFY(pending.pending);
        QCOMPARE(pending.who, Who::team);
        // QString() is a pending reply that is present but empty, unlike std::nullopt; it must add
        // no blocks either.
        QVERIFY(TranscriptBlocks::build({}, QString(), now).isEmpty());
    }

    // Rebuilding from the last call gives what building afresh gives, when
    // messages are added, changed, removed, and on a new day.
    void builderMatchesBuild()
    {
        // One builder serves every call below, so each call after the first can reuse what the
        // previous one left; the static build it is compared with starts from nothing.
        TranscriptBlocks::Builder builder;
        QList<ChatMessage> messages = manyMessages(12);
        // The list is captured by reference, so each edit below is seen by both sides at the next
        // call.
        auto same = [&](const QDateTime &at, const std::optional<QString> &pending = std::nullopt) {
            return builder.build(messages, pending, at) == TranscriptBlocks::build(messages, pending, at);
        };
        QVERIFY(same(now));
        messages.append(message(90, "user", "2026-03-18 17:59:00", "new"));
        messages.append(message(91, "user", "", "no date"));
        QVERIFY(same(now, QStringLiteral("sending")));
        // The id and date stay and only the text changes, so reuse that went by the id alone would
        // keep the old text and fail here.
        messages[3].text = QStringLiteral("edited");
        QVERIFY(same(now));
        messages.removeLast();
        QVERIFY(same(now));
        QVERIFY(same(now.addDays(1))); // "today" became "yesterday"
        messages.append(message(92, "human", "2026-03-19 08:00:00", "next day", "Marta"));
        QVERIFY(same(now.addDays(1)));
    }

    void signatures()
    {
        const QList<Block> blocks = TranscriptBlocks::build({message(1081, "user", "")}, std::nullopt, now);
        // The parts are the conversation, the number of blocks and the last block's id. The
        // undated message has no separator, so its label and bubble make 2. Without a conversation
        // the first part is 0.
        QCOMPARE(TranscriptBlocks::signature(42, blocks), QStringLiteral("42|2|m-1081"));
        QCOMPARE(TranscriptBlocks::signature(std::nullopt, {}), QStringLiteral("0|0|"));
        QCOMPARE(TranscriptBlocks::conversationOf(u"42|8|pending-b"), QStringView(u"42"));
    }

    void bubbleWidths_data()
    {
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("max");
        // The maximum is 72 % of the area, held between 220 and 620: 250 gives 180 and is raised
        // to 220, 500 gives 360, and 1000 gives 720 and is cut to 620. The lower bound wins even
        // where the area is narrower than the bubble.
        QTest::newRow("narrow area") << 250.0 << 220.0;
        QTest::newRow("narrower than the minimum") << 150.0 << 220.0;
        QTest::newRow("72 %") << 500.0 << 360.0;
        QTest::newRow("wide area") << 1000.0 << 620.0;
    }

    void bubbleWidths()
    {
        QFETCH(double, area);
        QFETCH(double, max);
        QCOMPARE(TranscriptBlocks::maxBubbleWidth(area), max);
        // The text's width plus 30: 40 becomes 70, while a text as wide as the maximum is cut back
        // to it.
        QCOMPARE(TranscriptBlocks::bubbleWidth(40, max), 70.0);
        QCOMPARE(TranscriptBlocks::bubbleWidth(max, max), max);
    }

    // A short bubble is its text's natural width plus 30, a long one the
    // maximum; customers on the left, the team on the right, 24 from the
    // sides.
    void bubbleGeometry()
    {
        Shown shown({1000, 600});
        // The rows are day, label, bubble, label, bubble, which puts the two bubbles at 2 and 4.
        // The 400 letters have no space, so the long bubble must break inside a word.
        shown.set({message(1, "user", "2026-03-18 10:00:00", "ok"),
                   message(2, "human", "2026-03-18 10:00:10", QString(400, u'w'), "Marta")});
        const TranscriptLayout &layout = shown.view.layout();
        // Measured on the viewport, since a scroll bar may take part of the view's own width.
        const int width = shown.view.viewport()->width();
        const QRectF shortOne = layout.bubbleRect(2);
        const QRectF longOne = layout.bubbleRect(4);
        QCOMPARE(shortOne.left(), 24.0);
        // The text may use the maximum less 28, but 30 is added to its width. A text that fills
        // its room would come to the maximum plus 2, which is why bubbleWidth has to cap the sum.
        QCOMPARE(shortOne.width(), MarkdownText::naturalWidth(QStringLiteral("ok"), TranscriptBlocks::maxBubbleWidth(width) - 28) + 30);
        QCOMPARE(longOne.width(), TranscriptBlocks::maxBubbleWidth(width));
        QCOMPARE(longOne.right(), width - 24.0);
        QVERIFY(longOne.height() > 3 * shortOne.height());
    }

    // Resized again and again, every bubble keeps the size its text gets
    // when it is measured from scratch at that width: the estimate of the
    // text alone, and the height of a fresh layout at the bubble's width.
    void bubbleSizesAcrossResizes()
    {
        // Each entry stresses another part of measuring: wrapped prose, many short lines, inline
        // marks, lists and quotes, a code block, words with no place to break, right-to-left text
        // mixed with ideographs, and an empty message.
        const QStringList texts = {
            QStringLiteral("ok"),
            QStringLiteral("Dzień dobry, chciałbym zapytać o status mojego zamówienia."),
            QString(QStringLiteral("Paczka miała dotrzeć wczoraj, ale nadal jej nie ma. ")).repeated(12),
            QString(QStringLiteral("Zamówienie 118734: kurtka, rozmiar M, kolor granatowy\n")).repeated(40),
            QStringLiteral("**Zamówienie** *118734*: [śledzenie](https://t.example/pl) i `KOD15`\n\n---\n\nDziękuję"),
            QStringLiteral("### Podsumowanie\n- Rozmiar: M\n  - Farbe: **dunkelblau**\n10. Zahlung\n> cytat\n> dalej"),
            QStringLiteral("```\n{\"order\": 118734,\n  \"items\": 3}\n```"),
            QStringLiteral("Hej ") + QString(2500, u'x') + QStringLiteral(" koniec"),
            QStringLiteral("www.example.com/") + QString(700, u')'),
            QString(QStringLiteral("مرحبا بك في متجرنا، كيف يمكنني مساعدتك اليوم؟ 漢字仮名交じり ")).repeated(6),
            QString(),
        };
        QList<ChatMessage> messages;
        for (int i = 0; i < texts.size(); ++i)
            messages.append(message(i + 1, i % 2 ? QStringLiteral("human") : QStringLiteral("user"),
                                    now.addSecs(-600 + i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), texts[i],
                                    QStringLiteral("Marta")));
        Shown shown({1000, 500});
        shown.set(messages);
        // 1000 and 250 come back later in the list, so a size kept from an earlier visit to the
        // same width is checked as well as one at a new width.
        for (const int width : {1000, 250, 520, 777, 640, 1000, 400, 250}) {
            shown.view.resize(width, 500);
            // Without this, rows outside the view could still hold estimated heights when they are
            // compared.
            shown.view.finishLayout();
            const TranscriptLayout &layout = shown.view.layout();
            const double max = layout.maxBubble();
            int bubbles = 0;
            for (int i = 0; i < layout.rowCount(); ++i) {
                const TranscriptLayout::Row &row = layout.row(i);
                if (!row.bubble)
                    continue;
                ++bubbles;
                const QString &text = row.block.text;
                const QRectF bubble = layout.bubbleRect(i);
                const QRectF inside = layout.textRect(i);
                // Built anew for each row, so nothing measured at another width can leak into the
                // expected height.
                MarkdownLayout fresh;
                fresh.setContent(text, TranscriptLayout::colorsFor(row.block.who));
                const QString where = QStringLiteral("width %1, row %2").arg(width).arg(i);
                // Compared with == on doubles on purpose: the view must use this very calculation,
                // not one that comes close.
                QVERIFY2(bubble.width() == TranscriptBlocks::bubbleWidth(MarkdownText::naturalWidth(text, max - 28), max),
                         qPrintable(where));
                // The layout rounds the text's height up to a whole pixel, so the fresh height is
                // rounded the same way.
                QVERIFY2(inside.height() == std::ceil(fresh.layout(inside.width())), qPrintable(where));
            }
            // Shows that the loop really met every bubble, the one of the empty message included.
            QCOMPARE(bubbles, texts.size());
        }
    }

    // A bubble far taller than the view, scrolled anywhere, shows in view
    // what its whole text drawn at once shows there.
    void longBubbleDrawsWhatIsInView()
    {
        Shown shown({800, 400});
        shown.set({message(1, "user", "2026-03-18 10:00:00",
                           QString(QStringLiteral("Paczka miała dotrzeć wczoraj, ale nadal jej nie ma. ")).repeated(150))});
        const TranscriptLayout &layout = shown.view.layout();
        const int row = layout.rowCount() - 1;
        const QRectF text = layout.textRect(row);
        // Makes sure most of the text lies outside the view at any position; otherwise drawing a
        // part and drawing the whole would be the same thing.
        QVERIFY(text.height() > 4 * shown.view.viewport()->height());
        for (const double at : {0.0, 0.37, 0.81, 1.0}) {
            shown.bar()->setValue(int(at * shown.bar()->maximum()));
            // Read back from the bar, because the fraction was cut to a whole number and both
            // pictures must use the same offset.
            const int top = shown.bar()->value();
            QImage frame(shown.view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            shown.view.viewport()->render(&frame);
            QImage whole(frame.size(), frame.format());
            // The sample is taken left of the text and halfway down the view, where it hits the
            // bubble but no letter.
            whole.fill(frame.pixel(int(text.left()) - 4, frame.height() / 2)); // the bubble's fill
            QPainter painter(&whole);
            layout.row(row).bubble->text.paint(painter, text.topLeft() - QPointF(0, top), shown.view.palette());
            painter.end();
            // Only the text's rectangle is compared: `whole` has no labels, no bubble edge and no
            // background outside it.
            const QRect inView = text.translated(0, -top).toAlignedRect() & frame.rect();
            // Guards against comparing an empty or tiny cut-out, which would match whatever was
            // drawn.
            QVERIFY(inView.height() > 100);
            QVERIFY2(frame.copy(inView) == whole.copy(inView), qPrintable(QStringLiteral("at %1").arg(at)));
        }
    }

    // A shop that sends no ids gives every message id 0: each bubble still
    // keeps its own text and size.
    void messagesWithoutIds()
    {
        Shown shown;
        // No dates means no separator and no new label, so the rows are one label and then the
        // bubbles at 1, 2 and 3.
        shown.set({message(0, "user", "", "short"), message(0, "user", "", QString(300, u'a')),
                   message(0, "user", "", "short")});
        const TranscriptLayout &layout = shown.view.layout();
        QCOMPARE(layout.row(1).bubble->text.text(), QStringLiteral("short"));
        QCOMPARE(layout.row(2).bubble->text.text(), QString(300, u'a'));
        // Compares the pointers: the first and third message agree in id and text, and must still
        // not share one bubble.
        QVERIFY(layout.row(1).bubble != layout.row(3).bubble);
        QVERIFY(layout.bubbleRect(2).height() > layout.bubbleRect(1).height());
        QCOMPARE(layout.bubbleRect(3).size(), layout.bubbleRect(1).size());
    }

    void followsTheEnd()
    {
        Shown shown;
        QList<ChatMessage> messages = manyMessages(80);
        shown.set(messages);
        // If everything fitted, the value and the maximum would both be 0 and the checks below
        // would prove nothing.
        QVERIFY(shown.bar()->maximum() > 0);
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());

        // A new message at the end: still at the end, one turn later.
        messages.append(message(500, "user", "2026-03-18 17:59:00", QString(200, u'n')));
        // Calls setThread directly so that the deferred scroll first runs while heights may still
        // be estimates. finishLayout can then move the end, and the second settle has to bring the
        // view there again.
        shown.view.setThread(7, messages, std::nullopt, QString());
        shown.settle();
        shown.view.finishLayout();
        shown.settle();
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        QVERIFY(shown.view.sticks());

        // A pending reply, then a taller view: still at the end.
        shown.view.setThread(7, messages, QStringLiteral("on its way"), QString());
        shown.settle();
        QCOMPARE(shown.view.layout().blocks().last().id, QStringLiteral("pending-b"));
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        // The height goes from 500 to 300, so the maximum grows and the old value is no longer the
        // end.
        shown.view.resize(800, 300);
        shown.settle();
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
    }

    void readerScrolledUpStays()
    {
        Shown shown;
        QList<ChatMessage> messages = manyMessages(80);
        shown.set(messages);
        // 100 from the end is beyond the 48 within which the view keeps following.
        shown.bar()->setValue(shown.bar()->maximum() - 100);
        QVERIFY(!shown.view.sticks());
        const int value = shown.bar()->value();
        messages.append(message(501, "user", "2026-03-18 17:59:00", QString(200, u'n')));
        shown.view.setThread(7, messages, std::nullopt, QString());
        shown.view.finishLayout();
        shown.settle();
        // The new message lies below the reader, so the same value still shows the same lines.
        QCOMPARE(shown.bar()->value(), value);
        QVERIFY(!shown.view.sticks());

        // Back to within 48 of the end: following again.
        shown.bar()->setValue(shown.bar()->maximum() - 40);
        QVERIFY(shown.view.sticks());

        // Another conversation always opens at its end.
        shown.bar()->setValue(0);
        // The bar was just put at 0, so keeping the old position would leave the new conversation
        // at its top.
        shown.set(manyMessages(60), 8);
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        QVERIFY(shown.view.sticks());
    }

    // The first frame of a long conversation measures only what it shows.
    void measuresLazily()
    {
        Shown shown;
        // Not Shown::set, which would finish the layout. The next check must also come before the
        // event loop runs, since the remaining rows are measured there.
        shown.view.setThread(7, manyMessages(400), std::nullopt, QString());
        QVERIFY(!shown.view.layout().isComplete());
        const TranscriptLayout &layout = shown.view.layout();
        // The conversation opens at its end, so the last row is among those measured at once.
        QVERIFY(layout.row(layout.rowCount() - 1).exact);
        QTRY_VERIFY(shown.view.layout().isComplete());
        // Rows above the view got their real heights meanwhile; the view must have stayed at the
        // end through those changes.
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
    }

    void noBlocksShowTheHint()
    {
        Shown shown;
        shown.set({}, std::nullopt);
        QCOMPARE(shown.view.layout().rowCount(), 0);
        QCOMPARE(shown.view.hint(), QStringLiteral("hint"));
    }

    void copyFromTheContextMenu()
    {
        Shown shown;
        // The marks, the link target and the blank line must all survive, which tells the written
        // text apart from the text as displayed.
        const QString written = QStringLiteral("**Zamówienie** [status](https://example.pl/z)\n\n- `kod`");
        shown.set({message(1, "user", "2026-03-18 10:00:00", written)});
        const QRectF bubble = shown.view.layout().bubbleRect(2);
        // Bubble rectangles count from the top of the whole transcript, and a mouse position from
        // the top of the viewport, hence the scroll value is taken off.
        const QPoint at = (bubble.center() - QPointF(0, shown.bar()->value())).toPoint();
        QCOMPARE(shown.view.bubbleAt(at), 2);
        // Emptied first, so that text left from before cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown.view.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(shown.view.viewport(), &event);
        // The menu is still open once sendEvent has returned. One that ran its own loop until
        // closed would block the test in the line above.
        QMenu *menu = shown.view.findChild<QMenu *>();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), Loc::t(QStringLiteral("tr.copy")));
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), written);
        menu->close();
    }
};

QTEST_MAIN(TestTranscript)
#include "tst_transcript.moc"
