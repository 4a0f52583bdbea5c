// Host canonicalisation, used for every host comparison of discovery and
// pairing: the result is a bare lower-case host, or Invalid; an address
// dressed with scheme, user part, path and query gives the same result as
// the host alone.
#include "FuzzInput.h"

#include "api/HostCanon.h"
#include "markdown/Graphemes.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const std::optional<QString> host = HostCanon::canonicalOrNone(text);
    if (host) {
        FUZZ_CHECK(!host->isEmpty());
        for (QChar c : *host) {
            const char16_t u = c.unicode();
            FUZZ_CHECK((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.');
        }
        FUZZ_CHECK(!host->startsWith(QLatin1String("www.")) || text.contains(QLatin1String("www.www."),
                                                                          Qt::CaseInsensitive));
    }

    // A bare host text (no blanks, no separators of a full address).
    bool bare = !text.contains(QLatin1String("://"));
    for (QChar c : text)
        bare = bare && !c.isSpace() && c != u'/' && c != u'?' && c != u'#' && c != u'@';
    if (bare) {
        // Upper case for ASCII only: full Unicode upper-casing may turn a
        // letter the host rule refuses into ASCII ones ("ß" into "SS").
        QString upper = text;
        for (QChar &c : upper) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 'a' + 'A');
        }
        const QString dressed = QStringLiteral("HTTPS://staff:pw@") + upper + QStringLiteral("/shop/?a=b#top");
        // The rules read user-perceived characters: a host that starts with a
        // combining mark (or ends with a prepending one) merges with the
        // delimiter beside it, which then no longer counts as one.
        const QStringList clusters = Graphemes::split(QLatin1Char('@') + upper + QLatin1Char('/'));
        if (clusters.front() == u"@" && clusters.back() == u"/")
            FUZZ_CHECK(HostCanon::canonicalOrNone(dressed) == host);
    }
    return 0;
}
