#include "ui/kit/controls/IconButton.h"

#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/controls/SpinningGlyph.h"
#include "ui/kit/theme/Theme.h"

#include <QPainter>

IconButton::IconButton(const QString &symbol, const QString &tip, const Style &style,
                       QWidget *parent)
    : PaintedButton(parent)
    , style_(style)
{
    setToolTip(tip);
    setAccessibleName(tip);
    glyph_ = new SpinningGlyph(symbol, style.size * Theme::Icon::symbolScale, QFont::Normal,
                               QColor(), this);
    setFixedSize(sizeHint());
    syncGlyph();
}

QString IconButton::symbol() const
{
    return glyph_->symbol();
}

void IconButton::setSymbol(const QString &symbol)
{
    glyph_->setSymbol(symbol);
}

void IconButton::setStyle(const Style &style)
{
    style_ = style;
    glyph_->setPointSize(style.size * Theme::Icon::symbolScale);
    setFixedSize(sizeHint());
    syncGlyph();
    update();
}

void IconButton::setToggled(bool toggled)
{
    if (toggled == toggled_)
        return;
    toggled_ = toggled;
    syncGlyph();
    update();
}

void IconButton::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    syncGlyph();
    update();
}

QSize IconButton::sizeHint() const
{
    return {style_.size, style_.size};
}

IconButton::Look IconButton::look(const Style &style, bool toggled, bool busy,
                                  const ButtonState &state)
{
    using namespace Theme::Icon;
    Look out;
    if (style.accent) {
        out.gradient = true;
        out.highlight = (state.hover && state.enabled) ? hoverHighlight : 0;
        out.veil = state.enabled ? 0 : disabledVeil;
        out.weight = QFont::DemiBold;
    } else {
        double weight = 0;
        if (toggled || state.pressed)
            weight = weightPressed;
        else if (state.hover)
            weight = weightHover;
        out.fill = style.backdrop.blend(Theme::blendTarget(), weight);
    }

    if (style.accent)
        out.glyph = Theme::rgbOnAccent;
    else if (!state.enabled)
        out.glyph = Theme::faint();
    else if (busy)
        out.glyph = Theme::rgbAccent1;
    else if (state.hover || toggled)
        out.glyph = Theme::ink();
    else
        out.glyph = Theme::muted();
    return out;
}

void IconButton::paintContent(QPainter &painter, const ButtonState &state)
{
    const Look look = IconButton::look(style_, toggled_, busy_, state);
    syncGlyph(); // the glyph's colour follows the appearance read now
    const QRectF circle = rect();
    painter.setPen(Qt::NoPen);
    if (look.gradient) {
        painter.setBrush(Theme::accent());
        painter.drawEllipse(circle);
    } else {
        painter.setBrush(look.fill.color());
        painter.drawEllipse(circle);
    }
    if (look.highlight > 0) {
        painter.setBrush(Theme::rgbWhite.color(look.highlight));
        painter.drawEllipse(circle);
    }
    if (look.veil > 0) {
        painter.setBrush(style_.backdrop.color(look.veil));
        painter.drawEllipse(circle);
    }
}

void IconButton::stateChanged()
{
    syncGlyph();
}

void IconButton::resizeEvent(QResizeEvent *event)
{
    glyph_->setGeometry(rect());
    PaintedButton::resizeEvent(event);
}

void IconButton::syncGlyph()
{
    const Look look = IconButton::look(style_, toggled_, busy_, state());
    glyph_->setColor(look.glyph.color());
    glyph_->setWeight(look.weight);
    glyph_->setSpinning(busy_);
}
