/*
 * Checks the keyboard focus ring of the kit's controls and the themed look of menus, by reading
 * widget state and by comparing pixels of grabbed pictures. The table from focusable() gives each
 * control as a set of functions, so one test body drives them all: it builds a Rig around the
 * control, moves focus through it, and compares pictures at rest and with focus. The appearance
 * (day or night) and the rounded corners of menus are settings shared by the whole program, so a
 * test must set them before it builds widgets or reads theme colours, and they are put back
 * afterwards.
 */
#include "model/Appearance.h"
#include "ui/kit/controls/BannerView.h"
#include "ui/kit/controls/ComposerField.h"
#include "ui/kit/controls/FocusRing.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/controls/PillToggle.h"
#include "ui/kit/controls/SegmentedPills.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// One focusable control: how to make it, whether it shows its ring, where
// the ring must be and what it draws inside (both in its own coordinates),
// and the signal a click gives.
struct Control {
    // Returns a new widget without a parent; the Rig that receives it puts it in a layout, and its
    // window then owns it.
    std::function<QWidget *()> make;
    std::function<bool(QWidget *)> ring;
    std::function<QRectF(QWidget *)> outline;
    // Kept as a SIGNAL() string, since the controls are of different classes and QSignalSpy takes
    // such a string for any QObject. Entries that leave it out get clicked().
    const char *activated = SIGNAL(clicked());
};

// The cast is unchecked, so this may only be given to entries whose widget derives from
// PaintedButton; the segments need their own function.
bool buttonRing(QWidget *w) { return static_cast<PaintedButton *>(w)->state().focusRing; }

QMap<QString, Control> focusable()
{
    // Read at the time of the call and copied into the makers, so the appearance must be set
    // before focusable() is called, or the control gets the other mode's backdrop.
    const RGB backdrop = Theme::canvas();
    const auto fullCapsule = [](QWidget *w) { return QRectF(w->rect()); };
    QMap<QString, Control> out;
    out[QStringLiteral("primary pill")] = {
        [backdrop] { return new PillButton(QStringLiteral("Next"), {}, {true, backdrop, 120, 36}); }, buttonRing,
        fullCapsule};
    out[QStringLiteral("plain pill")] = {
        [backdrop] { return new PillButton(QStringLiteral("Cancel"), {}, {false, backdrop, {}, 36}); }, buttonRing,
        fullCapsule};
    // Its rest fill is its backdrop: nothing but the ring can show its focus.
    out[QStringLiteral("paste button")] = {
        [backdrop] { return new IconButton(QStringLiteral("doc.on.clipboard"), {}, {28, false, backdrop}); },
        buttonRing, fullCapsule};
    out[QStringLiteral("switch")] = {[] { return new PillToggle; }, buttonRing, fullCapsule,
                                     SIGNAL(clicked())};
    // The outline is box(), not the whole widget, so the ring is looked for around the box the
    // banner reports.
    out[QStringLiteral("banner")] = {[] { return new BannerView(QStringLiteral("Saved"), false); }, buttonRing,
                                     [](QWidget *w) { return static_cast<BannerView *>(w)->box(); }};
    // Here the ring goes around one pill, not the widget. Pill 0 is the one selected at the start,
    // so its rectangle is where the first Tab must show the ring.
    out[QStringLiteral("segments")] = {
        [] { return new SegmentedPills({QStringLiteral("Night"), QStringLiteral("Day")}, 0); },
        [](QWidget *w) { return static_cast<SegmentedPills *>(w)->focusRingIndex().has_value(); },
        [](QWidget *w) { return static_cast<SegmentedPills *>(w)->pillRect(0); }, SIGNAL(selectionChanged(int))};
    return out;
}

// A window of a line edit (where Tab starts) and the control, on the canvas.
struct Rig {
    // Owns the other two widgets once the layout has taken them, so they go with the Rig and the
    // plain pointers need no delete.
    QWidget window;
    QLineEdit *before = new QLineEdit;
    QWidget *control = nullptr;

