/*
 * Tests the small controls of the kit in two ways. Static functions such as look() turn a style
 * and a state into colours and are checked from tables, without a widget; real widgets are then
 * shown, clicked and resized to see that they follow those rules. Colours depend on the day
 * setting in Appearance, which the whole process shares: tests that compare colours set it first,
 * and cleanup() returns it to night. Colours are compared as text, so that a failure prints the
 * numbers.
 */
#include "model/Appearance.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/controls/BannerView.h"
#include "ui/kit/controls/Hairline.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/InputShell.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/controls/PillToggle.h"
#include "ui/kit/controls/SegmentedPills.h"
#include "ui/kit/controls/SpinningGlyph.h"
#include "ui/kit/theme/Symbols.h"
#include "ui/kit/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

// QtTest keeps table values in QVariants, so the types used as columns have to be known to the
// meta-type system before addColumn() and QFETCH name them.
Q_DECLARE_METATYPE(RGB)
Q_DECLARE_METATYPE(std::optional<RGB>)
Q_DECLARE_METATYPE(Hairline::Edges)

namespace {

// The colour {230, 229, 234} becomes "(230, 229, 234)", which QCOMPARE can print when two colours
// differ.
QString text(const RGB &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b);
}

// "none" equals no colour's text, so a missing edge cannot pass for a coloured one, nor the other
// way round.
QString text(const std::optional<RGB> &c)
{
    return c ? text(*c) : QStringLiteral("none");
}

