/*
 * Lays out, paints and handles input for a row of mutually exclusive pills within a single widget.
 * relayout() turns options_ into the rectangles in pills_, and painting, hit tests and size all
 * work from those, so the two lists must keep the same length and order. Pointer moves feed the
 * hover state through pointerOver(), while mouse clicks and keys meet in choose(), the one place
 * that emits selectionChanged(). The selected pill, the hovered pill and the keyboard's pill are
 * three separate indexes, and a change to one need not move the others.
 */
#include "ui/kit/controls/SegmentedPills.h"

#include "ui/kit/controls/EdgedFill.h"
#include "ui/kit/controls/FocusRing.h"
#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

SegmentedPills::SegmentedPills(const QStringList &options, int selection, QWidget *parent)
    : QWidget(parent)
    , options_(options)
    , selection_(selection)
{
    // Without tracking, move events would arrive only while a button is held, and hover would not
    // follow a free pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    relayout();
}

void SegmentedPills::setOptions(const QStringList &options)
{
    if (options == options_)
        return;
    options_ = options;
    // Old indexes may now name other pills, so hover and a started press are dropped. With under_
    // at -1 the next pointer move counts as a fresh enter.
    hoverIndex_.reset();
    under_ = -1;
    pressed_ = -1;
    // Keeps the keyboard on an existing pill: index 4 with three options left becomes 2. The inner
    // max keeps the upper bound at 0 for an empty list, since clamp needs ordered bounds.
    // selection_ is left as it is, even if it now points past the end.
    keyIndex_ = std::clamp(keyIndex_, 0, std::max(0, int(options_.size()) - 1));
    relayout();
}

void SegmentedPills::setSelection(int index)
{
    // Mirroring a value in emits nothing, so a caller may do it from its selectionChanged handler
    // without a loop. The keyboard's pill does not move either.
    if (index == selection_)
        return;
    selection_ = index;
    update();
}

std::optional<int> SegmentedPills::hoverAfterEnter(std::optional<int>, int index)
{
    return index;
}

// With pill 2 hovered, a leave of pill 1 changes nothing, while a leave of pill 2 clears the
// hover.
std::optional<int> SegmentedPills::hoverAfterLeave(std::optional<int> current, int index)
{
    if (current == index)
        return std::nullopt;
    return current;
}

RGB SegmentedPills::trackFill()
{
    return Theme::neutralSurface().blend(Theme::blendTarget(), Theme::Segments::weightFill);
}

RGB SegmentedPills::trackEdge()
{
    return Theme::neutralSurface().blend(Theme::blendTarget(), Theme::Segments::weightEdge);
}

RGB SegmentedPills::hoverFill()
{
    return Theme::neutralSurface().blend(Theme::blendTarget(), Theme::Segments::weightHover);
}

QRectF SegmentedPills::pillRect(int index) const
{
    if (index < 0 || index >= pills_.size())
        return {};
    return pills_.at(index);
}

void SegmentedPills::relayout()
{
    using namespace Theme::Segments;
    pills_.clear();
    const QFontMetricsF metrics(Theme::smallBold());
    double x = padding;
    for (const QString &option : options_) {
        // The text width is rounded up before padding: 30.2 becomes 31 + 28 = 59, so the first
        // pill spans x 4 to 63 and the next starts at 63 with no gap.
        const double width = std::ceil(metrics.horizontalAdvance(option)) + 2 * pillPadding;
        pills_ << QRectF(x, padding, width, pillHeight);
        x += width;
    }
    // sizeHint() sums the widths in pills_, so the rectangles must be complete by now.
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

QSize SegmentedPills::sizeHint() const
{
    using namespace Theme::Segments;
    double width = 2 * padding;
    for (const QRectF &pill : pills_)
        width += pill.width();
    return {int(std::ceil(width)), int(pillHeight + 2 * padding)};
}

// Hover uses the full rectangles, so it passes from pill to pill without a dead spot at the
// rounded corners; presses use capsuleOnly and ignore those corners. QRectF::contains() includes
// the edges, so a point on a shared edge goes to the left pill.
int SegmentedPills::pillAt(QPointF pos, bool capsuleOnly) const
{
    for (int i = 0; i < pills_.size(); ++i) {
        const QRectF &pill = pills_.at(i);
        if (!pill.contains(pos))
            continue;
        if (!capsuleOnly)
            return i;
        QPainterPath capsule;
        capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        return capsule.contains(pos) ? i : -1;
    }
    return -1;
}

// Takes the pill now under the pointer, or -1 for none, and turns the difference from under_ into
// leave and enter steps. Moves within one pill end at the first check and cause no repaint.
void SegmentedPills::pointerOver(int index)
{
    if (index == under_)
        return;
    // The pill left reports before the pill entered, as separate views would;
    // the rule keeps the result right in either order.
    if (under_ >= 0)
        hoverIndex_ = hoverAfterLeave(hoverIndex_, under_);
    if (index >= 0)
        hoverIndex_ = hoverAfterEnter(hoverIndex_, index);
    under_ = index;
    update();
}

void SegmentedPills::mouseMoveEvent(QMouseEvent *event)
{
    pointerOver(pillAt(event->position(), false));
    QWidget::mouseMoveEvent(event);
}

void SegmentedPills::leaveEvent(QEvent *event)
{
    pointerOver(-1);
    QWidget::leaveEvent(event);
}

void SegmentedPills::mousePressEvent(QMouseEvent *event)
{
    // A press outside the capsules or with another button stores -1, which also cancels a press
    // already begun.
    pressed_ = event->button() == Qt::LeftButton ? pillAt(event->position(), true) : -1;
    event->accept();
}

void SegmentedPills::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton ? pillAt(event->position(), true) : -1;
    // A click needs press and release on the same pill; sliding to a neighbour before letting go
    // chooses nothing.
    const bool click = index >= 0 && index == pressed_;
    // Reset before choose(), whose signal may run caller code.
    pressed_ = -1;
    event->accept();
    if (click)
        choose(index);
}

