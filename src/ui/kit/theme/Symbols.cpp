/*
 * Turns a symbol name into a tinted picture. paint() works out the pixel count for the painter's
 * device and asks image(), which checks the name, looks in a process-wide cache and, on a miss,
 * renders the SVG text from svgSource() and recolours it. A failure travels back as a null image,
 * on which paint() returns early. The cache has no lock, so calls belong on one thread.
 */
#include "ui/kit/theme/Symbols.h"

#include "ui/kit/UiLog.h"
#include "ui/kit/theme/ControlTheme.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

// Line thickness per weight, relative to the drawn (regular) strokes.
double strokeScale(QFont::Weight weight)
{
    // Tested from heavy to light, so the first match wins: Black gets 1.4, and Light falls through
    // to 1.0.
    if (weight >= QFont::Bold)
        return 1.4;
    if (weight >= QFont::DemiBold)
        return 1.2;
    if (weight >= QFont::Medium)
        return 1.1;
    return 1.0;
}

QByteArray svgSource(const QString &name, QFont::Weight weight)
{
    QFile file(resourcePath(name));
    // The empty result makes the renderer in image() invalid, which is where the failure is
    // reported.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    const double scale = strokeScale(weight);
    if (scale != 1.0) {
        static const QRegularExpression width(QStringLiteral("stroke-width=\"([0-9.]+)\""));
        QString out;
        qsizetype last = 0;
        // Copies the text between matches unchanged and rewrites each width: at Bold, a width of
        // 1.5 becomes 2.1. Only plain numbers in double quotes match.
        for (auto it = width.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            out += text.mid(last, match.capturedStart() - last);
            out += QStringLiteral("stroke-width=\"%1\"").arg(match.captured(1).toDouble() * scale);
            last = match.capturedEnd();
        }
        out += text.mid(last);
        text = out;
    }
    return text.toUtf8();
}

} // namespace

bool Symbols::exists(const QString &name)
{
    // Symbol names are dotted words; anything else is no name of ours.
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
    // The pattern is tested first, so a name with a slash, a capital or an empty part never
    // reaches the resource lookup.
    return valid.match(name).hasMatch() && QFile::exists(resourcePath(name));
}

double Symbols::boxSize(double pointSize)
{
    return pointSize * Theme::symbolBoxScale;
}

QImage Symbols::image(const QString &name, int pixels, const QColor &color, QFont::Weight weight)
{
    if (pixels <= 0 || !exists(name))
        return {};

    static QHash<QString, QImage> cache;
    // The key includes the alpha, since rgba() is written as eight hex digits. A valid name holds
    // no percent sign, so the chained arg() calls cannot replace anything inside it.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(name)
                            .arg(pixels)
                            .arg(int(weight))
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    if (const auto hit = cache.constFind(key); hit != cache.constEnd())
        return *hit;

    QSvgRenderer renderer(svgSource(name, weight));
    // Failures are not cached, so a broken symbol is parsed and logged again on each request.
    if (!renderer.isValid()) {
        qCWarning(lcUi) << "symbol cannot be drawn:" << name;
        return {};
    }
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // Keep the glyph's coverage, take the colour from the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(out.rect(), color);
    }
    // Images handed out earlier survive the clearing, because QImage shares its pixels by
    // reference count.
    if (cache.size() > 512)
        cache.clear(); // colours follow the appearance; keep the cache small
    cache.insert(key, out);
    return out;
}

void Symbols::paint(QPainter &painter, const QString &name, QPointF centre, double pointSize,
                    const QColor &color, QFont::Weight weight)
{
    const double box = boxSize(pointSize);
    double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A turned glyph is resampled; drawing it from twice the pixels keeps
    // its thin lines even.
    if (painter.worldTransform().isRotating())
        ratio *= 2;
    // Rounded up so that the glyph has enough pixels for its box: 18 at ratio 1.25 is 22.5, so 23.
    const int pixels = int(std::ceil(box * ratio));
    QImage glyph = image(name, pixels, color, weight);
    if (glyph.isNull())
        return;
    const QRectF target(centre.x() - box / 2, centre.y() - box / 2, box, box);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, glyph);
    painter.restore();
}
