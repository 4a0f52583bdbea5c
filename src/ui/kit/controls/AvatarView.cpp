/*
 * Paints a person's initials on a tinted disc. Only the name and the size are stored; initials and
 * colours are worked out again at each paint, so the setters need do no more than store the value
 * and request a repaint.
 */
#include "ui/kit/controls/AvatarView.h"

#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QPainter>

AvatarView::AvatarView(const std::optional<QString> &name, int size, QWidget *parent)
    : QWidget(parent)
    , name_(name)
    , size_(size)
{
    setFixedSize(size_, size_);
}

void AvatarView::setName(const std::optional<QString> &name)
{
    if (name == name_)
        return;
    name_ = name;
    update();
}

void AvatarView::setDiameter(int size)
{
    size_ = size;
    setFixedSize(size_, size_);
    update();
}

QString AvatarView::text() const
{
    return Theme::initials(name_);
}

// Fill and edge start from the field surface and the text from the ink colour, each mixed with the
// name's colour by its own weight.
AvatarView::Look AvatarView::look(const std::optional<QString> &name)
{
    using namespace Theme::Avatar;
    const RGB colour = Theme::avatarColor(name);
    const RGB field = Theme::fieldSurface();
    return {field.blend(colour, fillWeight), field.blend(colour, edgeWeight),
            Theme::ink().blend(colour, textWeight)};
}

void AvatarView::paintEvent(QPaintEvent *)
{
    const Look look = AvatarView::look(name_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF disc(0, 0, size_, size_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill.color());
    painter.drawEllipse(disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(look.edge.color(), 1));
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the ring inside the
    // widget: at size 32 the path runs from 0.5 to 31.5 and the stroke covers 0 to 32.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setFont(Theme::smallBold());
    painter.setPen(look.text.color());
    painter.drawText(disc, Qt::AlignCenter | Qt::TextSingleLine, text());
}
