#include "ui/main/RelativeTimes.h"

#include "model/Loc.h"
#include "ui/kit/TimeText.h"

#include <limits>

namespace {

constexpr qint64 minuteMs = 60 * 1000;
constexpr qint64 hourMs = 60 * minuteMs;
// More stamps than any list holds: past this the memory starts afresh.
constexpr qsizetype maxEntries = 4096;

} // namespace

void RelativeTimes::begin(const QDateTime &now)
{
    const QString language = Loc::current();
    const QByteArray zone = TimeText::zone().id();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (language != language_ || zone != zone_ || nowMs < nowMs_ || entries_.size() > maxEntries) {
        entries_.clear();
        language_ = language;
        zone_ = zone;
    }
    now_ = now;
    nowMs_ = nowMs;
    const QDate today = now.toTimeZone(TimeText::zone()).date();
    nextMidnightMs_ = QDateTime(today.addDays(1), QTime(0, 0), TimeText::zone()).toMSecsSinceEpoch();
    if (nextMidnightMs_ <= nowMs_) // a zone without that midnight: look again in an hour
        nextMidnightMs_ = nowMs_ + hourMs;
}

QString RelativeTimes::text(const QString &stamp)
{
    const auto found = entries_.constFind(stamp);
    if (found != entries_.constEnd() && found->from <= nowMs_ && nowMs_ < found->until)
        return found->text;

    Entry entry;
    entry.text = TimeText::relative(stamp, now_);
    entry.from = nowMs_;
    const std::optional<QDateTime> date = TimeText::parse(stamp);
    if (!date) {
        entry.until = std::numeric_limits<qint64>::max();
    } else {
        const qint64 dateMs = date->toMSecsSinceEpoch();
        const qint64 age = nowMs_ - dateMs;
        if (age < minuteMs)
            entry.until = dateMs + minuteMs; // "now", also for stamps ahead of the clock
        else if (age < hourMs)
            entry.until = dateMs + (age / minuteMs + 1) * minuteMs; // the next whole minute
        else
            entry.until = nextMidnightMs_; // a clock time, "yesterday" or a date: until the day changes
    }
    entries_.insert(stamp, entry);
    return entry.text;
}
