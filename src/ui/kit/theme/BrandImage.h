#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The program's brand image. The kit carries it as the resource
// ":/icons/BrandIcon.png": the program's icon at 128 pixels, sharp at 64
// points on a screen of ratio 2. The main window's brand header, the alert's
// icon and the tray icon read it here, so setPath() can point all of them at
// another file, or at none (an empty path), to show what they draw without
// it: nothing before the brand name, a drawn red square as the icon.
//
// Main thread only.
namespace BrandImage {

inline const QString defaultPath = QStringLiteral(":/icons/BrandIcon.png");

// Where the image is read from; defaultPath until set.
QString path();
void setPath(const QString &path);

// The image at path(), or a null image when there is none there (an empty
// path, a missing file, a file that is not a readable image). Read once for
// each path.
QImage image();

// Draws `image` into `target` (painter coordinates), first scaled smoothly to
// the device pixels the target covers, so a large image drawn small keeps
// its detail instead of being sampled.
void draw(QPainter &painter, const QRectF &target, const QImage &image);

} // namespace BrandImage
