#include "api/HostCanon.h"

#include "markdown/Graphemes.h"

#include <QStringList>

#include <algorithm>

namespace HostCanon {
namespace {

qsizetype indexOfAny(const QStringList &clusters, const QStringList &wanted)
{
    for (qsizetype i = 0; i < clusters.size(); ++i) {
        if (wanted.contains(clusters.at(i)))
            return i;
    }
    return -1;
}

bool allowed(const QString &cluster)
{
    // A letter with a combining mark is one cluster of several UTF-16 units, so it is refused
    // here.
    if (cluster.size() != 1)
        return false;
    const QChar c = cluster.front();
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

} // namespace

QString canonical(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw Invalid();

    // As user-perceived characters, so that a delimiter carrying a combining
    // mark is not taken for the bare delimiter.
    QStringList chars = Graphemes::split(trimmed);
    const auto joined = [&chars] { return chars.join(QString()); };

    // Everything after the first "://".
    for (qsizetype i = 0; i + 2 < chars.size(); ++i) {
        if (chars.at(i) == u":" && chars.at(i + 1) == u"/" && chars.at(i + 2) == u"/") {
            chars = chars.mid(i + 3);
            break;
        }
    }

    // Cut before looking for "@": otherwise "shop.example/@x" would yield "x".
    const qsizetype cut = indexOfAny(chars, {QStringLiteral("/"), QStringLiteral("?"), QStringLiteral("#")});
    if (cut >= 0)
        chars = chars.mid(0, cut);

    const qsizetype at = chars.lastIndexOf(QStringLiteral("@"));
    if (at >= 0)
        chars = chars.mid(at + 1);

    // Lower-casing may change lengths and clusters, so split once more.
    chars = Graphemes::split(joined().toLower());

    if (!chars.isEmpty() && chars.back() == u".")
        chars.removeLast();

    // Must come before the port cut, which would turn "x:[1" into an acceptable "x".
    if (joined().contains(u'['))
        throw Invalid();

    // The port's text is dropped unchecked. Only the last colon counts, so "a:b:80" leaves "a:b",
    // which the final check refuses.
    const qsizetype colon = chars.lastIndexOf(QStringLiteral(":"));
    if (colon >= 0)
        chars = chars.mid(0, colon);

    if (chars.size() >= 4 && chars.at(0) == u"w" && chars.at(1) == u"w" && chars.at(2) == u"w"
        && chars.at(3) == u".")
        chars = chars.mid(4);

    if (chars.isEmpty() || !std::all_of(chars.cbegin(), chars.cend(), allowed))
        throw Invalid();
    return joined();
}

std::optional<QString> canonicalOrNone(const QString &text)
{
    try {
        return canonical(text);
    } catch (const Invalid &) {
        return std::nullopt;
    }
}

} // namespace HostCanon
