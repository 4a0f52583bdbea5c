/*
 * Sizes and paints a capsule button from a title, a symbol and a style. Changes to any of the
 * three go through relayout(), which fixes the widget to sizeHint() and repaints. On paint, look()
 * turns style and state into plain colours and opacities, and paintContent() draws the capsule
 * first and the centred label row over it. Measuring and painting must use the same font, symbol
 * box and padding, or an automatic width would no longer fit its label.
 */
#include "ui/kit/controls/PillButton.h"

#include "ui/kit/controls/EdgedFill.h"
#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Symbols.h"
#include "ui/kit/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

PillButton::PillButton(const QString &title, const QString &symbol, const Style &style,
                       QWidget *parent)
    : PaintedButton(parent)
    , title_(title)
    , symbol_(symbol)
    , style_(style)
{
    // The label is painted by hand and QAbstractButton's own text stays unset, so assistive tools
    // get the title from here. setTitle() keeps the two in step.
    setAccessibleName(title);
    relayout();
}

void PillButton::setTitle(const QString &title)
{
    if (title == title_)
        return;
    title_ = title;
    setAccessibleName(title);
    relayout();
}

void PillButton::setSymbol(const QString &symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    relayout();
}

void PillButton::setStyle(const Style &style)
{
    style_ = style;
    relayout();
}

double PillButton::padding(bool hasSymbol)
{
    return hasSymbol ? Theme::Pill::paddingWithSymbol : Theme::Pill::padding;
}

PillButton::Look PillButton::look(const Style &style, const ButtonState &state)
{
    using namespace Theme::Pill;
    Look out;
    if (style.primary) {
        out.gradient = true;
        // Highlight needs an enabled button and veil a disabled one, so at most one of them
        // applies. A press removes the highlight even while the pointer stays inside.
        out.highlight = (state.hover && state.enabled && !state.pressed) ? hoverHighlight : 0;
        out.veil = state.enabled ? 0 : disabledVeil;
        out.text = Theme::rgbOnAccent;
        return out;
    }
    // The first match wins: disabled, then pressed, then hover. A button that is both hovered and
    // pressed therefore gets weightPressed.
    double weight = weightRest;
    if (!state.enabled)
        weight = weightDisabled;
    else if (state.pressed)
        weight = weightPressed;
    else if (state.hover)
        weight = weightHover;
    const RGB target = Theme::blendTarget();
    out.fill = style.backdrop.blend(target, weight);
    out.edge = style.backdrop.blend(target, weightEdge);
    out.text = state.enabled ? Theme::strong() : Theme::faint();
    return out;
}

double PillButton::labelWidth() const
{
    const QFontMetricsF metrics(Theme::medium());
    double width = metrics.horizontalAdvance(title_);
    if (!symbol_.isEmpty())
        width += Symbols::boxSize(Theme::Pill::symbolPointSize) + Theme::Pill::spacing;
    return width;
}

QSize PillButton::sizeHint() const
{
    // Rounded up so the label is not cut by a fraction: a 61.2 pixel title without a symbol needs
    // 61.2 + 2 * 18 = 97.2 and gets 98.
    const int width = style_.width
        ? *style_.width
        : int(std::ceil(labelWidth() + 2 * padding(!symbol_.isEmpty())));
    return {width, style_.height};
}

void PillButton::relayout()
{
    // sizeHint() reads title_, symbol_ and style_, so callers store the new value before they come
    // here.
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

void PillButton::paintContent(QPainter &painter, const ButtonState &state)
{
    const Look look = PillButton::look(style_, state);
    const QRectF bounds = rect();
    const double radius = bounds.height() / 2;

    if (look.gradient) {
        EdgedFill::paint(painter, bounds, radius, Theme::accent());
        if (look.highlight > 0)
            EdgedFill::paint(painter, bounds, radius, Theme::rgbWhite.color(look.highlight));
        if (look.veil > 0)
            EdgedFill::paint(painter, bounds, radius, style_.backdrop.color(look.veil));
    } else {
        const std::optional<QColor> edge = look.edge ? std::optional<QColor>(look.edge->color()) : std::nullopt;
        EdgedFill::paint(painter, bounds, radius, look.fill.color(), edge, Theme::Pill::edgeWidth);
    }

    // The label row, centred; cut at the end when a fixed width is too small.
    const bool hasSymbol = !symbol_.isEmpty();
    const double symbolBox = hasSymbol ? Symbols::boxSize(Theme::Pill::symbolPointSize) : 0;
    const double lead = hasSymbol ? symbolBox + Theme::Pill::spacing : 0;
    // Space left for the title: a width of 100 without a symbol leaves 100 - 36 = 64. The floor of
    // 0 covers fixed widths smaller than the padding and symbol.
    const double room = std::max(0.0, bounds.width() - 2 * padding(hasSymbol) - lead);
    const QFont font = Theme::medium();
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(title_, Qt::ElideRight, room);
    // Centring uses the elided text, not the full title: a 40 pixel row in a width of 100 starts
    // at 30.
    const double rowWidth = lead + metrics.horizontalAdvance(shown);
    const double left = bounds.left() + (bounds.width() - rowWidth) / 2;
    const QColor ink = look.text.color();

    if (hasSymbol) {
        Symbols::paint(painter, symbol_, {left + symbolBox / 2, bounds.center().y()},
                       Theme::Pill::symbolPointSize, ink);
    }
    painter.setPen(ink);
    painter.setFont(font);
    // One extra pixel gives slack for rounding of the measured text width.
    painter.drawText(QRectF(left + lead, bounds.top(), rowWidth - lead + 1, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