    explicit Rig(QWidget *made)
        : control(made)
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Theme::canvas().color());
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&window);
        // The margins and the spacing leave 20 pixels of bare canvas around the control. The ring
        // lies outside the outline, so without them it could be cut off or touch the line edit.
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(20);
        column->addWidget(before);
        // The alignment keeps the control at its own width; without it the layout could stretch it
        // over the whole column.
        column->addWidget(control, 0, Qt::AlignLeft);
        window.resize(360, 180);
        window.show();
        window.activateWindow();
    }

    // One fixed format without alpha, so that pixels of two pictures can be compared as plain
    // numbers.
    QImage picture() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect inWindow(const QRectF &r) const { return QRect(control->mapTo(&window, r.toRect().topLeft()), r.toRect().size()); }
};

// Each channel may differ by 2, which allows for rounding in painting: a wanted red of 100 accepts
// 98 to 102.
bool near(QRgb got, const QColor &want)
{
    return std::abs(qRed(got) - want.red()) <= 2 && std::abs(qGreen(got) - want.green()) <= 2
        && std::abs(qBlue(got) - want.blue()) <= 2;
}

// Whether the two pictures agree on every pixel inside the rounded outline.
bool sameInside(const QImage &a, const QImage &b, const QRect &outline, double radius)
{
    // Pixels in the corners outside the rounding are skipped, because the ring may paint there.
    // Each pixel is tested at its centre, hence the 0.5. QRect::bottom() is the last row itself: a
    // top of 20 and a height of 36 give rows 20 to 55, so the loops include both ends.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(outline), radius, radius);
    for (int y = outline.top(); y <= outline.bottom(); ++y)
        for (int x = outline.left(); x <= outline.right(); ++x)
            if (shape.contains(QPointF(x + 0.5, y + 0.5)) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every row, also a failed one, so a day row can't leak its colours
    // into the next test.
    void cleanup() { Appearance::setDay(false); }

    // Only focus from the keyboard shows the ring; focus that went to a
    // popup or another window and came back keeps what it had.
    void keyboardRule_data()
    {
        // "before" is whether the ring showed before the event; "in" and "out" are what must show
        // after focus arrives or leaves for that reason.
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("in");
        QTest::addColumn<bool>("out");
        QTest::newRow("tab") << false << int(Qt::TabFocusReason) << true << false;
        QTest::newRow("backtab") << false << int(Qt::BacktabFocusReason) << true << false;
        QTest::newRow("shortcut") << false << int(Qt::ShortcutFocusReason) << true << false;
        // These two rows start with the ring on, so they prove that it is taken away and not just
        // left off.
        QTest::newRow("mouse") << true << int(Qt::MouseFocusReason) << false << false;
        QTest::newRow("program") << true << int(Qt::OtherFocusReason) << false << false;
        QTest::newRow("window back, ring") << true << int(Qt::ActiveWindowFocusReason) << true << true;
        QTest::newRow("window back, none") << false << int(Qt::ActiveWindowFocusReason) << false << false;
        QTest::newRow("popup, ring") << true << int(Qt::PopupFocusReason) << true << true;
    }

    void keyboardRule()
    {
        QFETCH(bool, before);
        QFETCH(int, reason);
        QFETCH(bool, in);
        QFETCH(bool, out);
        QCOMPARE(FocusRing::afterFocusIn(before, Qt::FocusReason(reason)), in);
        QCOMPARE(FocusRing::afterFocusOut(before, Qt::FocusReason(reason)), out);
    }

    // Each focusable control, by day and by night: Tab draws an accent1
    // ring just outside its outline and leaves what is inside untouched;
    // focus by the mouse or the program draws none; Space and Return each
    // activate it once.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("day");
        for (const QString &name : focusable().keys()) {
            // Six controls in two modes make twelve rows. Only the names are used here; the test
            // builds its own table once the mode is set.
            QTest::newRow(qPrintable(name + QStringLiteral(", night"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", day"))) << name << true;
        }
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(bool, day);
        Appearance::setDay(day);
        const Control c = focusable().value(name);
        Rig rig(c.make());
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        const QRect outline = rig.inWindow(c.outline(rig.control));
        // Two pixels above the top edge, while the ring's widget reaches three pixels out. The
        // middle of the edge keeps clear of the rounded corners.
        const QPoint probe(outline.center().x(), outline.top() - 2); // inside the ring's stroke
        const QImage rest = rig.picture();
        // If the spot already had the accent colour at rest, finding it there later would prove
        // nothing.
        QVERIFY(!near(rest.pixel(probe), Theme::accent1()));

        // Focus starts in the line edit so that a real Tab key press carries it to the control,
        // with the reason Qt itself gives.
        rig.before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(rig.before, Qt::Key_Tab);
        QVERIFY(rig.control->hasFocus());
        QVERIFY(c.ring(rig.control));
        QImage focused = rig.picture();
        QVERIFY2(near(focused.pixel(probe), Theme::accent1()), qPrintable(QColor(focused.pixel(probe)).name()));
        // Except for the banner the outlines are capsules, so the radius is half the height: 36
        // high gives 18.
        const double radius = name == QStringLiteral("banner") ? Theme::Banner::radius : outline.height() / 2.0;
        QVERIFY(sameInside(focused, rest, outline, radius));

        // The control is last in the tab order, so Tab wraps round to the line edit, and Shift+Tab
        // from there wraps back to the control.
        QTest::keyClick(rig.control, Qt::Key_Tab); // away and back
        QVERIFY(rig.before->hasFocus());
        QVERIFY(!c.ring(rig.control));
        QCOMPARE(rig.picture().pixel(probe), rest.pixel(probe));
        QTest::keyClick(rig.before, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(rig.control->hasFocus());
        QVERIFY(c.ring(rig.control));

        // Focus has to leave first: setFocus() on a widget that already has it sends no focus
        // event, and the mouse reason would never arrive.
        rig.before->setFocus(Qt::OtherFocusReason);
        rig.control->setFocus(Qt::MouseFocusReason);
        QVERIFY(rig.control->hasFocus());
        QVERIFY(!c.ring(rig.control));
        QCOMPARE(rig.picture().pixel(probe), rest.pixel(probe));
        rig.control->setFocus(Qt::OtherFocusReason);
        QVERIFY(!c.ring(rig.control));

        QSignalSpy activated(rig.control, c.activated);
        auto *toggle = qobject_cast<PillToggle *>(rig.control);
        auto *pills = qobject_cast<SegmentedPills *>(rig.control);
        // Pill 0 is already chosen, and choosing it again gives no signal, so the arrow key moves
        // to pill 1 before Space.
        if (pills)
            QTest::keyClick(pills, Qt::Key_Right); // onto the other pill
        QTest::keyClick(rig.control, Qt::Key_Space);
        QCOMPARE(activated.count(), 1);
        if (toggle)
            QVERIFY(toggle->isOn());
        // Space chose pill 1; going back to pill 0 gives Return a real change to make, and so a
        // second signal.
        if (pills) {
            QCOMPARE(pills->selection(), 1);
            QTest::keyClick(pills, Qt::Key_Left);
        }
        QTest::keyClick(rig.control, Qt::Key_Return);
        QCOMPARE(activated.count(), 2);
        if (toggle)
            QVERIFY(!toggle->isOn());
        if (pills)
            QCOMPARE(pills->selection(), 0);
        QTest::keyClick(rig.control, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(activated.count(), pills ? 2 : 3); // choosing the chosen pill changes nothing
    }

    // A held Return clicks once; the repeats do nothing.
    void returnRepeatsDoNotClick()
    {
        Rig rig(new PillButton(QStringLiteral("Next"), {}, {true, Theme::canvas(), 120, 36}));
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        rig.control->setFocus(Qt::TabFocusReason);
        QSignalSpy clicked(rig.control, SIGNAL(clicked()));
        QTest::keyPress(rig.control, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat, which is how a held key
            // arrives. sendEvent() delivers it at once, so it can live on the stack.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(rig.control, &repeat);
        }
        QTest::keyRelease(rig.control, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // The ring follows its control when the layout moves it, and goes with it.
    void ringFollowsAndGoes()
    {
        auto *button = new PillButton(QStringLiteral("Next"), {}, {true, Theme::canvas(), 120, 36});
        Rig rig(button);
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        button->setFocus(Qt::TabFocusReason);
        // A QPointer turns null when its object is deleted, which is what the last check relies
        // on.
        QPointer<FocusRing> ring = button->focusRing();
        QVERIFY(ring && ring->isVisible());
        // Both geometries are in the same parent's coordinates. A button at (20, 68) of 120 by 36
        // needs a ring at (17, 65) of 126 by 42.
        QCOMPARE(ring->geometry(), button->geometry().adjusted(-3, -3, 3, 3));
        // The layout reacts only when events are handled, so the next check has to retry.
        rig.before->hide(); // the button moves up
        QTRY_COMPARE(ring->geometry(), button->geometry().adjusted(-3, -3, 3, 3));
        button->hide();
        QVERIFY(!ring->isVisible());
        // Deleting the button also takes it out of the window, so the Rig won't delete it again;
        // rig.control must not be used from here on.
        delete button;
        QVERIFY(!ring);
    }

    // Menus take the program's font and colours: the panel surface, ink
    // text and a hairline separator that shows by night, rounded when the
    // screen allows it.
    void menuLook_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("night") << false << true;
        QTest::newRow("day") << true << true;
        QTest::newRow("night, square") << false << false;
    }

    void menuLook()
    {
        QFETCH(bool, day);
        QFETCH(bool, rounded);
        Appearance::setDay(day);
        // Set before apply(), which is expected to give the menu its translucent background
        // accordingly.
        ThemedMenu::setRoundedCorners(rounded);
        QMenu menu;
        ThemedMenu::apply(menu);
        menu.addAction(QStringLiteral("Open"));
        QAction *separator = menu.addSeparator();
        menu.addAction(QStringLiteral("Quit"));
        QCOMPARE(menu.font().family(), Theme::regular().family());
        QCOMPARE(menu.font().pixelSize(), Theme::regular().pixelSize());
        QCOMPARE(menu.testAttribute(Qt::WA_TranslucentBackground), rounded);
        // popup() returns at once, where exec() would block the test until the menu closed.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // This format keeps alpha, which the corner check below needs.
        QImage image = menu.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect line = menu.actionGeometry(separator);
        QVERIFY2(near(image.pixel(line.center()), Theme::hairline().color()),
                 qPrintable(QColor(image.pixel(line.center())).name()));
        const QRect open = menu.actionGeometry(menu.actions().first());
        QVERIFY(near(image.pixel(open.left() + 3, open.top() + 2), Theme::panel().color()));
        // Compares two truths: the corner pixel must be fully transparent when rounded and must
        // not be when square.
        QCOMPARE(qAlpha(image.pixel(0, 0)) == 0, rounded);
        menu.close();
        ThemedMenu::setRoundedCorners(true);
    }

    // A text input's own context menu opens in that look.
    void inputContextMenus()
    {
        Appearance::setDay(true);
        ComposerField field;
        field.resize(200, 60);
        QLineEdit line;
        ThemedMenu::styleContextMenus(&line);
        // The field gets its event through its viewport, but its menu is looked up under the field
        // itself, so target and owner differ there. For the line edit they are the same.
        for (QWidget *target : {static_cast<QWidget *>(field.viewport()), static_cast<QWidget *>(&line)}) {
            QWidget *owner = target == &line ? &line : static_cast<QWidget *>(&field);
            owner->show();
            QVERIFY(QTest::qWaitForWindowExposed(owner));
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(target, &event);
            QMenu *menu = nullptr;
            // The search is repeated on every try, since the menu may be created only after the
            // event returns.
            QTRY_VERIFY((menu = owner->findChild<QMenu *>()) && menu->isVisible());
            QCOMPARE(menu->styleSheet(), ThemedMenu::styleSheet());
            QCOMPARE(menu->palette().color(QPalette::Window), Theme::panel().color());
            menu->close();
            QTRY_VERIFY(!owner->findChild<QMenu *>()); // deleted on close
        }
    }
};

QTEST_MAIN(TestFocusRing)
#include "tst_focusring.moc"
