/*
 * Converts the shop's stamps to instants and instants to display texts. All conversions share the
 * one zone held by currentZone(), so parsing, clock times and day borders agree with each other.
 * relative() parses its stamp first, then picks a text by age and after that by calendar day.
 */
#include "ui/kit/TimeText.h"

#include "model/Loc.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Returns a reference to the static so that setZoneForTesting() can overwrite it; the system zone
// is read on the first call only.
QTimeZone &currentZone()
{
    // A system without a readable zone database counts in UTC rather than
    // failing every stamp.
    static QTimeZone zone = [] {
        const QTimeZone system = QTimeZone::systemTimeZone();
        return system.isValid() ? system : QTimeZone::utc();
    }();
    return zone;
}

QDate dayOf(const QDateTime &date)
{
    return date.toTimeZone(TimeText::zone()).date();
}

} // namespace

QTimeZone TimeText::zone()
{
    return currentZone();
}

void TimeText::setZoneForTesting(const QTimeZone &zone)
{
    currentZone() = zone;
}

std::optional<QDateTime> TimeText::parse(const QString &stamp)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = form.match(stamp);
    if (!match.hasMatch())
        return std::nullopt;
    const auto part = [&match](int i) { return match.capturedView(i).toInt(); };
    const QDate date(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    // The pattern checks only digits and separators; this rejects values such as month 13, 30
    // February or hour 24.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    const QTimeZone zone = TimeText::zone();
    QDateTime result(date, time, zone);
    if (result.isValid())
        return result;

    // The zone skips this wall time. Read it with the offset in force before
    // the jump, which lands the same distance past the gap.
    const QDateTime wall(date, time, QTimeZone::utc());
    // Example: clocks jump from 02:00 (UTC+1) to 03:00 (UTC+2) and the stamp says 02:30. The
    // offset a day earlier is 3600 s, giving 01:30 UTC, which the zone shows as 03:30.
    const int offsetBefore = zone.offsetFromUtc(wall.addDays(-1));
    result = QDateTime::fromSecsSinceEpoch(wall.toSecsSinceEpoch() - offsetBefore, zone);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QString TimeText::format(const QDateTime &date, const QString &pattern)
{
    return QLocale::c().toString(date.toTimeZone(zone()), pattern);
}

QString TimeText::relative(const QString &stamp, const QDateTime &now)
{
    const std::optional<QDateTime> date = parse(stamp);
    if (!date)
        return {};
    const double age = double(date->msecsTo(now)) / 1000.0;
    // A stamp later than `now` gives a negative age and so ends here too.
    if (age < 60)
        return Loc::t(QStringLiteral("time.now"));
    // Tested before the day, so 23:50 seen at 00:10 reads as 20 minutes, not as yesterday. The
    // cast cuts off fractions: 3599 s gives 59.
    if (age < 3600)
        return Loc::t(QStringLiteral("time.minutes"), int(age / 60));

    const QDate day = dayOf(*date);
    const QDate today = dayOf(now);
    if (day == today)
        return format(*date, QStringLiteral("HH:mm"));
    // Compares calendar dates, not 24-hour spans: 00:05 yesterday still counts at 23:00 today.
    if (day == today.addDays(-1))
        return Loc::t(QStringLiteral("time.yesterday"));
    return format(*date, QStringLiteral("d.MM"));
}

QString TimeText::dayLabel(const QDateTime &date, const QDateTime &now)
{
    const QDate day = dayOf(date);
    const QDate today = dayOf(now);
    if (day == today)
        return Loc::t(QStringLiteral("tr.today"));
    if (day == today.addDays(-1))
        return Loc::t(QStringLiteral("tr.yesterday"));
    return Loc::locale().toString(day, QStringLiteral("d MMMM yyyy"));
}
