/*
 * Paints the application icon at run time and packs it into a QIcon. make() gathers the pixel
 * sizes, image() renders one transparent picture for a size, and draw() paints the brand image or
 * the rounded square, then the badge over it. geometry() and brandRect() only compute rectangles,
 * in the units of the size passed in.
 */
#include "ui/kit/theme/StatusIcon.h"

#include "ui/kit/theme/BrandImage.h"
#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <algorithm>
#include <iterator>
#include <set>

StatusIcon::Geometry StatusIcon::geometry(double size, bool badge)
{
    using namespace Theme::Status;
    Geometry out;
    const double inset = Theme::Status::inset * size;
    out.square = QRectF(inset, inset, size - 2 * inset, size - 2 * inset);
    out.radius = radius * size;
    if (badge) {
        const double d = Theme::Status::badge * size;
        const QRectF disc(size - d, 0, d, d); // the top-right corner
        const double ringWidth = ring * size;
        out.ring = disc;
        // Shrinking the disc on all four sides leaves the black edge showing, because draw() fills
        // the dot on top of the full disc.
        out.dot = disc.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    }
    return out;
}

QRectF StatusIcon::brandRect(QSizeF natural, double size)
{
    const double w = natural.width();
    const double h = natural.height();
    // A height of 1 or less is never divided by, so an empty image cannot give an infinite aspect.
    const double aspect = h <= 1 ? w : w / h;
    if (aspect <= 0)
        return {};
    // The longer side fills the square: a 200 by 100 image at size 64 is drawn 64 by 32, starting
    // at (0, 16).
    const double drawnWidth = aspect >= 1 ? size : size * aspect;
    const double drawnHeight = aspect >= 1 ? size / aspect : size;
    return {(size - drawnWidth) * 0.5, (size - drawnHeight) * 0.5, drawnWidth, drawnHeight};
}

void StatusIcon::draw(QPainter &painter, double size, bool badge)
{
    const Geometry shape = geometry(size, badge);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    const QImage brand = BrandImage::image();
    const QRectF brandTarget = brand.isNull() ? QRectF() : brandRect(brand.size(), size);
    if (!brandTarget.isEmpty()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        BrandImage::draw(painter, brandTarget, brand);
    } else {
        painter.setBrush(Theme::rgbAccent2.color());
        painter.drawRoundedRect(shape.square, shape.radius, shape.radius);
    }

    if (shape.ring && shape.dot) {
        painter.setBrush(Theme::rgbBlack.color());
        painter.drawEllipse(*shape.ring);
        painter.setBrush(Theme::rgbAccent2.color());
        painter.drawEllipse(*shape.dot);
    }
    painter.restore();
}

QImage StatusIcon::image(bool badge, double size, double ratio)
{
    const int pixels = std::max(1, int(std::lround(size * ratio)));
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        // Scales by the rounded pixel count, not by the ratio, so the drawing reaches the image's
        // edges: size 15 at ratio 1.5 is 22.5, rounded to 23 pixels, and the scale is 23 / 15.
        painter.scale(pixels / size, pixels / size);
        draw(painter, size, badge);
    }
    out.setDevicePixelRatio(ratio);
    return out;
}

QIcon StatusIcon::make(bool badge, int size)
{
    // One pixmap per pixel size: the picture scales, so a 20-point icon at
    // ratio 2 is the 40-pixel drawing, and the icon engine picks by pixels.
    std::set<int> pixels;
    std::set<double> ratios{1.0, 2.0};
    // Screens with other ratios add their own sizes, such as 24 pixels for 16 points at 1.5.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (const QScreen *screen : app->screens())
            ratios.insert(screen->devicePixelRatio());
    }
    std::set<int> points(std::begin(traySizes), std::end(traySizes));
    if (size > 0)
        points.insert(size);
    for (const int point : points) {
        for (const double ratio : ratios)
            pixels.insert(int(std::lround(point * ratio)));
    }
    QIcon icon;
    // The set has merged equal sizes (16 points at 2 and 32 at 1 are both 32). These are device
    // pixels already, hence the ratio of 1.
    for (const int px : pixels)
        icon.addPixmap(QPixmap::fromImage(image(badge, px, 1.0)));
    return icon;
}
