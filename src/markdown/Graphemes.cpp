/*
 * Counts, cuts and splits text by running the header's forEach with a small visitor for each job.
 */
#include "markdown/Graphemes.h"

qsizetype Graphemes::count(QStringView text)
{
    qsizetype n = 0;
    forEach(text, [&n](qsizetype, qsizetype) {
        ++n;
        return true;
    });
    return n;
}

QString Graphemes::first(const QString &text, qsizetype n)
{
    qsizetype taken = 0;
    qsizetype length = 0;
    if (n > 0) {
        forEach(text, [&](qsizetype start, qsizetype size) {
            length = start + size;
            // Ends the walk at the nth cluster, so the rest of a long text is not visited.
            return ++taken < n;
        });
    }
    return length == text.size() ? text : text.first(length);
}

QStringList Graphemes::split(const QString &text)
{
    QStringList clusters;
    forEach(text, [&](qsizetype start, qsizetype size) {
        clusters.append(text.mid(start, size));
        return true;
    });
    return clusters;
}
