// The pairing link as pasted into the pairing window: any text either gives a
// link with an https root and a clean code, or none, and never fails.
#include "FuzzInput.h"

#include "api/PairingLink.h"
#include "markdown/Graphemes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);

    const QString cleaned = PairingLink::cleanCode(text);
    FUZZ_CHECK(PairingLink::cleanCode(cleaned) == cleaned);
    // A user-perceived character counts as white space by its first code
    // point (a space after a prepending mark stays inside that character).
    for (const QString &character : Graphemes::split(cleaned))
        FUZZ_CHECK(!character.front().isSpace());

    const std::optional<PairingLink> link = PairingLink::parse(text);
    // Blanks around the text are trimmed before anything else.
    FUZZ_CHECK(PairingLink::parse(QStringLiteral(" \t") + text + QStringLiteral("\r\n")) == link);
    if (!link)
        return 0;
    FUZZ_CHECK(link->root.startsWith(QLatin1String("https://")));
    FUZZ_CHECK(link->root.size() > 8);
    FUZZ_CHECK(!link->root.endsWith(QLatin1Char('/')));
    FUZZ_CHECK(PairingLink::cleanCode(link->code) == link->code);
    return 0;
}
