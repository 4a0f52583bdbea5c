/*
 * Supplies the look of the program: brand colours and gradients, day and night colour pairs, font
 * roles, and the initials and colour of an avatar. The pairs go through pick() on every call,
 * while gradients, font families and font roles are function-local statics that keep their first
 * result until the process ends. Each font role is built by font(), which takes its family from
 * family() and passes the result through withEmoji().
 */
#include "ui/kit/theme/Theme.h"

#include "markdown/Graphemes.h"
#include "markdown/TextTrim.h"
#include "model/Appearance.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <cstdint>
#include <cstdlib>

namespace {

QLinearGradient objectGradient(QPointF from, QPointF to)
{
    QLinearGradient gradient(from, to);
    // Makes the points fractions of the filled shape's box. Without this mode they would be read
    // as painter coordinates, and the whole gradient would fit in about one pixel.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    return gradient;
}



} // namespace

bool Theme::isDay()
{
    return Appearance::isDay();
}

RGB Theme::pick(const RGB &day, const RGB &night)
{
    return isDay() ? day : night;
}

QColor Theme::accent1() { return rgbAccent1.color(); }
QColor Theme::accent2() { return rgbAccent2.color(); }
QColor Theme::accent3() { return rgbAccent3.color(); }
QColor Theme::onAccent() { return rgbOnAccent.color(); }
QColor Theme::rose() { return rgbRose.color(); }
QColor Theme::online() { return rgbOnline.color(); }

QLinearGradient Theme::accent()
{
    // Can be kept because it uses brand colours only; a colour from pick() in here would freeze at
    // the appearance of the first call.
    static const QLinearGradient gradient = [] {
        QLinearGradient g = objectGradient({0, 0.18}, {1, 0.82});
        g.setColorAt(0.0, accent1());
        g.setColorAt(0.5, accent2());
        g.setColorAt(1.0, accent3());
        return g;
    }();
    return gradient;
}

QLinearGradient Theme::team()
{
    static const QLinearGradient gradient = [] {
        QLinearGradient g = objectGradient({0, 0.5}, {1, 0.5});
        g.setColorAt(0.0, accent2());
        g.setColorAt(1.0, rose());
        return g;
    }();
    return gradient;
}

RGB Theme::ink() { return pick({20, 17, 31}, {255, 255, 255}); }
RGB Theme::strong() { return pick({58, 54, 73}, {222, 221, 228}); }
RGB Theme::muted() { return pick({107, 103, 124}, {146, 143, 160}); }
RGB Theme::faint() { return pick({152, 148, 170}, {98, 94, 115}); }
RGB Theme::hairline() { return pick({224, 221, 234}, {36, 33, 52}); }
RGB Theme::panel() { return pick({255, 255, 255}, {13, 10, 29}); }
RGB Theme::canvas() { return pick({245, 244, 249}, {7, 5, 15}); }
RGB Theme::softFill() { return pick({237, 235, 244}, {20, 17, 36}); }
RGB Theme::hoverFill() { return pick({229, 226, 239}, {27, 23, 46}); }
RGB Theme::selectedFill() { return pick({252, 232, 228}, {38, 26, 52}); }
RGB Theme::amber() { return pick({180, 83, 9}, {252, 211, 77}); }

// Calls canvas() instead of repeating its numbers, so a change there reaches the controls as well.
RGB Theme::neutralSurface() { return canvas(); }
RGB Theme::fieldSurface() { return softFill(); }
// Blending the day field surface (237, 235, 244) toward black by 0.1 gives (213, 212, 220); the
// middle value is 211.5, a half that rounds up.
RGB Theme::blendTarget() { return pick(rgbBlack, rgbWhite); }

std::optional<QString> Theme::family()
{
    // The answer is fixed by the first call, so a font that is registered later goes unnoticed.
    // Application fonts have to be loaded before any role is used.
    static const std::optional<QString> found = []() -> std::optional<QString> {
        const QString inter = QStringLiteral("Inter");
        if (QFontDatabase::families().contains(inter))
            return inter;
        return std::nullopt;
    }();
    return found;
}

std::optional<QString> Theme::emojiFamily()
{
    static const std::optional<QString> found = []() -> std::optional<QString> {
        const QString emoji = QStringLiteral("Noto Color Emoji");
        if (QFontDatabase::families().contains(emoji))
            return emoji;
        return std::nullopt;
    }();
    return found;
}

QFont Theme::withEmoji(QFont font)
{
    // Without it the system's fallback takes the first font that has the
    // character, often a monochrome one. The font's own family goes first as
    // the font it resolves to: a generic name such as "Monospace" matches no
    // family in a list, and the emoji font would then give the metrics.
    if (const auto emoji = emojiFamily())
        font.setFamilies({QFontInfo(font).family(), *emoji});
    return font;
}

QFont Theme::font(int pixelSize, bool bold)
{
    const auto name = family();
    QFont f = name ? QFont(*name) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Size, weight and slant are all set explicitly, because the system font brings its own values
    // for them.
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setItalic(false);
    return withEmoji(f);
}

QFont Theme::regular() { static const QFont f = font(regularSize); return f; }
QFont Theme::medium() { static const QFont f = font(regularSize, true); return f; }
QFont Theme::small() { static const QFont f = font(smallSize); return f; }
QFont Theme::smallBold() { static const QFont f = font(smallSize, true); return f; }
QFont Theme::caption() { static const QFont f = font(captionSize, true); return f; }
QFont Theme::title() { static const QFont f = font(titleSize, true); return f; }
QFont Theme::hero() { static const QFont f = font(heroSize, true); return f; }

QString Theme::initials(const std::optional<QString> &name)
{
    const QString unknown = QStringLiteral("?");
    if (!name || TextTrim::separators(*name).isEmpty())
        return unknown;

    // "Design Team · Berlin" keeps only the part before the dot and ends as "DT".
    QString text = name->section(QChar(0x00B7), 0, 0);
    text = TextTrim::separators(text);
    if (text.contains(u'@')) {
        // A local part of "sales.north-east" becomes three words and gives "SE", from the first
        // and the last.
        text = text.section(u'@', 0, 0);
        text.replace(u'.', u' ').replace(u'_', u' ').replace(u'-', u' ');
    }
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // Still possible after the check above: a name that starts with a middle dot, or a local part
    // made only of dots and dashes, leaves no word.
    if (words.isEmpty())
        return unknown;
    if (words.size() == 1)
        return Graphemes::first(words.first(), 2).toUpper();
    return (Graphemes::first(words.first(), 1) + Graphemes::first(words.last(), 1))
        .toUpper();
}

RGB Theme::avatarColor(const std::optional<QString> &name)
{
    // Unsigned arithmetic wraps by definition; read back as two's complement.
    std::uint32_t hash = 0;
    if (name) {
        // "Ab" gives 65 * 31 + 98 = 2113, and 2113 % 6 = 1 picks the second palette entry. An
        // absent or empty name stays at 0 and takes the first.
        for (const QChar unit : *name)
            hash = hash * 31u + unit.unicode();
    }
    const auto signedHash = static_cast<std::int32_t>(hash);
    // The remainder comes before abs(), so the argument lies between -5 and 5. Taking abs() of the
    // hash itself would overflow for the lowest 32-bit value. The 6 must match the length of
    // avatarPalette.
    const int index = std::abs(signedHash % 6);
    return avatarPalette[index];
}
