// Avatar initials and colour for any contact name: a short upper-case mark
// or "?", decided by the part before the first middle dot; the colour is one
// of the six, the same for the same name.
#include "FuzzInput.h"

#include "ui/kit/theme/Theme.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = fuzzText(data, size);
    const QString mark = Theme::initials(name);
    FUZZ_CHECK(!mark.isEmpty());
    FUZZ_CHECK(!mark.contains(u' '));
    FUZZ_CHECK(mark.toUpper() == mark);
    FUZZ_CHECK(Theme::initials(std::nullopt) == QLatin1String("?"));

    // What follows the first middle dot (a title, a company) never counts.
    const QString before = name.section(QChar(0x00B7), 0, 0);
    if (before.size() < name.size()) {
        FUZZ_CHECK(Theme::initials(before) == mark);
    } else {
        FUZZ_CHECK(Theme::initials(name + QChar(0x00B7) + QStringLiteral("Obsługa klienta")) == mark);
    }

    const RGB color = Theme::avatarColor(name);
    FUZZ_CHECK(std::find(std::begin(Theme::avatarPalette), std::end(Theme::avatarPalette), color)
               != std::end(Theme::avatarPalette));
    FUZZ_CHECK(Theme::avatarColor(QString(name)) == color);
    if (name.isEmpty())
        FUZZ_CHECK(Theme::avatarColor(std::nullopt) == color);
    return 0;
}
