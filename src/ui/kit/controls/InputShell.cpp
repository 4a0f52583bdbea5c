/*
 * Stretches one content widget over the whole shell and paints a rounded, edged field behind it.
 * The setters store the radius or focus flag and schedule a repaint; paintEvent() then asks the
 * static colour rules again, so theme values are read at paint time, not cached.
 */
#include "ui/kit/controls/InputShell.h"

#include "ui/kit/controls/EdgedFill.h"
#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

InputShell::InputShell(QWidget *content, double radius, QWidget *parent)
    : QWidget(parent)
    , content_(content)
    , radius_(radius)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A null content is accepted and leaves an empty frame.
    if (content_)
        layout->addWidget(content_);
}

void InputShell::setRadius(double radius)
{
    radius_ = radius;
    update();
}

void InputShell::setFocused(bool focused)
{
    // Repeating the current value costs no repaint.
    if (focused == focused_)
        return;
    focused_ = focused;
    update();
}

RGB InputShell::fill()
{
    return Theme::fieldSurface();
}

RGB InputShell::edge(bool focused)
{
    if (focused)
        return Theme::fieldSurface().blend(Theme::rgbAccent1, Theme::Shell::focusWeight);
    return Theme::hairline();
}

double InputShell::edgeWidth(bool focused)
{
    return focused ? Theme::Shell::focusedEdge : Theme::Shell::edge;
}

void InputShell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    EdgedFill::paint(painter, rect(), radius_, fill().color(), edge(focused_).color(), edgeWidth(focused_));
}
