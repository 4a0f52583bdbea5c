// A model with two paired shops over the real transport, the real key store
// and two local HTTPS test shops. Needs a Secret Service: the test skips
// without one, unless TESSARO_REQUIRE_KEYRING=1 asks for it
// (scripts/test-session.sh provides a private keyring).
#include "ModelFixtures.h"
#include "TestShop.h"

#include "api/SecretServiceKeyStore.h"
#include "api/StaffError.h"
#include "model/AppModel.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixtures;

// Each key made here lands in the real keyring. The separate service name keeps them apart from
// keys under other names, and createdKeys_ remembers which ones to delete at the end.
class EndToEndTest : public QObject {
    Q_OBJECT

    const QString service_ = QStringLiteral("eu.corvala.tessaro.test-endtoend.devicekey");
    // Members are initialised in the order they are declared, so service_ has to stay above this
    // line.
    std::shared_ptr<SecretServiceKeyStore> keys_ = std::make_shared<SecretServiceKeyStore>(service_);
    QStringList createdKeys_;

    // Notes the key id before the record is built, so the key is cleaned up whatever the test does
    // next.
    PairedShop pair(TestShop &shop, const QString &deviceId)
    {
        const CreatedKey key = run(keys_->createKey());
        createdKeys_.append(key.keyId);
        return shop.pairedShop(key, deviceId);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The same problem is a failure when the variable is 1 and a skip otherwise, so a run that
        // counts on a keyring cannot pass by skipping.
        const bool required = qEnvironmentVariable("TESSARO_REQUIRE_KEYRING") == QLatin1String("1");
        QString problem;
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            problem = QStringLiteral("no session bus");
        } else {
            try {
                // A session bus alone does not prove that keys can be stored, so one is created
                // and deleted again. An exception from either call becomes the reason shown below.
                const CreatedKey probe = run(keys_->createKey(), std::chrono::seconds(60));
                run(keys_->deleteKey(probe.keyId));
            } catch (const std::exception &error) {
                problem = QString::fromUtf8(error.what());
            }
        }
        if (!problem.isEmpty()) {
            if (required)
                QFAIL(qPrintable(QStringLiteral("no usable Secret Service: ") + problem));
            QSKIP(qPrintable(QStringLiteral("no usable Secret Service (") + problem
                             + QStringLiteral("); run inside scripts/test-session.sh")));
        }
    }

    void cleanupTestCase()
    {
        // as_const keeps the loop from detaching the list, which would copy it.
        for (const QString &keyId : std::as_const(createdKeys_))
            run(keys_->deleteKey(keyId));
    }

    void backgroundPollHandsNewRequestsToTheShell()
    {
        TestShop first;
        TestShop second(ShopProduct::vendrix);
        QTemporaryDir dir;
        auto repo = std::make_shared<JsonShopRepository>(dir.filePath(QStringLiteral("shops.json")));
        const PairedShop a = pair(first, QStringLiteral("dev-first"));
        const PairedShop b = pair(second, QStringLiteral("dev-second"));
        repo->save(a);
        repo->save(b);

        // The model reads its time through the lambda, which holds a reference to this variable.
        // It must therefore be declared before the model, and a later change is seen at once.
        double now = 1'000'000.0;
        AppModel model(TestShop::trustingTransport(), repo, keys_,
                       std::make_shared<JsonSettingsStore>(dir.filePath(QStringLiteral("settings.json"))),
                       [&now] { return now; });
        QCOMPARE(model.sessions().size(), 2);
        QCOMPARE(model.settings().activeDeviceId, a.deviceId);

        QList<std::pair<QString, Notice>> notices;
        model.setOnNotices([&](ShopSession *session, const QList<Notice> &list) {
            for (const Notice &notice : list)
                notices.append({session->shop().deviceId, notice});
        });
        model.setIsMainVisible([] { return false; });
        model.applyBackgroundInterval();

        // The first poll only records what is there.
        model.startBackgroundPolling();
        QTRY_VERIFY_WITH_TIMEOUT(model.session(a.deviceId)->inbox() && model.session(b.deviceId)->inbox(), 15000);
        // Both inboxes can be filled before the poll has finished, so its end is awaited
        // separately before the next one starts.
        QTRY_VERIFY(!model.isPolling());
        QVERIFY(notices.isEmpty());
        QCOMPARE(model.waitingCount(), 2); // one request in each shop
        QCOMPARE(first.received().last().op, QStringLiteral("inbox"));
        QCOMPARE(second.received().last().op, QStringLiteral("inbox"));

        // A new request in the second shop reaches the callback on the next poll.
        const QJsonObject newRequest{{"id", 103},
                                     {"since", "2024-05-06 10:09:00"},
                                     {"preview", "Czy macie rozmiar M?"},
                                     {"contact", "Ola"},
                                     {"waiting", true},
                                     {"status", "human"}};
        QJsonObject inbox{{"ok", true}, {"me", second.me}};
        QJsonArray requests{newRequest};
        inbox.insert("requests", requests);
        inbox.insert("active", QJsonArray{});
        // Replaces a single inbox answer of the second shop. The first shop repeats its usual one,
        // so the notice can only come from b.
        second.answerOnce(QStringLiteral("inbox"), TestShop::Answer::json(inbox));
        now += 5;
        model.startBackgroundPolling();
        QTRY_VERIFY_WITH_TIMEOUT(!notices.isEmpty(), 15000);
        QTRY_VERIFY(!model.isPolling());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].first, b.deviceId);
        // The notice takes its name from the contact and its text from the preview of the new
        // request.
        QCOMPARE(notices[0].second, (Notice{NoticeKind::newRequest, 103, QStringLiteral("Ola"),
                                            QStringLiteral("Czy macie rozmiar M?")}));
        QCOMPARE(model.waitingCount(), 2); // 101 gone from the second shop, 103 came
        // notices is declared after the model and destroyed before it, while the callback holds a
        // reference to it. Stopping the timer keeps it from starting another poll in between.
        model.stopBackgroundTimer();
    }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_endtoend.moc"
