#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// The relative age texts of the conversation list ("now", "5 min", "09:30",
// "yesterday", "7.03"), remembered per time stamp for exactly as long as the
// text stays the same: until the next whole minute of the stamp's age within
// the first hour, until the next midnight after that. The list is rebuilt
// on every redraw, and reading the shop's stamps and their days is the
// costly part of it.
//
// Each text is the one TimeText::relative gives; a change of the interface
// language or of the time zone, or a clock that went back, forgets them all.
class RelativeTimes {
public:
    // Prepares a build at `now` (the same `now` for every row of one list).
    void begin(const QDateTime &now);
    // TimeText::relative(stamp, now) for the `now` given to begin().
    QString text(const QString &stamp);

    int size() const { return int(entries_.size()); }

private:
    struct Entry {
        QString text;
        qint64 from = 0;  // ms since the epoch: the text holds from here...
        qint64 until = 0; // ...up to here (excluded)
    };

    QHash<QString, Entry> entries_;
    QDateTime now_;
    qint64 nowMs_ = 0;
    qint64 nextMidnightMs_ = 0;
    QString language_;
    QByteArray zone_;
};
