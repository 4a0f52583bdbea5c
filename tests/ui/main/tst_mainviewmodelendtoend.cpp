// The main view model over a real model with two paired shops: the real
// transport, the real key store and two local HTTPS test shops, on the real
// clock. Needs a Secret Service: skips without one, unless
// TESSARO_REQUIRE_KEYRING=1 asks for it (scripts/test-session.sh provides a
// private keyring).
#include "ModelFixtures.h"
#include "TestShop.h"

#include "api/SecretServiceKeyStore.h"
#include "model/AppModel.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"
#include "model/Loc.h"
#include "ui/kit/controls/DarkAlert.h"
#include "ui/main/MainViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixtures;

// Walks one MainViewModel through a whole session: bind to the first shop, list, select, take
// over, reply, then switch to the second shop. initTestCase first proves that the key store can
// really create and delete a key, and installs an alert presenter that says yes. The scenario then
// pairs both shops with keys from that same store and hands the store to the model. Its steps
// build on each other: the reply needs the thread taken and reloaded as the user's own, and the
// switch needs a selection and a draft to clear. cleanupTestCase removes the keys.
class MainViewModelEndToEndTest : public QObject {
    Q_OBJECT

    const QString service_ = QStringLiteral("eu.corvala.tessaro.test-mainviewmodel.devicekey");
    std::shared_ptr<SecretServiceKeyStore> keys_ = std::make_shared<SecretServiceKeyStore>(service_);
    // These keys live in the real key store and outlast the process. A failed check leaves the
    // test function early, so deletion is left to cleanupTestCase, which works from this list.
    QStringList createdKeys_;

    PairedShop pair(TestShop &shop, const QString &deviceId)
    {
        const CreatedKey key = run(keys_->createKey());
        // Recorded before anything else uses the key, so a failure further on cannot leave it
        // behind.
        createdKeys_.append(key.keyId);
        return shop.pairedShop(key, deviceId);
    }

    static ConversationItem rowOf(const QList<ConversationItem> &items, qint64 id)
    {
        for (const ConversationItem &item : items) {
            if (item.kind == ConversationItem::Kind::row && item.threadId == id)
                return item;
        }
        // A missing thread gives a default item, so a comparison of its title or chip fails
        // plainly instead of the test crashing.
        return {};
    }