// Indexes are stored before the signal, so a handler that reads selection() gets the new one.
// Choosing the selected pill again still brings the keyboard to it but emits nothing.
void SegmentedPills::choose(int index)
{
    const bool changed = index != selection_;
    selection_ = index;
    keyIndex_ = index;
    update();
    if (changed)
        emit selectionChanged(index);
}

std::optional<int> SegmentedPills::focusRingIndex() const
{
    if (!keyboardFocus_ || !hasFocus() || keyIndex_ < 0 || keyIndex_ >= pills_.size())
        return std::nullopt;
    return keyIndex_;
}

void SegmentedPills::focusInEvent(QFocusEvent *event)
{
    keyboardFocus_ = FocusRing::afterFocusIn(keyboardFocus_, event->reason());
    // When the window becomes active again or a popup closes, the focus is only returning, so the
    // keyboard stays on the pill it had reached. Otherwise it starts at the selection, if that is
    // a valid index.
    const bool back = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!back && selection_ >= 0 && selection_ < options_.size())
        keyIndex_ = selection_;
    update();
    QWidget::focusInEvent(event);
}

void SegmentedPills::focusOutEvent(QFocusEvent *event)
{
    keyboardFocus_ = FocusRing::afterFocusOut(keyboardFocus_, event->reason());
    update();
    QWidget::focusOutEvent(event);
}

void SegmentedPills::keyPressEvent(QKeyEvent *event)
{
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // An empty row is turned away here because the clamps below would get an upper bound of -1.
    if (!plain || options_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        // Movement stops at both ends instead of wrapping: Left on pill 0 stays at 0. It changes
        // only the keyboard's pill, not the selection.
        keyIndex_ = std::clamp(keyIndex_ + step, 0, int(options_.size()) - 1);
        keyboardFocus_ = true; // arrows show where the keyboard is
        update();
        break;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key chooses once; its repeats are still accepted below and go no further.
        if (!event->isAutoRepeat())
            choose(std::clamp(keyIndex_, 0, int(options_.size()) - 1));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SegmentedPills::paintEvent(QPaintEvent *)
{
    using namespace Theme::Segments;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF track = rect();
    EdgedFill::paint(painter, track, track.height() / 2, trackFill().color(), trackEdge().color(), 1);

    painter.setFont(Theme::smallBold());
    for (int i = 0; i < pills_.size(); ++i) {
        const QRectF &pill = pills_.at(i);
        const bool selected = i == selection_;
        painter.setPen(Qt::NoPen);
        // Selection takes precedence over hover, so the selected pill looks the same under the
        // pointer.
        if (selected) {
            painter.setBrush(Theme::accent());
            painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        } else if (hoverIndex_ == i) {
            painter.setBrush(hoverFill().color());
            painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        }
        painter.setPen(selected ? Theme::onAccent() : Theme::strong().color());
        painter.drawText(pill, Qt::AlignCenter | Qt::TextSingleLine, options_.at(i));
    }
    // Painted after all the pills, so that a neighbour's fill cannot cover the ring.
    if (const std::optional<int> ring = focusRingIndex()) {
        const QRectF &pill = pills_.at(*ring);
        FocusRing::paint(painter, {pill, pill.height() / 2});
    }
}
