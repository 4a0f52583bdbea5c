/*
 * Draws a message row as one large button. box() is the shared geometry: painting and the focus
 * outline both use it, while the click area covers the whole widget. The text and the error flag
 * are the only state, and look() derives symbol and colours from the flag at each paint.
 */
#include "ui/kit/controls/BannerView.h"

#include "ui/kit/controls/EdgedFill.h"
#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Symbols.h"
#include "ui/kit/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

BannerView::BannerView(const QString &text, bool isError, QWidget *parent)
    : PaintedButton(parent)
    , text_(text)
    , isError_(isError)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(Theme::Banner::height);
    // The text is painted by hand, so assistive tools learn it through the accessible name;
    // setText() must keep the two in step.
    setAccessibleName(text);
}

void BannerView::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    // The preferred width depends on the text, so layouts must ask for it again. setError() skips
    // this because the flag does not enter the size.
    updateGeometry();
    update();
}

void BannerView::setError(bool isError)
{
    if (isError == isError_)
        return;
    isError_ = isError;
    update();
}

BannerView::Look BannerView::look(bool isError)
{
    using namespace Theme::Banner;
    const RGB surface = Theme::neutralSurface();
    const RGB tint = isError ? Theme::rgbAccent2 : infoTint;
    Look out;
    out.symbol = isError ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("info.circle");
    out.symbolColor = isError ? Theme::rgbAccent1 : Theme::muted();
    out.fill = surface.blend(tint, tintFill);
    out.edge = surface.blend(tint, tintEdge);
    out.text = Theme::strong();
    return out;
}

QRectF BannerView::box() const
{
    using namespace Theme::Banner;
    // Clamped at zero, since a widget narrower than its two margins would otherwise get a box of
    // negative width.
    return QRectF(outerPadding, top, std::max(0.0, width() - 2 * outerPadding), rowHeight);
}

QSize BannerView::sizeHint() const
{
    using namespace Theme::Banner;
    // Must use the same font and the same paddings as paintContent(), or a banner at its preferred
    // width would cut its text. Rounding up below serves the same end.
    const QFontMetricsF metrics(Theme::small());
    const double row = rowPadding * 2 + symbolFrame + spacing + metrics.horizontalAdvance(text_);
    return {int(std::ceil(row + 2 * outerPadding)), Theme::Banner::height};
}

QSize BannerView::minimumSizeHint() const
{
    using namespace Theme::Banner;
    // Leaves out the text width, so a long message cannot force the window wider; it is elided
    // instead.
    return {int(2 * (outerPadding + rowPadding) + symbolFrame), Theme::Banner::height};
}

QPainterPath BannerView::hitShape() const
{
    QPainterPath path;
    // Takes in the margins around the box, so clicks beside the drawn box count as well.
    path.addRect(rect());
    return path;
}

FocusRing::Outline BannerView::focusOutline() const
{
    return {box(), Theme::Banner::radius};
}

// The button state is ignored: hover and press do not change the banner's look.
void BannerView::paintContent(QPainter &painter, const ButtonState &)
{
    using namespace Theme::Banner;
    const Look look = BannerView::look(isError_);
    const QRectF frame = box();

    EdgedFill::paint(painter, frame, radius, look.fill.color(), look.edge.color(), 1);

    const double left = frame.left() + rowPadding;
    // The symbol is positioned by its centre, hence half of its frame is added to the left edge.
    Symbols::paint(painter, look.symbol, {left + symbolFrame / 2, frame.center().y()},
                   symbolPointSize, look.symbolColor.color());

    const QFont font = Theme::small();
    const QFontMetricsF metrics(font);
    const double textLeft = left + symbolFrame + spacing;
    // What remains between the symbol and the right padding; zero when the banner is too narrow
    // for text.
    const double room = std::max(0.0, frame.right() - rowPadding - textLeft);
    QString oneLine = text_;
    // Line breaks become spaces before measuring, so the elided width matches the single line that
    // is drawn.
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString shown = metrics.elidedText(oneLine, Qt::ElideRight, room);
    painter.setFont(font);
    painter.setPen(look.text.color());
    painter.drawText(QRectF(textLeft, frame.top(), room, frame.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