    static QList<QString> opsOf(const TestShop &shop)
    {
        QList<QString> ops;
        for (const TestShop::Received &received : shop.received())
            ops.append(received.op);
        return ops;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Only the exact value 1 turns a missing service into a failure; any other value, or none,
        // leaves it a skip.
        const bool required = qEnvironmentVariable("TESSARO_REQUIRE_KEYRING") == QLatin1String("1");
        QString problem;
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            problem = QStringLiteral("no session bus");
        } else {
            try {
                // A full create and delete, because a service that merely answers may still refuse
                // to store. The probe is deleted here and so never enters createdKeys_.
                const CreatedKey probe = run(keys_->createKey(), std::chrono::seconds(60));
                run(keys_->deleteKey(probe.keyId));
            } catch (const std::exception &error) {
                problem = QString::fromUtf8(error.what());
            }
        }
        if (!problem.isEmpty()) {
            // QFAIL returns from the function, so the skip below is reached only when the keyring
            // is optional.
            if (required)
                QFAIL(qPrintable(QStringLiteral("no usable Secret Service: ") + problem));
            QSKIP(qPrintable(QStringLiteral("no usable Secret Service (") + problem
                             + QStringLiteral("); run inside scripts/test-session.sh")));
        }
        // The take-over asks for confirmation. This presenter accepts at once without showing a
        // widget, which matters because the test runs without a GUI application.
        DarkAlert::presenter = [](QWidget *, const QString &, const QString &, const QString &, const QString &) {
            return DarkAlert::answered(true);
        };
    }

    void cleanupTestCase()
    {
        for (const QString &keyId : std::as_const(createdKeys_))
            run(keys_->deleteKey(keyId));
    }

    void bindListSelectTakeReplyAndSwitchShop()
    {
        TestShop first;
        TestShop second(ShopProduct::vendrix);
        second.host = QStringLiteral("localhost");
        QTemporaryDir dir;
        auto repo = std::make_shared<JsonShopRepository>(dir.filePath(QStringLiteral("shops.json")));
        const PairedShop a = pair(first, QStringLiteral("dev-first"));
        const PairedShop b = pair(second, QStringLiteral("dev-second"));
        // save() gives back something that is false on success. The shop saved first is the one
        // the view model is expected to bind to.
        QVERIFY(!repo->save(a));
        QVERIFY(!repo->save(b));
        AppModel model(TestShop::trustingTransport(), repo, keys_,
                       std::make_shared<JsonSettingsStore>(dir.filePath(QStringLiteral("settings.json"))));
        // Declared after the model it points to, so it is destroyed before it.
        MainViewModel vm(&model);
        QCOMPARE(vm.boundDeviceId(), std::optional<QString>(a.deviceId));
        QCOMPARE(vm.shopLabel(), QStringLiteral("127.0.0.1  \u00B7  Corvala AI"));

        // Shown: the first shop's inbox arrives and becomes the list.
        vm.setVisible(true);
        // Real network and real clock, so the state is polled for up to 15 seconds. Being online
        // is not enough: the refresh must have ended too before the list is read.
        QTRY_VERIFY_WITH_TIMEOUT(vm.online() && !vm.refreshing(), 15000);
        QVERIFY(vm.updatedAt());
        const QList<ConversationItem> items = vm.buildItems();
        QCOMPARE(items.size(), 4);
        QCOMPARE(rowOf(items, 101).title, QStringLiteral("jan@example.com"));
        QCOMPARE(rowOf(items, 101).chip, Loc::t(QStringLiteral("chip.waiting")));
        QCOMPARE(rowOf(items, 102).chip, Loc::t(QStringLiteral("chip.yours")));
        // Of the two rows checked, only 101 waits; 102 is the user's own and does not count.
        QCOMPARE(vm.waitingTotal(), 1);

        // Select the request: its transcript, the customer's name, a colleague's bar.
        run(vm.select(rowOf(items, 101)));
        QVERIFY(vm.thread());
        QCOMPARE(vm.thread()->messages->size(), 3);
        // The list row was titled with the e-mail address; with the thread loaded, the title is
        // the customer's name.
        QCOMPARE(vm.threadTitle(), QStringLiteral("Jan Kowalski"));
        QVERIFY(vm.hasCustomerData());
        QCOMPARE(vm.bottom().button, Loc::t(QStringLiteral("action.take_from"), Loc::t(QStringLiteral("who.colleague"))));

        // Take it (asked, then forced); from then on the shop says it is ours.
        const int focus = vm.focusToken();
        // Emptied so that the first request received from here on is the take itself, whatever
        // follows it.
        first.clearReceived();
        run(vm.performBottomAction());
        QCOMPARE(opsOf(first).first(), QStringLiteral("take"));
        QCOMPARE(QJsonDocument::fromJson(first.received().first().body).object().value(QStringLiteral("force")), true);
        QCOMPARE(vm.focusToken(), focus + 1);
        QVERIFY(!vm.actionBusy());

        // From now on the shop names its own user as handler and says the thread is mine, which is
        // what turns the bottom bar into a composer after the forced reload.
        QJsonObject mine{{"ok", true},      {"id", 101},   {"status", "human"}, {"handler", first.me},
                         {"mine", true},    {"preview", "Poproszę człowieka"},
                         {"messages", QJsonArray{QJsonObject{{"id", 1}, {"role", "user"}, {"text", "Dzień dobry"},
                                                             {"date", "2024-05-06 10:00:00"}, {"author", "Jan"}}}}};
        first.answerAlways(QStringLiteral("open"), TestShop::Answer::json(mine));
        run(vm.loadThread(101, true));
        QCOMPARE(vm.bottom(), Bottom::composer());

        // Reply.
        vm.setComposerText(QStringLiteral("  Paczka wyszła wczoraj.\n"));
        QVERIFY(vm.canSend());
        first.clearReceived();
        run(vm.send());
        QVERIFY(!vm.pendingText());
        QVERIFY(vm.composerText().isEmpty());
        QVERIFY(!vm.hasError());
        // Only the first two are compared: an inbox refresh follows the reload and may or may not
        // have arrived by now.
        QCOMPARE(opsOf(first).mid(0, 2), (QList<QString>{QStringLiteral("reply"), QStringLiteral("open")}));
        const QJsonObject reply = QJsonDocument::fromJson(first.received().first().body).object();
        QCOMPARE(reply.value(QStringLiteral("text")).toString(), QStringLiteral("Paczka wyszła wczoraj."));
        QCOMPARE(reply.value(QStringLiteral("id")).toInteger(), 101);

        // Switch shop: everything of the first is cleared, the second is shown.
        QTRY_VERIFY(!vm.busyInbox()); // the inbox refresh the reply started
        // Safe to empty only after the wait above. A late inbox request would otherwise land in
        // the list that must still be empty at the end, as proof that the first shop is left
        // alone.
        first.clearReceived();
        // Gives the switch something to clear, so the empty field checked below means something.
        vm.setComposerText(QStringLiteral("draft"));
        model.setActiveShop(b.deviceId);
        QTRY_COMPARE(vm.boundDeviceId(), std::optional<QString>(b.deviceId));
        QVERIFY(!vm.selectedId());
        QVERIFY(!vm.thread());
        QVERIFY(vm.composerText().isEmpty());
        QCOMPARE(vm.shopLabel(), QStringLiteral("localhost  \u00B7  Vendrix"));
        QTRY_VERIFY_WITH_TIMEOUT(vm.online() && !vm.refreshing(), 15000);
        QCOMPARE(opsOf(second).last(), QStringLiteral("inbox"));
        QCOMPARE(vm.buildItems().size(), 4);
        QVERIFY(first.received().isEmpty());
        // Ends the visible state while the model and both shops still exist.
        vm.setVisible(false);
    }
};

QTEST_GUILESS_MAIN(MainViewModelEndToEndTest)
#include "tst_mainviewmodelendtoend.moc"