// Written as numbers and not read from Theme, so that a changed theme colour makes a test fail.
// The two canvas colours and panelDay also serve as the backdrop handed to the controls.
const RGB canvasDay{245, 244, 249};
const RGB canvasNight{7, 5, 15};
const RGB panelDay{255, 255, 255};
const RGB strongDay{58, 54, 73};
const RGB faintDay{152, 148, 170};
const RGB faintNight{98, 94, 115};
const RGB inkDay{20, 17, 31};
const RGB mutedDay{107, 103, 124};
const RGB white{255, 255, 255};

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Runs after every function and every data row, also after one that failed halfway, so no test
    // inherits the day colours of the one before it.
    void cleanup() { Appearance::setDay(false); }

    // Fills, edges and label colours of PillButton by state.
    void pillButtonLook_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<RGB>>("fill"); // none: the gradient
        QTest::addColumn<std::optional<RGB>>("edge");
        QTest::addColumn<double>("highlight");
        QTest::addColumn<double>("veil");
        QTest::addColumn<RGB>("label");

        // An empty optional has two meanings in this table: as a fill it stands for the gradient,
        // as an edge for no edge at all.
        const std::optional<RGB> gradient;
        const RGB onAccent{7, 5, 15};
        const std::optional<RGB> edgeDay = RGB{216, 215, 219};
        // The plain day fills agree with the canvas darkened by 6 percent at rest, 10 hovered, 14
        // pressed and 3 disabled, and the edge with 12. At rest, red is 245 * 0.94 = 230.3, which
        // gives 230.
        QTest::newRow("plain rest") << true << false << false << false << true
                                    << std::optional<RGB>(RGB{230, 229, 234}) << edgeDay << 0.0 << 0.0 << strongDay;
        QTest::newRow("plain hover") << true << false << true << false << true
                                     << std::optional<RGB>(RGB{221, 220, 224}) << edgeDay << 0.0 << 0.0 << strongDay;
        QTest::newRow("plain pressed over hover") << true << false << true << true << true
                                                  << std::optional<RGB>(RGB{211, 210, 214}) << edgeDay << 0.0 << 0.0 << strongDay;
        QTest::newRow("plain disabled") << true << false << false << false << false
                                        << std::optional<RGB>(RGB{238, 237, 242}) << edgeDay << 0.0 << 0.0 << faintDay;
        QTest::newRow("plain disabled wins over hover and press")
            << true << false << true << true << false
            << std::optional<RGB>(RGB{238, 237, 242}) << edgeDay << 0.0 << 0.0 << faintDay;
        // By night the same shares lighten the canvas instead. For hover, red is 7 + 0.10 * 248 =
        // 31.8, which gives 32.
        QTest::newRow("plain night lightens") << false << false << true << false << true
                                              << std::optional<RGB>(RGB{32, 30, 39})
                                              << std::optional<RGB>(RGB{37, 35, 44}) << 0.0 << 0.0
                                              << RGB{222, 221, 228};
        QTest::newRow("plain night disabled") << false << false << false << false << false
                                              << std::optional<RGB>(RGB{14, 13, 22})
                                              << std::optional<RGB>(RGB{37, 35, 44}) << 0.0 << 0.0 << faintNight;
        QTest::newRow("primary rest") << true << true << false << false << true
                                      << gradient << gradient << 0.0 << 0.0 << onAccent;
        QTest::newRow("primary hover") << true << true << true << false << true
                                       << gradient << gradient << 0.14 << 0.0 << onAccent;
        // Pressing takes the highlight away here, whereas an accent IconButton keeps it in the
        // same state.
        QTest::newRow("primary hover suppressed while pressed") << true << true << true << true << true
                                                                << gradient << gradient << 0.0 << 0.0 << onAccent;
        // The label keeps its colour when a primary button is disabled; the veil does the dimming.
        // Hover is set in this row to show that it no longer counts.
        QTest::newRow("primary disabled veiled, no hover") << true << true << true << false << false
                                                           << gradient << gradient << 0.0 << 0.6 << onAccent;
    }

    void pillButtonLook()
    {
        QFETCH(bool, day);
        QFETCH(bool, primary);
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(std::optional<RGB>, fill);
        QFETCH(std::optional<RGB>, edge);
        QFETCH(double, highlight);
        QFETCH(double, veil);
        QFETCH(RGB, label);

        Appearance::setDay(day);
        // The backdrop has to match the appearance set above, because the expected fills are
        // worked out from it. The empty third value means no fixed width, and 36 is the height.
        const PillButton::Style style{primary, day ? canvasDay : canvasNight, {}, 36};
        const auto look = PillButton::look(style, {hover, pressed, enabled});
        // The gradient and a plain fill exclude each other, so look.fill is compared only in rows
        // that expect one.
        QCOMPARE(look.gradient, !fill.has_value());
        if (fill)
            QCOMPARE(text(look.fill), text(*fill));
        QCOMPARE(text(look.edge), text(edge));
        QCOMPARE(look.highlight, highlight);
        QCOMPARE(look.veil, veil);
        QCOMPARE(text(look.text), text(label));
    }

    void pillButtonSize_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<std::optional<int>>("width");
        QTest::addColumn<double>("padding");

        // A symbol raises the padding on each side from 18 to 22. A fixed width wins over both the
        // title and the padding, even where the title does not fit.
        QTest::newRow("no symbol") << "Release" << QString() << std::optional<int>() << 18.0;
        QTest::newRow("symbol") << "Add shop" << "plus" << std::optional<int>() << 22.0;
        QTest::newRow("fixed width") << "Inbox" << QString() << std::optional<int>(148) << 18.0;
        QTest::newRow("fixed width, long title")
            << "A title much longer than the button can hold" << QString()
            << std::optional<int>(148) << 18.0;
    }

    void pillButtonSize()
    {
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QFETCH(std::optional<int>, width);
        QFETCH(double, padding);

        QCOMPARE(PillButton::padding(!symbol.isEmpty()), padding);
        PillButton button(title, symbol, {false, canvasDay, width, 36});
        QCOMPARE(button.height(), 36);
        // A button with a fixed width is done here; what follows applies to buttons that measure
        // their title.
        if (width) {
            QCOMPARE(button.width(), *width);
            return;
        }
        // Fonts differ between machines, so the expected width is measured with the button's font
        // instead of written down. "Add shop" needs its text, the symbol box, a gap of 6 and 2 *
        // 22 of padding, rounded up to a whole pixel so that nothing is cut off.
        const QFontMetricsF metrics(Theme::medium());
        double label = metrics.horizontalAdvance(title);
        if (!symbol.isEmpty())
            label += Symbols::boxSize(12) + 6;
        QCOMPARE(button.width(), int(std::ceil(label + 2 * padding)));
    }

    // The press state reaches the look through PressTracking, whichever way
    // the button goes down, and clicks still arrive.
    void pillButtonTracksPress()
    {
        PillButton button(QStringLiteral("Take"), {}, {true, canvasDay, {}, 36});
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);

        QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
        QVERIFY(button.state().pressed);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
        QVERIFY(!button.state().pressed);
        QCOMPARE(clicked.count(), 1);

        // setDown() changes the button without a mouse event and without the pressed or released
        // signals. The state is therefore read after repaint(), which paints a visible widget at
        // once.
        button.setDown(true);
        button.repaint();
        QVERIFY(button.state().pressed);
        button.setDown(false);
        button.repaint();
        QVERIFY(!button.state().pressed);

        // The capsule's corners do not press the button.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
        // Still 1: setDown() does not click, and neither does the corner. The capsule's ends have
        // a radius of 18, and the point (1, 1) is about 24 away from the centre (18, 18).
        QCOMPARE(clicked.count(), 1);
    }

    void iconButtonLook_data()
    {
        QTest::addColumn<bool>("accent");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<RGB>("glyph");
        QTest::addColumn<std::optional<RGB>>("fill"); // none: the gradient
        QTest::addColumn<double>("highlight");
        QTest::addColumn<double>("veil");

        const RGB onAccent{7, 5, 15};
        const RGB accent1{248, 113, 113};
        const std::optional<RGB> gradient;
        // Wraps a colour as an optional, so that a row can give its fill as a plain list of three
        // numbers.
        const auto fill = [](RGB c) { return std::optional<RGB>(c); };
        // Backdrop: the day panel (255, 255, 255).
        QTest::newRow("rest") << false << false << false << false << false << true << mutedDay << fill(panelDay) << 0.0 << 0.0;
        // The fills agree with the white panel darkened by 9 percent for hover and 14 for pressed
        // or toggled: 255 * 0.91 = 232.05 and 255 * 0.86 = 219.3.
        QTest::newRow("hover") << false << false << false << true << false << true << inkDay << fill({232, 232, 232}) << 0.0 << 0.0;
        QTest::newRow("pressed") << false << false << false << true << true << true << inkDay << fill({219, 219, 219}) << 0.0 << 0.0;
        QTest::newRow("toggled") << false << true << false << false << false << true << inkDay << fill({219, 219, 219}) << 0.0 << 0.0;
        // Busy changes only the glyph colour; the fill still follows hover, or toggled in the next
        // row.
        QTest::newRow("busy and hovered") << false << false << true << true << false << true << accent1 << fill({232, 232, 232}) << 0.0 << 0.0;
        QTest::newRow("busy and toggled") << false << true << true << false << false << true << accent1 << fill({219, 219, 219}) << 0.0 << 0.0;
        // Disabled beats busy for the glyph but leaves the hover fill in place. PillButton differs
        // here: disabled, it ignores hover altogether.
        QTest::newRow("disabled busy") << false << false << true << true << false << false << faintDay << fill({232, 232, 232}) << 0.0 << 0.0;
        QTest::newRow("disabled keeps toggled fill") << false << true << false << false << false << false << faintDay << fill({219, 219, 219}) << 0.0 << 0.0;
        QTest::newRow("accent rest") << true << false << false << false << false << true << onAccent << gradient << 0.0 << 0.0;
        QTest::newRow("accent hover also while pressed") << true << false << false << true << true << true << onAccent << gradient << 0.14 << 0.0;
        // Busy and hover are both set and neither shows: the highlight is gone and the glyph keeps
        // its accent colour under the veil.
        QTest::newRow("accent disabled") << true << false << true << true << false << false << onAccent << gradient << 0.0 << 0.63;
    }

    void iconButtonLook()
    {
        QFETCH(bool, accent);
        QFETCH(bool, toggled);
        QFETCH(bool, busy);
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(RGB, glyph);
        QFETCH(std::optional<RGB>, fill);
        QFETCH(double, highlight);
        QFETCH(double, veil);

        Appearance::setDay(true);
        const auto look = IconButton::look({36, accent, panelDay}, toggled, busy, {hover, pressed, enabled});
        QCOMPARE(text(look.glyph), text(glyph));
        QCOMPARE(look.gradient, !fill.has_value());
        if (fill)
            QCOMPARE(text(look.fill), text(*fill));
        QCOMPARE(look.highlight, highlight);
        QCOMPARE(look.veil, veil);
        // The weight depends on accent alone, so it is derived here and has no column in the
        // table.
        QCOMPARE(look.weight, accent ? QFont::DemiBold : QFont::Normal);
    }

    // The widget keeps its spinning symbol in step with the rules.
    void iconButtonGlyphFollowsState()
    {
        Appearance::setDay(true);
        IconButton button(QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh"), {36, false, panelDay});
        QCOMPARE(button.size(), QSize(36, 36));
        QCOMPARE(button.toolTip(), QStringLiteral("Refresh"));
        // The glyph takes 40 percent of the button's side, here 14.4 points, so it grows with the
        // button.
        QCOMPARE(button.glyph()->pointSize(), 36 * 0.4);
        QCOMPARE(button.glyph()->color(), mutedDay.color());

        button.setBusy(true);
        QVERIFY(button.glyph()->isSpinning());
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
        // would split the macro's arguments at the commas inside them.
        QCOMPARE(button.glyph()->color(), (RGB{248, 113, 113}.color()));
        button.setEnabled(false);
        // Spinning and colour are separate rules. A disabled button goes on spinning while it is
        // busy and only its colour turns faint.
        QVERIFY(button.glyph()->isSpinning());
        QCOMPARE(button.glyph()->color(), faintDay.color());
        button.setEnabled(true);
        button.setBusy(false);
        QVERIFY(!button.glyph()->isSpinning());
        button.setToggled(true);
        QCOMPARE(button.glyph()->color(), inkDay.color());
    }

    void spinningGlyphAngle_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("degrees");

        // One turn takes 0.9 seconds, so 0.225 s is a quarter of it, or 90 degrees, and 1.35 s is
        // one and a half turns, which ends at 180 again.
        QTest::newRow("reference date") << 0.0 << 0.0;
        QTest::newRow("quarter turn") << 0.225 << 90.0;
        QTest::newRow("half turn at 0.45") << 0.45 << 180.0;
        QTest::newRow("half turn again at 1.35") << 1.35 << 180.0;
        QTest::newRow("full turn") << 0.9 << 0.0;
        // The whole seconds make exactly 841536000 turns, so only the 0.45 should show. This fails
        // if the fraction is lost in so large a number.
        QTest::newRow("years on") << 757382400.45 << 180.0;
        // A negative time must wrap into the positive range: a quarter turn back is 270 and not
        // -90.
        QTest::newRow("before the reference date") << -0.225 << 270.0;
    }

    void spinningGlyphAngle()
    {
        QFETCH(double, seconds);
        QFETCH(double, degrees);
        const double angle = SpinningGlyph::angleAt(seconds);
        // Rounding can put a full turn just below 360 where the table says 0, so a result one
        // whole turn above the expected angle passes as well.
        QVERIFY2(std::abs(angle - degrees) < 1e-3 || std::abs(angle - degrees - 360) < 1e-3,
                 qPrintable(QString::number(angle)));
    }

    void spinningGlyphUsesItsClockOnlyWhileSpinning()
    {
        SpinningGlyph glyph(QStringLiteral("arrow.clockwise"), 14, QFont::Normal, Qt::black);
        // A clock that stands still at one and a half turns makes the angle predictable: 180 while
        // spinning, and 0 otherwise, whatever the clock says.
        glyph.setClock([] { return 1.35; });
        QCOMPARE(glyph.angle(), 0.0);
        glyph.setSpinning(true);
        QVERIFY(std::abs(glyph.angle() - 180) < 1e-3);
        glyph.setSpinning(false);
        QCOMPARE(glyph.angle(), 0.0);
    }

    void pillToggleTrack_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<RGB>("track");

        // The tracks agree with the canvas mixed with 11 percent of black by day or white by
        // night, and 16 percent under the pointer. For day, red is 245 * 0.89 = 218.05, which
        // gives 218.
        QTest::newRow("day") << true << false << RGB{218, 217, 222};
        QTest::newRow("day hover") << true << true << RGB{206, 205, 209};
        QTest::newRow("night") << false << false << RGB{34, 33, 41};
        QTest::newRow("night hover") << false << true << RGB{47, 45, 53};
    }

    void pillToggleTrack()
    {
        QFETCH(bool, day);
        QFETCH(bool, hover);
        QFETCH(RGB, track);
        Appearance::setDay(day);
        QCOMPARE(text(PillToggle::offTrack(hover)), text(track));
    }

    void pillToggleFlipsAndSlides()
    {
        PillToggle toggle;
        QCOMPARE(toggle.size(), QSize(48, 28));
        // Created before setOn(), so the count of 2 further down is made up of that call and the
        // mouse click.
        QSignalSpy toggled(&toggle, &QAbstractButton::toggled);

        // Hidden: the knob jumps.
        toggle.setOn(true);
        QCOMPARE(toggle.position(), 1.0);

        toggle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toggle));
        QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(10, 14));
        QVERIFY(!toggle.isOn());
        QCOMPARE(toggled.count(), 2);
        QVERIFY(toggle.position() > 0.5); // still on its way
        // The slide needs the event loop to run, which the retries provide until the knob has
        // arrived.
        QTRY_COMPARE(toggle.position(), 0.0);

        // The ease-out curve: ahead of linear, ends at the end.
        QCOMPARE(PillToggle::easedProgress(0), 0.0);
        // The argument is in seconds and the curve is complete at 0.12. After 0.03, a quarter of
        // that, linear progress would be 0.25, so the eased value has to be larger. Past the end
        // it stays at 1.
        QVERIFY(PillToggle::easedProgress(0.03) > 0.25);
        QVERIFY(PillToggle::easedProgress(0.06) > 0.5);
        QCOMPARE(PillToggle::easedProgress(0.12), 1.0);
        QCOMPARE(PillToggle::easedProgress(0.5), 1.0);
    }

    // Enter and leave events in any order end with the last pill entered.
    void segmentedHoverOrder_data()
    {
        QTest::addColumn<QStringList>("events"); // "+i" enter, "-i" leave
        QTest::addColumn<int>("hover");          // -1: none

        QTest::newRow("leave after enter") << QStringList{"+1", "+2", "-1"} << 2;
        // The plain order: the row is briefly without a hovered pill between the leave and the
        // next enter.
        QTest::newRow("leave before enter") << QStringList{"+1", "-1", "+2"} << 2;
        QTest::newRow("out of the row") << QStringList{"+1", "+2", "-1", "-2"} << -1;
        // A leave with nothing hovered must not produce an index.
        QTest::newRow("stray leave") << QStringList{"-0"} << -1;
        // The hover goes 0, then 1; leaving 0 changes nothing as 1 is current; entering 0 makes it
        // 0, and leaving 1 is ignored in turn. A leave counts only for the pill that is current.
        QTest::newRow("back again") << QStringList{"+0", "+1", "-0", "+0", "-1"} << 0;
    }

    void segmentedHoverOrder()
    {
        QFETCH(QStringList, events);
        QFETCH(int, hover);
        // Each event is applied to the result of the one before, starting with nothing hovered.
        std::optional<int> current;
        for (const QString &event : events) {
            const int index = event.mid(1).toInt();
            current = event.startsWith(u'+') ? SegmentedPills::hoverAfterEnter(current, index)
                                             : SegmentedPills::hoverAfterLeave(current, index);
        }
        QCOMPARE(current.value_or(-1), hover);
    }

    void segmentedPillsLayoutAndClicks()
    {
        Appearance::setDay(true);
        SegmentedPills pills({QStringLiteral("System"), QStringLiteral("Day"), QStringLiteral("Night")}, 0);
        // A pill is 26 high and has a margin of 4 above and below it, 34 in all.
        QCOMPARE(pills.height(), 26 + 2 * 4);
        const QFontMetricsF metrics(Theme::smallBold());
        QCOMPARE(pills.pillRect(0).topLeft(), QPointF(4, 4));
        QCOMPARE(pills.pillRect(1).height(), 26.0);
        // The text width is rounded up before the padding of 28 is added. Pill widths are
        // therefore whole numbers, and the total width below loses nothing in the cast to int.
        QCOMPARE(pills.pillRect(1).width(), std::ceil(metrics.horizontalAdvance(QStringLiteral("Day"))) + 28);
        // These are QRectF, whose right() is left plus width. With QRect it would be one less, and
        // neighbours would not compare equal.
        QCOMPARE(pills.pillRect(1).left(), pills.pillRect(0).right()); // spacing 0
        QCOMPARE(pills.width(), int(pills.pillRect(2).right() + 4));

        pills.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pills));
        QTest::mouseMove(&pills, pills.pillRect(1).center().toPoint());
        // The move may arrive only with the event loop, so the hovered pill is awaited instead of
        // read once.
        QTRY_COMPARE(pills.hoverIndex(), std::optional<int>(1));
        QTest::mouseMove(&pills, pills.pillRect(2).center().toPoint());
        QTRY_COMPARE(pills.hoverIndex(), std::optional<int>(2));

        QSignalSpy changed(&pills, &SegmentedPills::selectionChanged);
        QTest::mouseClick(&pills, Qt::LeftButton, {}, pills.pillRect(2).center().toPoint());
        QCOMPARE(pills.selection(), 2);
        // The selection started at 0, so the click is one change, and the signal carries the new
        // index.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);

        // These agree with the day canvas darkened by 5, 10 and 8 percent; for the track, red is
        // 245 * 0.95 = 232.75, which gives 233. The functions are static and read the appearance
        // at each call, so the same three calls give the night colours further down.
        QCOMPARE(text(SegmentedPills::trackFill()), text(RGB{233, 232, 237}));
        QCOMPARE(text(SegmentedPills::trackEdge()), text(RGB{221, 220, 224}));
        QCOMPARE(text(SegmentedPills::hoverFill()), text(RGB{225, 224, 229}));
        Appearance::setDay(false);
        QCOMPARE(text(SegmentedPills::trackFill()), text(RGB{19, 18, 27}));
        QCOMPARE(text(SegmentedPills::trackEdge()), text(RGB{32, 30, 39}));
        QCOMPARE(text(SegmentedPills::hoverFill()), text(RGB{27, 25, 34}));
    }

    void hairlineEdges_data()
    {
        QTest::addColumn<Hairline::Edges>("edges");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QRect>("line");

        // Bounds: 100 wide, 40 high.
        QTest::newRow("top") << Hairline::Edges(Hairline::Top) << false << QRect(0, 0, 100, 1);
        // The line lies inside the bounds: 39 is the last row of 40, and 99 below is the last
        // column of 100.
        QTest::newRow("bottom") << Hairline::Edges(Hairline::Bottom) << false << QRect(0, 39, 100, 1);
        QTest::newRow("leading") << Hairline::Edges(Hairline::Leading) << false << QRect(0, 0, 1, 40);
        QTest::newRow("trailing") << Hairline::Edges(Hairline::Trailing) << false << QRect(99, 0, 1, 40);
        // Two edges do not give two lines. Only a single flag selects its own side; the
        // combinations here and in the next row come out as the trailing line.
        QTest::newRow("top and bottom: trailing") << (Hairline::Top | Hairline::Bottom) << false << QRect(99, 0, 1, 40);
        QTest::newRow("top and leading: trailing") << (Hairline::Top | Hairline::Leading) << false << QRect(99, 0, 1, 40);
        // Leading and trailing follow the reading direction, so right to left swaps the two sides.
        QTest::newRow("leading, right to left") << Hairline::Edges(Hairline::Leading) << true << QRect(99, 0, 1, 40);
        QTest::newRow("trailing, right to left") << Hairline::Edges(Hairline::Trailing) << true << QRect(0, 0, 1, 40);
    }

    void hairlineEdges()
    {
        QFETCH(Hairline::Edges, edges);
        QFETCH(bool, rightToLeft);
        QFETCH(QRect, line);
        QCOMPARE(Hairline::lineRect(edges, QRect(0, 0, 100, 40),
                                    rightToLeft ? Qt::RightToLeft : Qt::LeftToRight),
                 line);
    }

    void hairlineFollowsItsView()
    {
        QWidget view;
        view.resize(100, 40);
        Hairline *line = hairline(&view, Hairline::Bottom, Qt::red);
        // The line is in place as soon as it is created, before the view has been shown or
        // resized.
        QCOMPARE(line->geometry(), QRect(0, 39, 100, 1));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resize(200, 60);
        // The line follows the new size of its view: y is 60 - 1 = 59, and the width is the full
        // 200.
        QTRY_COMPARE(line->geometry(), QRect(0, 59, 200, 1));
        // A child added later stays below the line.
        auto *child = new QWidget(&view);
        child->setGeometry(view.rect());
        child->show();
        // Qt keeps sibling widgets in stacking order, the topmost last. A new child starts out on
        // top, so the line has to raise itself again after one is added.
        QTRY_COMPARE(view.children().last(), line);
        // Because it lies above its siblings, the line has to let mouse events through to them.
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void bannerLook_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<bool>("error");
        QTest::addColumn<RGB>("fill");
        QTest::addColumn<RGB>("edge");
        QTest::addColumn<QString>("symbol");

        QTest::newRow("error by day") << true << true << RGB{244, 216, 220} << RGB{243, 174, 177} << "exclamationmark.triangle";
        QTest::newRow("error by night") << false << true << RGB{44, 15, 23} << RGB{100, 30, 36} << "exclamationmark.triangle";
        QTest::newRow("info by day") << true << false << RGB{229, 228, 235} << RGB{205, 204, 213} << "info.circle";
        QTest::newRow("info by night") << false << false << RGB{29, 27, 38} << RGB{63, 60, 73} << "info.circle";
    }

    void bannerLook()
    {
        QFETCH(bool, day);
        QFETCH(bool, error);
        QFETCH(RGB, fill);
        QFETCH(RGB, edge);
        QFETCH(QString, symbol);
        Appearance::setDay(day);
        const auto look = BannerView::look(error);
        QCOMPARE(text(look.fill), text(fill));
        QCOMPARE(text(look.edge), text(edge));
        QCOMPARE(look.symbol, symbol);
        // An unknown symbol name draws nothing and gives no error, so the name is also looked up
        // here.
        QVERIFY(Symbols::exists(look.symbol));
        // The error colour is the same by day and night; the info symbol uses the muted text
        // colour of the current appearance.
        QCOMPARE(text(look.symbolColor), text(error ? RGB{248, 113, 113} : (day ? mutedDay : RGB{146, 143, 160})));
    }

    void bannerClosesOnAnyClick()
    {
        BannerView banner(QStringLiteral("Something went wrong"), true);
        banner.resize(400, 44);
        QCOMPARE(banner.height(), 44);
        // The box leaves 20 free on each side, 400 - 2 * 20 = 360, and 6 above and 4 below, 44 -
        // 10 = 34.
        QCOMPARE(banner.box(), QRectF(20, 6, 360, 34));
        banner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&banner));
        QSignalSpy closed(&banner, &QAbstractButton::clicked);
        // The box begins at (20, 6), so this point is outside what is drawn. The click counts
        // because the whole widget is the button.
        QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(2, 2)); // in the margin corner
        QCOMPARE(closed.count(), 1);
    }

    void inputShellEdge()
    {
        Appearance::setDay(true);
        QCOMPARE(text(InputShell::edge(true)), text(RGB{243, 168, 172}));
        QCOMPARE(text(InputShell::edge(false)), text(RGB{224, 221, 234}));
        QCOMPARE(InputShell::edgeWidth(true), 1.4);
        QCOMPARE(InputShell::edgeWidth(false), 1.0);
        // The edge colour is looked up at each call, so changing the appearance is enough to get
        // the night colours.
        Appearance::setDay(false);
        QCOMPARE(text(InputShell::edge(true)), text(RGB{145, 70, 78}));
        QCOMPARE(text(InputShell::edge(false)), text(RGB{36, 33, 52}));
    }

    void avatarWithoutName()
    {
        Appearance::setDay(true);
        // A missing name is allowed: the avatar shows a question mark and takes the colours look()
        // gives for no name.
        AvatarView avatar(std::nullopt, 32);
        QCOMPARE(avatar.text(), QStringLiteral("?"));
        QCOMPARE(avatar.size(), QSize(32, 32));
        const auto look = AvatarView::look(std::nullopt); // colour index 0
        QCOMPARE(text(look.fill), text(RGB{239, 208, 215}));
        QCOMPARE(text(look.edge), text(RGB{242, 180, 185}));
        QCOMPARE(text(look.text), text(RGB{100, 51, 60}));
        Appearance::setDay(false);
        QCOMPARE(text(AvatarView::look(std::nullopt).text), text(RGB{253, 205, 205}));

        avatar.setName(QStringLiteral("alpha beta"));
        // The first letters of the two words, in capitals, replace the question mark as soon as
        // the name is set.
        QCOMPARE(avatar.text(), QStringLiteral("AB"));
    }

    // Every symbol the windows name draws something, tinted as asked.
    void symbolsDraw_data()
    {
        QTest::addColumn<QString>("name");
        // Plain C strings, because newRow() wants the row's name in that form; the column gets the
        // same name as a QString.
        for (const char *name : {"arrow.clockwise", "gearshape", "archivebox", "person.crop.circle",
                                 "paperplane.fill", "doc.on.clipboard", "plus", "text.bubble",
                                 "checkmark", "chevron.down", "folder", "xmark",
                                 "exclamationmark.triangle", "info.circle"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void symbolsDraw()
    {
        QFETCH(QString, name);
        QVERIFY(Symbols::exists(name));
        const QImage image = Symbols::image(name, 24, QColor(10, 200, 30));
        QCOMPARE(image.size(), QSize(24, 24));
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels that are less than half opaque belong to the smooth edges and are left
                // out of both the count and the colour check.
                if (c.alpha() < 128)
                    continue;
                ++inked;
                // A difference of 2 per channel is allowed for rounding where a pixel is not fully
                // opaque.
                QVERIFY(std::abs(c.red() - 10) <= 2 && std::abs(c.green() - 200) <= 2
                        && std::abs(c.blue() - 30) <= 2);
            }
        }
        // An empty image would pass the loop without a single comparison, so some drawn pixels are
        // required. The clear corner below rules out the opposite, a square filled all over.
        QVERIFY(inked > 10);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void unknownSymbolDrawsNothing()
    {
        QVERIFY(!Symbols::exists(QStringLiteral("no.such.symbol")));
        QVERIFY(!Symbols::exists(QString()));
        // "plus" is a symbol but a name with a path around it is not: the lookup has to refuse it
        // and return a null image.
        QVERIFY(Symbols::image(QStringLiteral("../icons/plus"), 16, Qt::black).isNull());
        QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // Painting an unknown symbol has to leave the canvas as it was. The pixel read below is at
        // the point the symbol was asked for.
        Symbols::paint(painter, QStringLiteral("no.such.symbol"), {10, 10}, 12, Qt::black);
        // The painter has to finish before the image it draws on is read.
        painter.end();
        QCOMPARE(canvas.pixelColor(10, 10).alpha(), 0);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
