#include "api/SecretServiceKeyStore.h"

#include "api/ApiLog.h"

#include "api/SoftwareRequestSigner.h"
#include "api/StaffError.h"
#include "api/TimeLimit.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <openssl/crypto.h>

namespace {

const QString keychainPrefix = QStringLiteral("pęk kluczy: ");
const QString keyPrefix = QStringLiteral("klucz urządzenia: ");
const QString noAnswer = QStringLiteral("pęk kluczy: brak odpowiedzi");

StaffError keyStoreError(const QString &message)
{
    return StaffError(StaffErrorKind::localValidation, 0, message);
}

StaffError keychainError(int code)
{
    return keyStoreError(keychainPrefix + QString::number(code));
}

// Overwrites the bytes in place, also in buffers shared with a finished job,
// so no copy of key material outlives its use in this process.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(const_cast<char *>(bytes.constData()), size_t(bytes.size()));
    bytes.clear();
}

struct WipeOnExit {
    QByteArray &bytes;
    ~WipeOnExit() { wipe(bytes); }
};

void prepare(QKeychain::Job &job, const QString &account)
{
    job.setAutoDelete(true);
    // Without a Secret Service the job fails; it never falls back to a file.
    job.setInsecureFallback(false);
    job.setKey(account);
}

// Starts the job and resumes when it has finished (true), or once the
// limit has passed without an answer (false): an unlock prompt left open or
// a provider that never answers must not hold its caller for ever. A job
// that finishes later deletes itself (autoDelete). Results are read before
// the next suspension, as the job is deleted later.
QCoro::Task<bool> run(QKeychain::Job *job)
{
    auto finished = qCoro(job, &QKeychain::Job::finished, TimeLimit::outsideAnswer); // connected before start
    job->start();
    const auto answered = co_await std::move(finished);
    co_return answered.has_value();
}

} // namespace

SecretServiceKeyStore::SecretServiceKeyStore(QString service, std::function<QUuid()> newUuid)
    : service_(std::move(service))
    , newUuid_(std::move(newUuid))
{
}

QCoro::Task<CreatedKey> SecretServiceKeyStore::createKey()
{
    try {
        co_return co_await createSoftwareKey();
    } catch (const Cancelled &) {
        throw;
    } catch (const StaffError &e) {
        throw keyStoreError(keyPrefix + e.localizedDescription());
    } catch (const std::exception &e) {
        throw keyStoreError(keyPrefix + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<CreatedKey> SecretServiceKeyStore::createSoftwareKey()
{
    const auto signer = SoftwareRequestSigner::generate();
    const QString keyId = QStringLiteral("kc-") + newUuid_().toString(QUuid::WithoutBraces).toUpper();
    co_await store(signer->rawScalar(), keyId);
    co_return CreatedKey{keyId, signer->publicKeyPem()};
}

QCoro::Task<std::shared_ptr<const RequestSigning>> SecretServiceKeyStore::loadSigner(QString keyId)
{
    std::optional<QByteArray> bytes = co_await read(keyId);
    if (!bytes)
        throw keyStoreError(QStringLiteral("brak klucza urządzenia"));
    WipeOnExit wiper{*bytes};
    if (keyId.startsWith(QLatin1String("se-")))
        throw keyStoreError(keyPrefix + QStringLiteral("brak obsługi kluczy sprzętowych"));
    co_return SoftwareRequestSigner::fromRawScalar(*bytes);
}

QCoro::Task<void> SecretServiceKeyStore::deleteKey(QString keyId)
{
    auto *job = new QKeychain::DeletePasswordJob(service_);
    prepare(*job, keyId);
    // Whatever the outcome, deleting is silent to the caller; a failure
    // leaves a trace here (a key that is already gone is none).
    if (!co_await run(job))
        qCWarning(lcApi) << "device key deletion did not finish";
    else if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        qCWarning(lcApi) << "device key not deleted:" << job->errorString();
}

QCoro::Task<void> SecretServiceKeyStore::store(QByteArray bytes, QString account)
{
    WipeOnExit wiper{bytes};
    // The write job would replace an existing item, so look first.
    if (std::optional<QByteArray> existing = co_await read(account)) {
        wipe(*existing);
        throw keychainError(itemExistsCode);
    }
    auto *job = new QKeychain::WritePasswordJob(service_);
    prepare(*job, account);
    job->setBinaryData(bytes);
    if (!co_await run(job))
        throw keyStoreError(noAnswer);
    if (job->error() != QKeychain::NoError)
        throw keychainError(job->error());
}

QCoro::Task<std::optional<QByteArray>> SecretServiceKeyStore::read(QString account)
{
    auto *job = new QKeychain::ReadPasswordJob(service_);
    prepare(*job, account);
    if (!co_await run(job))
        throw keyStoreError(noAnswer);
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->binaryData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        throw keychainError(job->error());
    }
}
