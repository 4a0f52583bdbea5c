#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Walks over user-perceived characters (extended grapheme clusters), so that
// counting, cutting and comparing never split a surrogate pair, a letter from
// its combining marks or an emoji sequence.
namespace Graphemes {

// How many user-perceived characters `text` holds.
qsizetype count(QStringView text);

// The first `n` user-perceived characters (all of them when there are fewer).
QString first(const QString &text, qsizetype n);

// Every user-perceived character as its own string, in order.
QStringList split(const QString &text);

// Calls `visit(start, length)` for each cluster in order; stops early when it
// returns false.
template <typename Visit>
void forEach(QStringView text, Visit visit);

} // namespace Graphemes

#include <QTextBoundaryFinder>

template <typename Visit>
void Graphemes::forEach(QStringView text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    while (true) {
        const qsizetype end = finder.toNextBoundary();
        if (end < 0 || end <= start)
            return;
        if (!visit(start, end - start))
            return;
        start = end;
    }
}
