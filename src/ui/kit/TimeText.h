#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The shop's time stamps and the clock, age and day texts made from them.
//
// The shop sends local wall-clock stamps "yyyy-MM-dd HH:mm:ss" without a zone;
// they are read, and days are counted, in one time zone: the system's zone
// when TimeText is first used. A later change of the system's zone is not
// followed. Main thread only.
namespace TimeText {

// The instant of a stamp of exactly the form "yyyy-MM-dd HH:mm:ss" (ASCII
// digits, a space between date and time) in zone(); absent for any other form
// or an impossible date. A wall time that the zone skips (the hour lost when
// clocks go forward) reads as the same time shifted forward by the gap.
std::optional<QDateTime> parse(const QString &stamp);

// `date` in zone(), written with a Qt date-time pattern in the C locale:
// "HH:mm" for message times, "HH:mm:ss" for update times, "d.MM" for dates.
QString format(const QDateTime &date, const QString &pattern);

// A short age of a stamp at `now`: empty when the stamp cannot be read; the
// "time.now" text below 60 s (and for stamps in the future); "time.minutes"
// with the whole minutes below an hour; then the clock time "HH:mm" on the
// same calendar day, "time.yesterday" on the day before, else "d.MM".
QString relative(const QString &stamp, const QDateTime &now);

// The text of a transcript's day separator: "tr.today", "tr.yesterday", else
// "d MMMM yyyy" with the month named in the interface language (Loc::locale()).
QString dayLabel(const QDateTime &date, const QDateTime &now);

// The zone that stamps are read in and days are counted in.
QTimeZone zone();

// Test seam: reads stamps and counts days in `zone` from now on.
void setZoneForTesting(const QTimeZone &zone);

} // namespace TimeText
