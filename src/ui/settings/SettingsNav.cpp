/*
 * Paints the sidebar entries itself and does its own hit testing; entryRect is the single source
 * of geometry for painting, mouse and focus ring. Mouse and keyboard both go through setSelection,
 * which changes the state silently, and then emit selected() themselves, so a selection set from
 * code does not signal. Hover, pressed entry and keyboard focus are kept apart from the selection.
 */
#include "ui/settings/SettingsNav.h"

#include "ui/kit/controls/FocusRing.h"
#include "ui/kit/controls/Hairline.h"
#include "ui/kit/theme/Theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int top = 52;
constexpr int side = 12;
constexpr int spacing = 6;
constexpr int entryHeight = 38;
constexpr int textInset = 16;
constexpr double radius = 10;
constexpr int barWidth = 3;
constexpr int barInset = 10;
} // namespace

SettingsNav::SettingsNav(const QStringList &items, int selection, QWidget *parent)
    : QWidget(parent)
    , items_(items)
    , selection_(selection)
{
    setFixedWidth(sidebarWidth);
    // Without tracking, move events would arrive only while a button is held, and hover would not
    // work.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    hairline(this, Hairline::Trailing, Theme::hairline().color());
}

void SettingsNav::setSelection(int selection)
{
    if (selection == selection_)
        return;
    // Stored without a range check: an index outside the entries is allowed and highlights
    // nothing.
    selection_ = selection;
    update();
}

QRect SettingsNav::entryRect(int index) const
{
    if (index < 0 || index >= items_.size())
        return {};
    // Entry 2 starts at 52 + 2 * 44 = 140, and in a sidebar 210 wide it is 210 - 24 = 186 wide.
    return QRect(side, top + index * (entryHeight + spacing), width() - 2 * side, entryHeight);
}

int SettingsNav::entryAt(QPoint pos) const
{
    for (int i = 0; i < items_.size(); ++i) {
        if (entryRect(i).contains(pos))
            return i;
    }
    // The gaps count as no entry: entry 0 covers y 52 to 89, so y 92 gives -1.
    return -1;
}

void SettingsNav::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::panel().color());
    for (int i = 0; i < items_.size(); ++i) {
        const QRectF entry = entryRect(i);
        const bool isSelected = i == selection_;
        painter.setPen(Qt::NoPen);
        // An empty hover_ compares unequal to every index, 0 included.
        if (isSelected || hover_ == i) {
            painter.setBrush((isSelected ? Theme::selectedFill() : Theme::hoverFill()).color());
            painter.drawRoundedRect(entry, radius, radius);
        }
        if (isSelected) {
            painter.setBrush(Theme::accent());
            painter.drawRect(QRectF(entry.left(), entry.top() + barInset, barWidth, entry.height() - 2 * barInset));
        }
        painter.setFont(isSelected ? Theme::medium() : Theme::regular());
        painter.setPen((isSelected ? Theme::ink() : Theme::muted()).color());
        const QRectF text = entry.adjusted(textInset, 0, -4, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(items_[i], Qt::ElideRight, int(text.width())));
    }
    if (showsFocusRing())
        FocusRing::paint(painter, {QRectF(entryRect(selection_)), radius});
}

bool SettingsNav::showsFocusRing() const
{
    return keyboardFocus_ && hasFocus() && selection_ >= 0 && selection_ < items_.size();
}

void SettingsNav::focusInEvent(QFocusEvent *event)
{
    // FocusRing decides from the focus reason whether this counts as keyboard focus.
    keyboardFocus_ = FocusRing::afterFocusIn(keyboardFocus_, event->reason());
    update();
    QWidget::focusInEvent(event);
}

void SettingsNav::focusOutEvent(QFocusEvent *event)
{
    keyboardFocus_ = FocusRing::afterFocusOut(keyboardFocus_, event->reason());
    update();
    QWidget::focusOutEvent(event);
}

void SettingsNav::keyPressEvent(QKeyEvent *event)
{
    // Arrows on the number pad carry KeypadModifier and are accepted too.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (!plain || step == 0 || items_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const bool inRange = selection_ >= 0 && selection_ < items_.size();
    // The ends do not wrap: with four entries, Down on 3 stays at 3. From an index outside the
    // entries, Down goes to the first and Up to the last.
    const int next = inRange ? std::clamp(selection_ + step, 0, int(items_.size()) - 1)
                             : (step > 0 ? 0 : int(items_.size()) - 1);
    // An arrow key turns the ring on however focus arrived; at an end only the repaint is needed,
    // and nothing is emitted.
    keyboardFocus_ = true;
    if (next == selection_) {
        update();
        return;
    }
    setSelection(next);
    Q_EMIT selected(next);
}

void SettingsNav::mouseMoveEvent(QMouseEvent *event)
{
    const int index = entryAt(event->position().toPoint());
    const std::optional<int> hover = index >= 0 ? std::optional<int>(index) : std::nullopt;
    if (hover != hover_) {
        hover_ = hover;
        update();
    }
}

void SettingsNav::leaveEvent(QEvent *)
{
    if (hover_) {
        hover_.reset();
        update();
    }
}

void SettingsNav::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton ? entryAt(event->position().toPoint()) : -1;
}

void SettingsNav::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton ? entryAt(event->position().toPoint()) : -1;
    // Press and release must hit the same entry; the check for index >= 0 keeps two misses, both
    // -1, from counting as a click.
    const bool click = index >= 0 && index == pressed_;
    pressed_ = -1;
    if (!click)
        return;
    // Selected before the signal, so a receiver reading selection() sees the new value. A click on
    // the entry already selected still emits.
    setSelection(index);
    Q_EMIT selected(index);
}
