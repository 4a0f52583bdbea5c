// The in-memory key store stands in for the keyring in other tests, so it
// must keep the same rules as the real store.
#include "MemoryKeyStore.h"
#include "RunTask.h"
#include "SignatureCheck.h"

#include "api/SoftwareRequestSigner.h"
#include "api/StaffError.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Runs the call and folds its outcome into one string, so a test needs a single comparison. The
// message comes back only for a StaffError of kind localValidation with status 0; any other
// StaffError gives "wrong kind", and a call that throws nothing gives "no exception".
template <typename Call>
QString staffMessageOf(Call call)
{
    try {
        call();
    } catch (const StaffError &e) {
        return e.kind == StaffErrorKind::localValidation && e.httpStatus == 0 ? e.message
                                                                                : QStringLiteral("wrong kind");
    } catch (const std::exception &e) {
        return QStringLiteral("other exception: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("no exception");
}

} // namespace

class TestMemoryKeyStore : public QObject {
    Q_OBJECT

private slots:
    void keysLiveFromCreateToDelete()
    {
        MemoryKeyStore store;
        const CreatedKey created = runTask(store.createKey());
        // The id is "kc-" and an upper-case UUID pattern, for example
        // kc-0123ABCD-0123-4567-89AB-0123456789AB. Lower-case hex digits do not match.
        QVERIFY2(QRegularExpression(QStringLiteral("^kc-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                     .match(created.keyId)
                     .hasMatch(),
                 qPrintable(created.keyId));
        QCOMPARE(store.keyIds(), QStringList{created.keyId});

        const auto signer = runTask(store.loadSigner(created.keyId));
        QVERIFY(signatureVerifies(created.publicKeyPem, "text", signer->sign("text")));

        runTask(store.deleteKey(created.keyId));
        // Deleting an id that is already gone must not throw, and deletedIds() records both calls.
        runTask(store.deleteKey(created.keyId));
        QCOMPARE(store.deletedIds(), QStringList({created.keyId, created.keyId}));
        QCOMPARE(staffMessageOf([&] { runTask(store.loadSigner(created.keyId)); }),
                 QStringLiteral("brak klucza urządzenia"));
    }

    void failuresHitOnlyTheNextCall()
    {
        MemoryKeyStore store;
        store.failNextCreate(QStringLiteral("zepsuty"));
        // The store puts "klucz urządzenia: " before the text given to failNextCreate, while the
        // text given to failNextLoad below comes back unchanged.
        QCOMPARE(staffMessageOf([&] { runTask(store.createKey()); }),
                 QStringLiteral("klucz urządzenia: zepsuty"));
        QVERIFY(store.keyIds().isEmpty());
        const CreatedKey created = runTask(store.createKey());
        // A failed create counts as a call too: one failure and one success make 2.
        QCOMPARE(store.createCalls(), 2);

        store.failNextLoad(QStringLiteral("pęk kluczy: 7"));
        QCOMPARE(staffMessageOf([&] { runTask(store.loadSigner(created.keyId)); }),
                 QStringLiteral("pęk kluczy: 7"));
        QVERIFY(runTask(store.loadSigner(created.keyId)));
        QCOMPARE(store.loadCalls(), 2);
    }

    void storedBytesFollowTheRealRules()
    {
        MemoryKeyStore store;
        const QByteArray scalar = SoftwareRequestSigner::generate()->rawScalar();
        QVERIFY(store.put(QStringLiteral("kc-1"), scalar));
        // An id in use cannot be overwritten. The scalar offered here lies in the valid range, so
        // the refusal is about the id alone.
        QVERIFY(!store.put(QStringLiteral("kc-1"), QByteArray(32, '\x01')));
        QCOMPARE(runTask(store.loadSigner(QStringLiteral("kc-1")))->sign("x").isEmpty(), false);

        // put accepts bytes under an "se-" id; the refusal comes only when the key is loaded.
        QVERIFY(store.put(QStringLiteral("se-1"), scalar));
        QCOMPARE(staffMessageOf([&] { runTask(store.loadSigner(QStringLiteral("se-1"))); }),
                 QStringLiteral("klucz urządzenia: brak obsługi kluczy sprzętowych"));

        // put does not check the bytes either: these 7 cannot be a 32-byte scalar, and loadSigner
        // is the call that throws.
        QVERIFY(store.put(QStringLiteral("kc-bad"), QByteArray("garbage")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(store.loadSigner(QStringLiteral("kc-bad"))));
    }
};

QTEST_GUILESS_MAIN(TestMemoryKeyStore)
#include "tst_memorykeystore.moc"
