/*
 * Drives AppModel through its public calls and checks the sessions, settings, signals and files
 * that result. A test builds its own ModelRig, writes shops and settings before makeModel where
 * the start matters, and then sets the fake transport's answers by operation name. Asynchronous
 * calls are waited for with run, while signal spies and callbacks record what the model publishes.
 * Loc and Appearance are reached through static calls and outlive a single model, so they are
 * reset before each test.
 */
#include "ChildRun.h"
#include "FakeTransport.h"
#include "ModelFixtures.h"
#include "ModelRig.h"

#include "model/AppModel.h"
#include "model/Appearance.h"
#include "model/Loc.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace ModelFixtures;

namespace {

// Loads through a new store, so the answer comes from the file and not from what the model holds
// in memory.
std::optional<QString> storedActiveDeviceId(const ModelRig &rig)
{
    return JsonSettingsStore(rig.settingsPath()).load().activeDeviceId;
}

// A file that cannot be opened reads as empty, so comparing it with the expected bytes fails as a
// plain mismatch.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The version is inserted last and so replaces any settingsVersion among the members.
QByteArray settingsJson(const QJsonObject &members)
{
    QJsonObject object = members;
    object.insert(QStringLiteral("settingsVersion"), 3);
    return QJsonDocument(object).toJson();
}

} // namespace

class AppModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so a language or day mode
    // set by one test cannot decide the result of the next.
    void init()
    {
        Loc::setCurrent(QStringLiteral("en"));
        Appearance::setDay(false);
    }

    void constructionWithoutFiles()
    {
        ModelRig rig;
        Loc::setCurrent(QStringLiteral("ru")); // must be replaced by the system's choice
        auto model = rig.makeModel();
        QVERIFY(model->shops().isEmpty());
        QVERIFY(model->sessions().isEmpty());
        QCOMPARE(model->settings(), AppSettings{});
        QCOMPARE(Loc::current(), Loc::resolveSystem());
        QCOMPARE(model->waitingCount(), 0);
        QCOMPARE(model->activeSession(), nullptr);
        // Construction alone creates no timer. A test that needs one calls applyBackgroundInterval
        // first.
        QVERIFY(!model->backgroundTimer());
        QVERIFY(!QFile::exists(rig.settingsPath()));
        QVERIFY(!QFile::exists(rig.shopsPath()));
    }

    void languageAndAppearanceAtConstruction_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("expected"); // empty: the system's language
        QTest::addColumn<QString>("locale");
        QTest::newRow("German, day") << "de" << "day" << "de" << "de_DE";
        QTest::newRow("unsupported") << "xx" << "night" << "" << "";
        // The match is case-sensitive: PL is treated like the unknown xx and falls back to the
        // system's language.
        QTest::newRow("upper case") << "PL" << "night" << "" << "";
        QTest::newRow("empty") << "" << "night" << "" << "";
    }
    void languageAndAppearanceAtConstruction()
    {
        QFETCH(QString, stored);
        QFETCH(QString, appearance);
        QFETCH(QString, expected);
        QFETCH(QString, locale);
        ModelRig rig;
        rig.writeSettings(settingsJson({{QStringLiteral("language"), stored}, {QStringLiteral("appearance"), appearance}}));
        auto model = rig.makeModel();
        // The fallback is worked out at run time, because the system's language differs between
        // machines.
        const QString code = expected.isEmpty() ? Loc::resolveSystem() : expected;
        QCOMPARE(Loc::current(), code);
        QCOMPARE(Loc::locale().name(), locale.isEmpty() ? QLocale(Loc::localeId(code)).name() : locale);
        QCOMPARE(model->settings().language, stored); // the setting itself is kept
        QCOMPARE(Appearance::isDay(), appearance == u"day");
    }

    void staleActiveShopIsReplacedAndSaved()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        const PairedShop b = rig.addShop(QStringLiteral("b.test"));
        // No paired shop has the id "gone", so construction takes the first shop, a, and writes
        // that choice back to the file.
        rig.writeSettings(settingsJson({{QStringLiteral("activeDeviceId"), QStringLiteral("gone")},
                                        {QStringLiteral("notifySound"), false}}));
        auto model = rig.makeModel();
        QCOMPARE(model->sessions().size(), 2);
        QCOMPARE(model->settings().activeDeviceId, a.deviceId);
        QCOMPARE(model->activeSession(), model->session(a.deviceId));
        QCOMPARE(model->activeSession()->shop(), a);
        QCOMPARE(storedActiveDeviceId(rig), a.deviceId);
        QVERIFY(!JsonSettingsStore(rig.settingsPath()).load().notifySound); // the rest is kept
        Q_UNUSED(b);
    }

    void validActiveShopIsKeptAndNothingWritten()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        const PairedShop b = rig.addShop(QStringLiteral("b.test"));
        // The file is later compared byte for byte, so even a rewrite with equal values but
        // another layout would show.
        const QByteArray stored = settingsJson({{QStringLiteral("activeDeviceId"), b.deviceId}});
        rig.writeSettings(stored);
        auto model = rig.makeModel();
        QCOMPARE(model->activeSession(), model->session(b.deviceId));
        QFile file(rig.settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }

    void activeShopOfNoShopIsCleared()
    {
        ModelRig rig;
        rig.writeSettings(settingsJson({{QStringLiteral("activeDeviceId"), QStringLiteral("gone")}}));
        auto model = rig.makeModel();
        // With no shop to fall back on, the stale id is emptied rather than replaced, and the
        // empty value is saved too.
        QVERIFY(!model->settings().activeDeviceId);
        QVERIFY(QFile::exists(rig.settingsPath()));
        QVERIFY(!storedActiveDeviceId(rig));
    }

    void reloadKeepsSessionsOfShopsStillPaired()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        ShopSession *first = model->session(a.deviceId);
        QVERIFY(first);
        // Gives the session an inbox and a cached thread, so that a rebuilt session would be
        // noticed by their absence.
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1, .preview = QStringLiteral("x")}})));
        QVERIFY(run(first->refreshInbox(false)));
        rig.transport->setAnswer(QStringLiteral("open"), FakeTransport::json(threadJson(1)));
        run(first->openThread(1, false));

        // The second shop goes straight into the repository. The model learns of it only when it
        // reloads.
        const PairedShop b = rig.addShop(QStringLiteral("b.test"));
        QSignalSpy changed(model.get(), &AppModel::changed);
        QSignalSpy activeChanged(model.get(), &AppModel::activeDeviceIdChanged);
        model->reloadSessions();
        QCOMPARE(model->sessions().size(), 2);
        QCOMPARE(model->session(a.deviceId), first); // the same object, with its state
        QVERIFY(first->inbox());
        QVERIFY(first->cache().get(1));
        QVERIFY(first->inboxFetchedAt());
        QVERIFY(model->session(b.deviceId));
        QCOMPARE(model->shops(), (QList<PairedShop>{a, b}));
        QVERIFY(changed.count() >= 1);
        // Shop a is still the active one, so adding b must not signal a change.
        QCOMPARE(activeChanged.count(), 0);
        // The reload also brings the count up to date: one request in a's inbox, and nothing from
        // b, which has not fetched yet.
        QCOMPARE(model->waitingCount(), 1);

        // Dropping the active shop: forwarding cleared first, then the session goes.
        rig.repo->remove(a.deviceId);
        // A QPointer turns null when its object is destroyed, so the dropped session can be looked
        // at without a dangling pointer.
        QPointer<ShopSession> dropped = first;
        model->reloadSessions();
        QCOMPARE(model->sessions().size(), 1);
        QVERIFY(!model->session(a.deviceId));
        // The session must outlive the reload call itself, and by then it may no longer forward
        // notices.
        QVERIFY(dropped);
        QVERIFY(!dropped->forwardsNotices());
        QCOMPARE(model->settings().activeDeviceId, b.deviceId);
        QCOMPARE(activeChanged.count(), 1);
        QCOMPARE(model->waitingCount(), 0);
        QTRY_VERIFY(!dropped); // deleted once the event loop turns
    }

    // A shop paired again under the same device id (another key, other
    // fields) gets a new session on reload, which signs with the new key;
    // an unchanged record keeps its session and its kept signer.
    void reloadRebuildsASessionWhoseRecordChanged()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}})));
        QPointer<ShopSession> first = model->session(a.deviceId);
        // The first request has to be signed, which loads the key from the store once.
        QVERIFY(run(first->refreshInbox(true)));
        QCOMPARE(rig.keys->loadCalls(), 1);

        model->reloadSessions();
        QCOMPARE(model->session(a.deviceId), first.data());
        QVERIFY(run(first->refreshInbox(true)));
        QCOMPARE(rig.keys->loadCalls(), 1); // kept

        PairedShop again = a;
        // The device id stays the same while the key and label change, so the lookup by id alone
        // could not tell the two records apart.
        again.keyId = run(rig.keys->createKey()).keyId;
        again.label = QStringLiteral("Nowy");
        QCOMPARE(rig.repo->save(again), std::nullopt);
        // With the old key deleted, a session that still asked the store for it could not sign the
        // next request.
        run(rig.keys->deleteKey(a.keyId));
        model->reloadSessions();
        ShopSession *second = model->session(a.deviceId);
        QVERIFY(second);
        QVERIFY(second != first.data());
        QCOMPARE(second->shop(), again);
        // The old session may be deleted already or still wait for the event loop. Both are fine
        // as long as it forwards nothing.
        QVERIFY(!first || !first->forwardsNotices());
        QCOMPARE(model->shops(), QList<PairedShop>{again});
        QCOMPARE(model->settings().activeDeviceId, a.deviceId);

        // The new session loads the new key; the old one is gone from the store.
        QVERIFY(run(second->refreshInbox(true)));
        // One load by the old session and one by the new make 2.
        QCOMPARE(rig.keys->loadCalls(), 2);
        QTRY_VERIFY(!first);
    }

    void unreadableShopFileClearsEverything()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        QCOMPARE(model->settings().activeDeviceId, a.deviceId);
        QFile file(rig.shopsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is valid JSON, but the device id is a number. The reload then ends with no
        // shops at all instead of keeping the ones loaded earlier.
        file.write("[{\"deviceId\": 1}]");
        file.close();
        model->reloadSessions();
        QVERIFY(model->sessions().isEmpty());
        QVERIFY(!model->settings().activeDeviceId);
        QCOMPARE(model->activeSession(), nullptr);
    }

    void waitingCount()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        const PairedShop b = rig.addShop(QStringLiteral("b.test"));
        auto model = rig.makeModel();
        QSignalSpy counts(model.get(), &AppModel::waitingCountChanged);
        // The base item meets every condition for counting. Each copy below breaks exactly one of
        // them: mine, waiting or status.
        const Item human{.id = 10, .preview = QStringLiteral("p"), .mine = true, .waiting = true, .status = QStringLiteral("human")};
        Item notMine = human;
        notMine.id = 11;
        notMine.mine = false;
        Item notWaiting = human;
        notWaiting.id = 12;
        notWaiting.waiting = false;
        Item noStatus = human;
        noStatus.id = 13;
        noStatus.status.reset();
        // Scripted answers are used up in order, so shop a gets this one and shop b the next.
        rig.transport->script(QStringLiteral("inbox"),
                              FakeTransport::json(inboxJson({{.id = 1}, {.id = 2}}, {human, notMine, notWaiting, noStatus})));
        rig.transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 3}})));
        QVERIFY(run(model->session(a.deviceId)->refreshInbox(false)));
        QVERIFY(run(model->session(b.deviceId)->refreshInbox(false)));
        QCOMPARE(model->waitingCount(), 0); // sessions do not recompute it themselves
        model->updateBadge();
        // Shop a adds its two requests and, of the four active items, only the one with id 10.
        // Shop b adds one request, so 2 + 1 + 1 = 4.
        QCOMPARE(model->waitingCount(), 4);
        model->updateBadge();
        QCOMPARE(counts.count(), 1); // an equal sum publishes nothing
        QCOMPARE(counts.first().first().toInt(), 4);
    }

    void noticesReachTheCallbackWithTheirSession()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        QList<std::pair<ShopSession *, QList<Notice>>> received;
        model->setOnNotices([&](ShopSession *session, const QList<Notice> &notices) { received.append({session, notices}); });
        ShopSession *session = model->session(a.deviceId);
        // The first refresh sees an empty inbox and only sets the starting point. Request 4 is new
        // in the second one, so the callback runs once, with that single notice.
        rig.transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({})));
        rig.transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 4, .preview = QStringLiteral("Dzień dobry")}})));
        QVERIFY(run(session->refreshInbox(true)));
        QVERIFY(run(session->refreshInbox(true)));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].first, session);
        QCOMPARE(received[0].second.size(), 1);
        QCOMPARE(received[0].second[0].threadId, 4);
        // Requests are signed with the shop's own key.
        const FakeTransport::Sent sent = rig.transport->sent().last();
        // Headers are pairs of name and value, and one of them has to carry the device id as UTF-8
        // bytes.
        bool device = false;
        for (const auto &[name, value] : sent.request.headers)
            device = device || (name == "X-Kvel-Device" && value == a.deviceId.toUtf8());
        QVERIFY(device);
    }

    void disconnect_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("keyMissing");
        QTest::newRow("acknowledged") << true << false;
        QTest::newRow("unreachable") << false << false;
        // The server could be reached here, but without a key the request cannot be signed and is
        // never sent.
        QTest::newRow("no key") << true << true;
    }
    void disconnect()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, keyMissing);
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        const PairedShop b = rig.addShop(QStringLiteral("b.test"));
        auto model = rig.makeModel();
        QCOMPARE(model->settings().activeDeviceId, a.deviceId);
        rig.transport->setAnswer(QStringLiteral("revoke"), reachable ? FakeTransport::okay() : FakeTransport::unreachable());
        if (keyMissing)
            rig.keys->failNextLoad(QStringLiteral("brak klucza urządzenia"));

        // The result tells only whether the server confirmed the removal. The local clean-up
        // checked below is the same in all three rows.
        const bool confirmed = run(model->disconnect(a));
        QCOMPARE(confirmed, reachable && !keyMissing);
        QCOMPARE(rig.transport->count(QStringLiteral("revoke")), keyMissing ? 0 : 1);
        if (!keyMissing) {
            const FakeTransport::Sent revoke = rig.transport->sent(QStringLiteral("revoke")).first();
            QCOMPARE(revoke.request.method, QByteArray("POST"));
            QCOMPARE(revoke.request.body, QByteArray("{}"));
        }
        // The key, the stored record and the session go even when the revoke failed, so an
        // unreachable server cannot keep a shop on this device.
        QVERIFY(rig.keys->deletedIds().contains(a.keyId));
        QVERIFY(!rig.keys->contains(a.keyId));
        QCOMPARE(rig.repo->load(), QList<PairedShop>{b});
        QVERIFY(!model->session(a.deviceId));
        // Shop a was active, so the remaining shop takes its place, in memory and in the file.
        QCOMPARE(model->settings().activeDeviceId, b.deviceId);
        QCOMPARE(storedActiveDeviceId(rig), b.deviceId);

        // The last shop: the active shop is cleared.
        rig.transport->setAnswer(QStringLiteral("revoke"), FakeTransport::unreachable());
        // An unconfirmed disconnect still removes the last shop, after which no active id is left
        // to store.
        QVERIFY(!run(model->disconnect(b)));
        QVERIFY(model->sessions().isEmpty());
        QVERIFY(!model->settings().activeDeviceId);
        QVERIFY(!storedActiveDeviceId(rig));
        QVERIFY(rig.repo->load().isEmpty());
    }

    void settingsThatNormaliseToTheSameValueChangeNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("bubbleSeconds as it is") << "bubbleSeconds" << 10;
        // The value 7 does not survive normalising. It becomes 10 again, which is what the
        // settings already hold, so old and new compare equal.
        QTest::newRow("bubbleSeconds 7") << "bubbleSeconds" << 7;
        QTest::newRow("backgroundPollSeconds 20") << "backgroundPollSeconds" << 20;
        QTest::newRow("notifyStyle 3") << "notifyStyle" << 3;
    }
    void settingsThatNormaliseToTheSameValueChangeNothing()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        ModelRig rig;
        auto model = rig.makeModel();
        // The timer has to exist before it is read, as backgroundTimer returns null until an
        // interval has been applied.
        model->applyBackgroundInterval();
        const int remaining = model->backgroundTimer()->remainingTime();
        QSignalSpy changed(model.get(), &AppModel::changed);
        int callbacks = 0;
        model->setOnSettingsChanged([&](const AppSettings &, const AppSettings &) { ++callbacks; });
        model->updateSettings([&](AppSettings &s) {
            // Each row touches one field and leaves the others at their present values, so a
            // signal could come only from that field.
            if (field == u"bubbleSeconds") s.bubbleSeconds = value;
            if (field == u"backgroundPollSeconds") s.backgroundPollSeconds = value;
            if (field == u"notifyStyle") s.notifyStyle = value;
        });
        QCOMPARE(changed.count(), 0);
        QCOMPARE(callbacks, 0);
        // No settings file existed before, so its absence shows that the update did not save.
        QVERIFY(!QFile::exists(rig.settingsPath()));
        QVERIFY(model->backgroundTimer()->remainingTime() <= remaining);
    }

    void settingsUpdateOrder()
    {
        ModelRig rig;
        auto model = rig.makeModel();
        QSignalSpy changed(model.get(), &AppModel::changed);
        QList<std::pair<AppSettings, AppSettings>> calls;
        model->setOnSettingsChanged([&](const AppSettings &old, const AppSettings &now) {
            // Published and saved before the callback.
            QCOMPARE(model->settings(), now);
            QCOMPARE(JsonSettingsStore(rig.settingsPath()).load(), now);
            // A failed QCOMPARE above returns from this lambda only, before the append. The size
            // check after the update then fails as well.
            calls.append({old, now});
        });
        model->updateSettings([](AppSettings &s) { s.bubbleSeconds = 30; });
        QCOMPARE(calls.size(), 1);
        // A model without a settings file starts with 10 seconds, which is therefore the old
        // value.
        QCOMPARE(calls[0].first.bubbleSeconds, 10);
        QCOMPARE(calls[0].second.bubbleSeconds, 30);
        QCOMPARE(changed.count(), 1);
        // The revision follows language and appearance, and this update changed neither.
        QCOMPARE(model->uiRevision(), 0);
    }

    // A settings file with a slip in it is not lost to the first change:
    // its bytes are kept beside the new file, and only once.
    void unreadableSettingsAreKeptBesideTheFirstSave()
    {
        ModelRig rig;
        // The last word has no value and the brace is never closed, so the parser rejects the
        // whole text.
        const QByteArray slip = R"({"appearance": "day", oops)";
        rig.writeSettings(slip);
        // The expected warning must be announced before makeModel, which loads the file. Qt Test
        // also fails the test if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings file is not a JSON object")));
        auto model = rig.makeModel();
        // Nothing is salvaged from a broken file: the readable "day" is dropped along with the
        // rest, and the defaults apply.
        QCOMPARE(model->settings(), AppSettings{});
        QCOMPARE(readFile(rig.settingsPath()), slip); // nothing written at start

        model->updateSettings([](AppSettings &s) { s.notifySound = false; });
        QCOMPARE(readFile(rig.settingsPath() + QStringLiteral(".unreadable")), slip);
        QVERIFY(!JsonSettingsStore(rig.settingsPath()).load().notifySound);
        // By now settings.json is a good file. Copying it aside again would replace the kept
        // bytes, which the last comparison would show.
        model->updateSettings([](AppSettings &s) { s.notifySound = true; });
        // The exact list of names also proves that no second copy and no temporary file stays
        // behind.
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("settings.json"), QStringLiteral("settings.json.unreadable")}));
        QCOMPARE(readFile(rig.settingsPath() + QStringLiteral(".unreadable")), slip);
    }

    // A save the file system refuses (a file size limit in a child process,
    // as a full disk) leaves the file as it was and is logged; the change
    // stays in memory and in effect.
    void refusedSettingsSaveStaysInEffect()
    {
        ModelRig rig;
        rig.writeSettings(settingsJson({}));
        const QByteArray before = readFile(rig.settingsPath());
        auto model = rig.makeModel();
        // The size limit holds only in the child, and so does the changed model. The lambda
        // therefore checks the effect there and returns a failure as text, while the parent checks
        // the warnings and the file afterwards.
        const ChildRun run = runInChild(
            [&]() -> std::optional<QString> {
                model->updateSettings([](AppSettings &s) { s.appearance = QStringLiteral("day"); });
                if (model->settings().appearance != QLatin1String("day") || !Appearance::isDay())
                    return QStringLiteral("the change is not in effect");
                return std::nullopt;
            },
            {.fileSize = 16});
        QVERIFY(run.finished);
        QCOMPARE(run.failure, std::nullopt);
        QVERIFY2(run.warnings.join(QLatin1Char('\n')).contains(QStringLiteral("settings not saved")),
                 qPrintable(run.warnings.join(QLatin1Char('\n'))));
        QCOMPARE(readFile(rig.settingsPath()), before);
        // The refused save must not leave a partly written file beside the old one.
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.json")});
    }

    void languageAndAppearanceRaiseTheRevision_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("current"); // empty: the system's language
        QTest::addColumn<int>("revision");
        QTest::newRow("German") << "de" << "night" << "de" << 1;
        // The language in use may stay the same here, since xx falls back to the system's. The
        // revision still rises, because the setting itself changed from empty to xx.
        QTest::newRow("unsupported code") << "xx" << "night" << "" << 1;
        QTest::newRow("day") << "" << "day" << "" << 1;
        // Language and appearance each add one, so changing both in a single update gives 2.
        QTest::newRow("both") << "fr" << "day" << "fr" << 2;
    }
    void languageAndAppearanceRaiseTheRevision()
    {
        QFETCH(QString, language);
        QFETCH(QString, appearance);
        QFETCH(QString, current);
        QFETCH(int, revision);
        ModelRig rig;
        auto model = rig.makeModel();
        QSignalSpy revisions(model.get(), &AppModel::uiRevisionChanged);
        std::optional<std::pair<AppSettings, AppSettings>> call;
        model->setOnSettingsChanged([&](const AppSettings &old, const AppSettings &now) { call = {old, now}; });
        model->updateSettings([&](AppSettings &s) {
            s.language = language;
            s.appearance = appearance;
        });
        QCOMPARE(model->uiRevision(), revision);
        // The signal comes once per update, even when the revision rises by two.
        QCOMPARE(revisions.count(), 1);
        QCOMPARE(Loc::current(), current.isEmpty() ? Loc::resolveSystem() : current);
        QCOMPARE(Appearance::isDay(), appearance == u"day");
        QVERIFY(call);
        // The old settings in the callback still show the night default, although day mode may
        // already be in effect.
        QCOMPARE(call->first.appearance, QStringLiteral("night"));
        QCOMPARE(call->second.appearance, appearance);
        QCOMPARE(model->settings().language, language);
    }

    void activeDeviceIdSignalOnlyOnChange()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        const PairedShop b = rig.addShop(QStringLiteral("b.test"));
        auto model = rig.makeModel();
        QSignalSpy activeChanged(model.get(), &AppModel::activeDeviceIdChanged);
        // Construction already chose a, the first shop, so choosing it again is no change.
        model->setActiveShop(a.deviceId);
        QCOMPARE(activeChanged.count(), 0);
        model->setActiveShop(b.deviceId);
        QCOMPARE(activeChanged.count(), 1);
        QCOMPARE(model->activeSession(), model->session(b.deviceId));
        // An update of some other setting must not send the signal for the active shop again.
        model->updateSettings([](AppSettings &s) { s.closeToTray = false; });
        QCOMPARE(activeChanged.count(), 1);
    }

    void hostIsHeldWeakly()
    {
        // The shell is a QObject as well as a host. All the pure overrides have to be there for it
        // to be created, but only openSettings records its call.
        struct Shell : QObject, TessaroHost {
            int opened = 0;
            void openSettings() override { ++opened; }
            void startPairing() override {}
            void showDisconnected(const QString &, bool) override {}
            void setStartAtLogin(bool) override {}
            void sendTestNotification() override {}
        };
        ModelRig rig;
        auto model = rig.makeModel();
        QCOMPARE(model->host(), nullptr);
        auto shell = std::make_unique<Shell>();
        model->setHost(shell.get());
        QVERIFY(model->host());
        model->host()->openSettings();
        QCOMPARE(shell->opened, 1);
        // The unique_ptr owns the shell and the model does not. Once the shell is deleted, host()
        // must give null, not the old address.
        shell.reset();
        QCOMPARE(model->host(), nullptr);
    }
};

QTEST_GUILESS_MAIN(AppModelTest)
#include "tst_appmodel.moc"
