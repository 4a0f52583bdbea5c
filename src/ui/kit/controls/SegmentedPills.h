#pragma once

#include "ui/kit/theme/RGB.h"

#include <QStringList>
#include <QWidget>

#include <optional>

// A row of pills, one per option, inside a capsule; the selected pill fills
// with the brand gradient. The selection lives with the caller: setSelection()
// mirrors it in (an index outside the options selects no pill), and a click
// on pill i emits selectionChanged(i) after taking i at once. Option texts are
// drawn as plain text.
//
// Size: 4 pixels of padding around pills 26 high, each as wide as its text
// plus 14 on each side.
//
// The row takes focus by Tab only. The keyboard is then on one pill (the
// selected one when it gets the focus), which shows a FocusRing when the
// focus came from the keyboard; Left and Right move it to the neighbouring
// pill, and Space or Return choose it as a click does.
class SegmentedPills : public QWidget {
    Q_OBJECT

public:
    SegmentedPills(const QStringList &options, int selection, QWidget *parent = nullptr);

    QStringList options() const { return options_; }
    void setOptions(const QStringList &options);
    int selection() const { return selection_; }
    void setSelection(int index);
    std::optional<int> hoverIndex() const { return hoverIndex_; }
    // The pill that shows the focus ring; none without keyboard focus.
    std::optional<int> focusRingIndex() const;

    // Pill i's rectangle in widget coordinates (empty for a bad index).
    QRectF pillRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The hover rule: entering pill i makes it the hovered one; leaving pill
    // i clears the hover only while i is still the hovered one, so a late
    // leave of the previous pill cannot undo the enter of the next.
    static std::optional<int> hoverAfterEnter(std::optional<int> current, int index);
    static std::optional<int> hoverAfterLeave(std::optional<int> current, int index);

    static RGB trackFill();
    static RGB trackEdge();
    static RGB hoverFill();

signals:
    void selectionChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int pillAt(QPointF pos, bool capsuleOnly) const;
    void pointerOver(int index);
    void choose(int index);
    void relayout();

    QStringList options_;
    int selection_ = 0;
    std::optional<int> hoverIndex_;
    int under_ = -1;   // the pill the pointer is over, -1 for none
    int pressed_ = -1; // the pill a press started on
    int keyIndex_ = 0; // the pill the keyboard is on
    bool keyboardFocus_ = false;
    QList<QRectF> pills_;
};
