#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;

// Where the keyboard focus is, for the controls that draw themselves. A
// control shows its ring only while it has the focus and got it from the
// keyboard (Tab, Backtab or a shortcut); focus that came with a click or was
// set by the program shows none. Focus that leaves for a popup or another
// window and comes back keeps what it had. The ring is a line of accent1,
// Theme::Focus::width wide, Theme::Focus::gap outside the control's outline,
// by day and by night.
//
// A FocusRing object is the ring of a control that fills its own rectangle
// (the painted buttons): an overlay on the control's parent, laid just
// outside the control, so the control draws exactly as it does without
// focus. It follows the control's geometry and visibility, lets every
// pointer event through, and is a child of the control's parent that the
// control deletes with itself. Controls with room inside (a pill in its
// track, a row in a list) draw the ring themselves with paint().
class FocusRing : public QWidget {
    Q_OBJECT

public:
    // The rounded rectangle the ring goes around.
    struct Outline {
        QRectF rect;
        double radius = 0;
    };

    // `outline` gives the outline in the control's coordinates, read each
    // time the ring is laid out or painted.
    FocusRing(QWidget *control, std::function<Outline()> outline);

    // Shows or hides the ring; shown only while the control is visible.
    void setShown(bool shown);
    bool isShown() const { return shown_; }

    // The keyboard rule: whether the control shows its ring after focus came
    // in or went out for `reason`, given what it showed before.
    static bool afterFocusIn(bool before, Qt::FocusReason reason);
    static bool afterFocusOut(bool before, Qt::FocusReason reason);

    // Strokes the ring around `outline` (same coordinates as the painter).
    static void paint(QPainter &painter, const Outline &outline);
    // How far the ring reaches beyond the outline, in pixels.
    static double reach();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> control_;
    std::function<Outline()> outline_;
    bool shown_ = false;
};
