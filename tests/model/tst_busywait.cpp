/*
 * Checks BusyWait::whileBusy by counting how often it calls its predicate. It looks before it
 * sleeps, and gives true once the work has ended or false when the allowed sleeps run out.
 */
#include "ModelFixtures.h"

#include "model/BusyWait.h"

#include <QTest>
#include <QTimer>

using namespace ModelFixtures;
using namespace std::chrono_literals;

class BusyWaitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void notBusyReturnsWithoutSleeping()
    {
        int looks = 0;
        QCoro::Task<bool> wait = BusyWait::whileBusy([&] {
            ++looks;
            return false;
        });
        QVERIFY(wait.isReady()); // no timer was involved
        QVERIFY(run(std::move(wait)));
        QCOMPARE(looks, 1);
    }

    void endsWhenTheWorkEnds()
    {
        bool busy = true;
        // The timer fires only while run turns the event loop, so one look sees busy work and a
        // later one sees it done.
        QTimer::singleShot(20ms, [&] { busy = false; });
        int looks = 0;
        QVERIFY(run(BusyWait::whileBusy([&] {
            ++looks;
            return busy;
        }, 1ms, 10000)));
        QVERIFY(!busy);
        QVERIFY(looks >= 2);
    }

    void givesUpAfterTheLastSleep()
    {
        int looks = 0;
        QVERIFY(!run(BusyWait::whileBusy([&] {
            ++looks;
            return true;
        }, 1ms, 5)));
        QCOMPARE(looks, 6); // the first look, then one after each of the five sleeps
    }
};

QTEST_GUILESS_MAIN(BusyWaitTest)
#include "tst_busywait.moc"
