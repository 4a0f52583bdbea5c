/*
 * Takes the scheme up to the first colon, checks its characters and compares it with the accepted
 * names.
 */
#include "markdown/LinkFilter.h"

namespace {

bool isSchemeChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+'
        || c == u'-' || c == u'.';
}

} // namespace

bool LinkFilter::isLive(QStringView target)
{
    const qsizetype colon = target.indexOf(u':');
    // Here -1 means no colon and 0 an empty scheme; both stop here, because scheme[0] below needs
    // a character to read.
    if (colon <= 0)
        return false;
    const QStringView scheme = target.first(colon);
    const char16_t first = scheme[0].unicode();
    if (!((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z')))
        return false;
    for (const QChar c : scheme) {
        if (!isSchemeChar(c.unicode()))
            return false;
    }
    return scheme.compare(u"http", Qt::CaseInsensitive) == 0 || scheme.compare(u"https", Qt::CaseInsensitive) == 0
        || scheme.compare(u"mailto", Qt::CaseInsensitive) == 0;
}
