/*
 * Reads the brand image on first demand, keeps it for later calls, and draws it at the device's
 * resolution. Setting another path drops the kept image, so the next request reads the new file.
 */
#include "ui/kit/theme/BrandImage.h"

#include "ui/kit/UiLog.h"

#include <QImageReader>
#include <QPainter>
#include <QRectF>

#include <cmath>

namespace {

struct Loaded {
    QString path = BrandImage::defaultPath;
    bool read = false;
    QImage image;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

} // namespace

QString BrandImage::path()
{
    return loaded().path;
}

void BrandImage::setPath(const QString &path)
{
    Loaded &state = loaded();
    if (state.path == path)
        return;
    state = Loaded{path, false, {}};
}

QImage BrandImage::image()
{
    Loaded &state = loaded();
    if (!state.read) {
        // Set before reading, so a file that fails is tried and logged once, not on every call.
        state.read = true;
        if (!state.path.isEmpty()) {
            QImageReader reader(state.path);
            state.image = reader.read();
            if (state.image.isNull())
                qCWarning(lcUi) << "brand image not drawn:" << state.path << reader.errorString();
        }
    }
    return state.image;
}

void BrandImage::draw(QPainter &painter, const QRectF &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    const QTransform transform = painter.deviceTransform();
    // Under rotation or shear the target is no upright pixel rectangle, so the painter resamples
    // the image itself.
    if (transform.type() > QTransform::TxScale) {
        painter.drawImage(target, image);
        return;
    }
    // A 64 by 64 target at ratio 2 covers 128 by 128 pixels, so a 128-pixel image is drawn
    // unscaled.
    const QRectF device = transform.mapRect(target);
    const QSize pixels(std::max(1, int(std::lround(device.width()))),
                       std::max(1, int(std::lround(device.height()))));
    painter.drawImage(target, pixels == image.size()
                                  ? image
                                  : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
