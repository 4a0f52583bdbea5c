// The shop's time stamps and the texts made of them, in zones with and
// without daylight saving: a stamp that reads gives a time whose own stamp
// reads back to it (the same text unless the zone skips that wall time), and
// the age and day texts follow from whether it reads.
//
// Input: a zone selector, a form selector and an offset for "now", then either
// six fields of a stamp or the stamp's text.
#include "FuzzInput.h"

#include "model/Loc.h"
#include "ui/kit/TimeText.h"

namespace {

const char *const zones[] = {"UTC", "Europe/Warsaw", "America/Sao_Paulo", "Pacific/Apia",
                             "Australia/Lord_Howe", "America/St_Johns"};

const QString stampPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Loc::setCurrent(QStringLiteral("pl"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QTimeZone zone(zones[in.pick(std::size(zones))]);
    TimeText::setZoneForTesting(zone.isValid() ? zone : QTimeZone::utc());
    const bool fields = in.byte() & 1;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000 + qint64(in.int32()), QTimeZone::utc());

    QString stamp;
    if (fields) {
        const int year = in.byte() * 20;
        stamp = QStringLiteral("%1-%2-%3 %4:%5:%6")
                    .arg(year + in.pick(20), 4, 10, QLatin1Char('0'))
                    .arg(in.pick(14), 2, 10, QLatin1Char('0'))
                    .arg(in.pick(33), 2, 10, QLatin1Char('0'))
                    .arg(in.pick(26), 2, 10, QLatin1Char('0'))
                    .arg(in.pick(61), 2, 10, QLatin1Char('0'))
                    .arg(in.pick(61), 2, 10, QLatin1Char('0'));
    } else {
        stamp = QString::fromUtf8(in.rest());
    }

    const std::optional<QDateTime> date = TimeText::parse(stamp);
    FUZZ_CHECK(TimeText::relative(stamp, now).isEmpty() == !date);
    if (!date)
        return 0;
    FUZZ_CHECK(date->isValid());
    const QString written = TimeText::format(*date, stampPattern);
    FUZZ_CHECK(TimeText::parse(written) == date);
    if (written != stamp) {
        // Only a wall time the zone skips may read as another one, later.
        const QDateTime wall = QDateTime::fromString(stamp, stampPattern);
        FUZZ_CHECK(wall.isValid());
        FUZZ_CHECK(!QDateTime(wall.date(), wall.time(), TimeText::zone()).isValid());
        FUZZ_CHECK(written > stamp);
    }
    FUZZ_CHECK(!TimeText::dayLabel(*date, now).isEmpty());
    FUZZ_CHECK(TimeText::format(*date, QStringLiteral("HH:mm")) == written.mid(11, 5));
    return 0;
}
