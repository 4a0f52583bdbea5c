// The system's sleep of the main view model: it ends on time, and when the
// application quits with sleeps still pending they end there and then, so no
// coroutine outlives the event loop (the sanitizer build would report its
// frame as leaked).
#include "ui/main/MainTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> sleepThenMark(MainTiming::Sleep sleep, std::chrono::milliseconds span, bool *ended)
{
    co_await sleep(span);
    *ended = true;
}

} // namespace

class MainTimingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sleepEndsAfterItsSpan()
    {
        const MainTiming timing = MainTiming::system();
        bool ended = false;
        QElapsedTimer clock;
        clock.start();
        QCoro::Task<> task = sleepThenMark(timing.sleep, 50ms, &ended);
        QVERIFY(!ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 5000);
        QVERIFY(clock.elapsed() >= 45);
    }

    // Last: the application has quit once it has run.
    void pendingSleepsEndWhenTheApplicationQuits()
    {
        const MainTiming timing = MainTiming::system();
        bool first = false;
        bool second = false;
        // Left running, as the view model's banner dismissal is.
        { QCoro::Task<> task = sleepThenMark(timing.sleep, 1h, &first); }
        { QCoro::Task<> task = sleepThenMark(timing.sleep, 2h, &second); }
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        QVERIFY(first);
        QVERIFY(second);

        // Nothing fires timers any more: a later sleep does not wait.
        bool later = false;
        { QCoro::Task<> task = sleepThenMark(timing.sleep, 1h, &later); }
        QVERIFY(later);
    }
};

QTEST_GUILESS_MAIN(MainTimingTest)
#include "tst_maintiming.moc"
