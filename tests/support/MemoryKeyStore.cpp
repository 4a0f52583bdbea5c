/*
 * Keeps each device key as raw private bytes in a hash and rebuilds a signer from them on every
 * load. createKey() stores through put(), the entry tests can also call directly, so both kinds of
 * key load the same way. The failure hooks are used up by the next call, and a silent store parks
 * loads and deletes on one shared signal until setSilent(false).
 */
#include "MemoryKeyStore.h"

#include "api/SoftwareRequestSigner.h"
#include "api/StaffError.h"

#include <QUuid>

#include <qcoro/qcorosignal.h>

#include <algorithm>

QCoro::Task<CreatedKey> MemoryKeyStore::createKey()
{
    ++createCalls_;
    // std::exchange reads and clears the cause in one step, so one call fails and the next works.
    // The count above has already risen, so failed creates count too.
    if (auto cause = std::exchange(createFailure_, std::nullopt))
        throw StaffError(StaffErrorKind::localValidation, 0, QStringLiteral("klucz urządzenia: ") + *cause);
    const auto signer = SoftwareRequestSigner::generate();
    const QString keyId =
        QStringLiteral("kc-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!put(keyId, signer->rawScalar()))
        throw StaffError(StaffErrorKind::localValidation, 0,
                         QStringLiteral("klucz urządzenia: pęk kluczy: -1"));
    co_return CreatedKey{keyId, signer->publicKeyPem()};
}

QCoro::Task<std::shared_ptr<const RequestSigning>> MemoryKeyStore::loadSigner(QString keyId)
{
    ++loadCalls_;
    // Failure hooks and items are read after this wait, so changes made while the call is parked
    // still affect it.
    if (silent_)
        co_await qCoro(silence_.get(), &MemoryKeyStoreSilence::ended);
    if (auto message = std::exchange(loadFailure_, std::nullopt))
        throw StaffError(StaffErrorKind::localValidation, 0, *message);
    const auto it = items_.constFind(keyId);
    if (it == items_.constEnd())
        throw StaffError(StaffErrorKind::localValidation, 0, QStringLiteral("brak klucza urządzenia"));
    // As in the real store: no hardware keys on this platform.
    if (keyId.startsWith(QLatin1String("se-")))
        throw StaffError(StaffErrorKind::localValidation, 0,
                         QStringLiteral("klucz urządzenia: brak obsługi kluczy sprzętowych"));
    co_return SoftwareRequestSigner::fromRawScalar(*it);
}

QCoro::Task<void> MemoryKeyStore::deleteKey(QString keyId)
{
    if (silent_)
        co_await qCoro(silence_.get(), &MemoryKeyStoreSilence::ended);
    deleted_.append(keyId);
    items_.remove(keyId);
}

void MemoryKeyStore::setSilent(bool silent)
{
    // The flag is cleared before the signal, so a resumed caller that calls again does not wait.
    const bool ending = silent_ && !silent;
    silent_ = silent;
    if (ending)
        Q_EMIT silence_->ended();
}

void MemoryKeyStore::failNextCreate(const QString &cause)
{
    createFailure_ = cause;
}

void MemoryKeyStore::failNextLoad(const QString &message)
{
    loadFailure_ = message;
}

bool MemoryKeyStore::put(const QString &keyId, const QByteArray &bytes)
{
    if (items_.contains(keyId))
        return false;
    items_.insert(keyId, bytes);
    return true;
}

QStringList MemoryKeyStore::keyIds() const
{
    QStringList ids = items_.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}
