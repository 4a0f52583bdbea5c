// Runs against a real Secret Service. scripts/test-session.sh provides one (a
// private gnome-keyring on a private session bus); without one the test skips,
// unless TESSARO_REQUIRE_KEYRING=1 asks for it.
#include "api/SecretServiceKeyStore.h"
#include "api/SoftwareRequestSigner.h"
#include "api/StaffError.h"

#include "RunTask.h"
#include "SignatureCheck.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QRegularExpression>
#include <QTest>

#include <exception>
#include <optional>

namespace {

// Direct access to the items, past the store, to plant and inspect them.
QCoro::Task<QKeychain::Error> runJob(QKeychain::Job *job, QString account)
{
    // Such a job frees itself through the event loop once finished has been emitted. Its error and
    // data therefore have to be read straight after the await, with no further await in between.
    job->setAutoDelete(true);
    // With the fallback allowed, the library could store a secret unencrypted where no keyring is
    // available; here the job has to fail instead.
    job->setInsecureFallback(false);
    job->setKey(account);
    // The wait is prepared before start() and entered right after it, with no turn of the event
    // loop between, so that the signal is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    co_return job->error();
}

// Writes under the same pair of service and account that the store uses, which is how the store
// finds the item later. Every keychain error comes back as false, so callers wrap the call in
// QVERIFY.
bool plantItem(const QString &service, const QString &account, const QByteArray &bytes)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setBinaryData(bytes);
    return runTask(runJob(job, account)) == QKeychain::NoError;
}

std::optional<QByteArray> itemBytes(const QString &service, const QString &account)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    // The job and the account are parameters and not captures: a coroutine copies its parameters
    // into its own frame, whereas captures stay in the lambda object and end with it.
    auto run = [](QKeychain::ReadPasswordJob *job, QString account) -> QCoro::Task<std::optional<QByteArray>> {
        const QKeychain::Error error = co_await runJob(job, account);
        // Only a missing entry gives nullopt. Other errors throw, so a keyring that is locked or
        // failing can't pass for a deleted item.
        if (error == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (error != QKeychain::NoError)
            throw std::runtime_error("reading the item failed: " + job->errorString().toStdString());
        co_return job->binaryData();
    };
    return runTask(run(job, account));
}

// QUuid writes lower-case digits in braces; the key ids use upper case without braces, as the
// pattern in the first case demands.
QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

// The StaffError a call throws; fails the test when it throws none or another type.
template <typename Call>
std::optional<StaffError> staffErrorOf(Call call)
{
    // A call that throws nothing, or something else, is logged and gives nullopt. It is the
    // caller's QVERIFY(error) that then ends the case, so each use needs one before reading the
    // fields.
    try {
        call();
    } catch (const StaffError &e) {
        return e;
    } catch (const std::exception &e) {
        qWarning("unexpected exception: %s", e.what());
        return std::nullopt;
    }
    qWarning("no exception");
    return std::nullopt;
}

} // namespace

class TestKeyStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        // interface() is null without a session bus, so that is tested first. A service that is
        // not running at this moment counts as absent.
        if (!bus || !bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))) {
            if (qEnvironmentVariable("TESSARO_REQUIRE_KEYRING") == QLatin1String("1"))
                QFAIL("no Secret Service (org.freedesktop.secrets) on the session bus");
            // A skip in initTestCase skips all the cases of the class, so none of them checks for
            // the service again.
            QSKIP("no Secret Service on the session bus; run inside scripts/test-session.sh");
        }
    }

    // Qt Test calls this after each case and after each table row. A case may list keys it has
    // already deleted, because deleteKey does not complain about a missing one.
    void cleanup()
    {
        // Leave nothing behind in the keyring, also when a case failed.
        SecretServiceKeyStore store(service_);
        for (const QString &account : std::as_const(planted_))
            runTask(store.deleteKey(account));
        planted_.clear();
    }

    void newKeysAreSoftwareKeysWithFreshIds()
    {
        SecretServiceKeyStore store(service_);
        const CreatedKey first = runTask(store.createKey());
        const CreatedKey second = runTask(store.createKey());
        // Noted before the first check, since a failing check leaves the slot at once and the keys
        // would otherwise stay in the keyring.
        planted_ << first.keyId << second.keyId;

        static const QRegularExpression idForm(
            QStringLiteral("^kc-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY2(idForm.match(first.keyId).hasMatch(), qPrintable(first.keyId));
        QVERIFY2(idForm.match(second.keyId).hasMatch(), qPrintable(second.keyId));
        QVERIFY(first.keyId != second.keyId);
        QVERIFY(first.publicKeyPem != second.publicKeyPem);
        // The secret is the bare 32-byte scalar, under the key id as account.
        QCOMPARE(itemBytes(service_, first.keyId).value_or(QByteArray()).size(), 32);
    }

    void loadedSignerSignsForTheReturnedPem()
    {
        // Declared outside the block so that the id and the public key outlive the store that made
        // them.
        CreatedKey created;
        {
            SecretServiceKeyStore store(service_);
            created = runTask(store.createKey());
            planted_ << created.keyId;
        }
        // A new store over the same service, as after a restart of the program.
        SecretServiceKeyStore store(service_);
        const auto signer = runTask(store.loadSigner(created.keyId));
        QVERIFY(signer);
        const QByteArray text = "KVEL-STAFF-1\ndev-1\n86\n000102030405060708090a0b0c0d0e0f\nGET\n/x\ne3b0";
        const QByteArray signature = signer->sign(text);
        QVERIFY(signatureVerifies(created.publicKeyPem, text, signature));
        // The counter-check: one added character must break the signature, which shows that
        // signatureVerifies can also say no.
        QVERIFY(!signatureVerifies(created.publicKeyPem, text + "!", signature));
        // Each load is a fresh signer over the same key.
        const auto again = runTask(store.loadSigner(created.keyId));
        QVERIFY(signatureVerifies(created.publicKeyPem, text, again->sign(text)));
    }

    void deletedKeyCannotBeLoadedAndDeleteIsSilent()
    {
        SecretServiceKeyStore store(service_);
        const CreatedKey created = runTask(store.createKey());
        planted_ << created.keyId;

        runTask(store.deleteKey(created.keyId));
        // Looks past the store, so the failing load below is known to come from an item that is
        // really gone.
        QCOMPARE(itemBytes(service_, created.keyId), std::nullopt);
        const auto error = staffErrorOf([&] { runTask(store.loadSigner(created.keyId)); });
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::localValidation);
        // No HTTP answer is involved in reading a key, so the status is 0.
        QCOMPARE(error->httpStatus, 0);
        QCOMPARE(error->message, QStringLiteral("brak klucza urządzenia"));

        // Twice, and an id that never existed: no failure either time.
        runTask(store.deleteKey(created.keyId));
        runTask(store.deleteKey(QStringLiteral("kc-") + uuidText(QUuid::createUuid())));
    }

    void deleteLeavesOtherKeys()
    {
        SecretServiceKeyStore store(service_);
        const CreatedKey kept = runTask(store.createKey());
        const CreatedKey dropped = runTask(store.createKey());
        planted_ << kept.keyId << dropped.keyId;
        runTask(store.deleteKey(dropped.keyId));
        const auto signer = runTask(store.loadSigner(kept.keyId));
        // The remaining key is not only found but still signs for the public key handed out at its
        // creation.
        QVERIFY(signatureVerifies(kept.publicKeyPem, "x", signer->sign("x")));
    }

    void existingItemIsNeverReplaced()
    {
        const QUuid uuid = QUuid::createUuid();
        const QString keyId = QStringLiteral("kc-") + uuidText(uuid);
        // A real scalar, so what is at stake is a usable key and not just some bytes.
        const QByteArray original = SoftwareRequestSigner::generate()->rawScalar();
        planted_ << keyId;
        QVERIFY(plantItem(service_, keyId, original));

        // The store accepts its own source of ids. One that keeps returning the same UUID steers
        // createKey() to the id planted above, a clash that random ids would practically never
        // produce.
        SecretServiceKeyStore store(service_, [uuid] { return uuid; });
        const auto error = staffErrorOf([&] { runTask(store.createKey()); });
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::localValidation);
        QCOMPARE(error->httpStatus, 0);
        QCOMPARE(error->message, QStringLiteral("klucz urządzenia: pęk kluczy: -1"));
        // The error alone would not prove that the item survived, so its bytes are read back past
        // the store.
        QCOMPARE(itemBytes(service_, keyId), std::optional<QByteArray>(original));
    }

    void loadingByIdAndBytes_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("outcome"); // "signer", "runtime_error" or the StaffError message

        // One scalar serves all the rows with valid bytes, so between those rows only the prefix
        // can make a difference.
        const QByteArray valid = SoftwareRequestSigner::generate()->rawScalar();
        QTest::newRow("kc- valid") << "kc-" << valid << "signer";
        // The prefix is not required to be "kc-"; an unknown one is loaded as a software key.
        QTest::newRow("other prefix is a software key") << "xy-" << valid << "signer";
        QTest::newRow("SE- is not se-") << "SE-" << valid << "signer";
        // The bytes are valid, so the refusal comes from the prefix alone. The row above shows
        // that the comparison respects case.
        QTest::newRow("se- has no hardware store")
            << "se-" << valid << QStringLiteral("klucz urządzenia: brak obsługi kluczy sprzętowych");
        QTest::newRow("kc- garbage") << "kc-" << QByteArray("garbage") << "runtime_error";
        // The length is right, but zero is not a valid private scalar.
        QTest::newRow("kc- 32 zero bytes") << "kc-" << QByteArray(32, '\0') << "runtime_error";
        // The length must be exactly 32: a valid scalar with one more byte is not shortened to
        // fit.
        QTest::newRow("kc- 33 bytes") << "kc-" << valid + '\x01' << "runtime_error";
    }

    void loadingByIdAndBytes()
    {
        QFETCH(QString, prefix);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, outcome);
        const QString keyId = prefix + uuidText(QUuid::createUuid());
        // Listed before the write, so the item is removed even if planting reports a failure after
        // storing it.
        planted_ << keyId;
        QVERIFY(plantItem(service_, keyId, bytes));

        SecretServiceKeyStore store(service_);
        if (outcome == QLatin1String("signer")) {
            const auto signer = runTask(store.loadSigner(keyId));
            const auto expected = SoftwareRequestSigner::fromRawScalar(bytes);
            // Checked against the public key derived from the planted bytes, which proves that the
            // store signed with this very item.
            QVERIFY(signatureVerifies(expected->publicKeyPem(), "x", signer->sign("x")));
        } else if (outcome == QLatin1String("runtime_error")) {
            // The signer's own error, not turned into a StaffError.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(store.loadSigner(keyId)));
        } else {
            // In this last branch the outcome column holds the expected message itself.
            const auto error = staffErrorOf([&] { runTask(store.loadSigner(keyId)); });
            QVERIFY(error);
            QCOMPARE(error->kind, StaffErrorKind::localValidation);
            QCOMPARE(error->httpStatus, 0);
            QCOMPARE(error->message, outcome);
        }
    }

    void servicesAreSeparate()
    {
        SecretServiceKeyStore store(service_);
        const CreatedKey created = runTask(store.createKey());
        planted_ << created.keyId;
        // Uses the same key id under another service name. The answer is the one for a missing
        // key, so the id alone does not reach an item.
        SecretServiceKeyStore other(service_ + QStringLiteral(".other"));
        const auto error = staffErrorOf([&] { runTask(other.loadSigner(created.keyId)); });
        QVERIFY(error);
        QCOMPARE(error->message, QStringLiteral("brak klucza urządzenia"));
    }

private:
    // A service of its own per run, so a developer's real keyring is never touched.
    const QString service_ =
        QStringLiteral(TESSARO_APP_ID ".devicekey.test-") + uuidText(QUuid::createUuid());
    // Accounts still to be removed. Qt Test runs all the cases on one object, so cleanup() has to
    // empty the list each time.
    QStringList planted_;
};

// The QCoreApplication created here provides the event loop on which the keychain jobs and their
// D-Bus replies depend.
QTEST_GUILESS_MAIN(TestKeyStore)
#include "tst_keystore.moc"
