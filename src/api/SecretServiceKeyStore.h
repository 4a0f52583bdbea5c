#pragma once

#include "api/DeviceKeyStore.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The device key store over the freedesktop Secret Service (through
// QtKeychain): one secret item per key, filed under `service` with the key id
// as account and the 32-byte P-256 private scalar as secret. Items are never
// replaced and never written to a plain file. There are no hardware keys
// here: every new key is a software key with a "kc-" id, and a "se-" id fails
// to load.
//
// Keychain failures read "pęk kluczy: <code>", the code being the QtKeychain
// error number in signed decimal; an item that already exists under the
// account counts as code -1. Every keyring job is awaited for at most
// TimeLimit::outsideAnswer; a job left unanswered fails with "pęk kluczy:
// brak odpowiedzi" (a delete stays silent). The store has no mutable state; it
// must outlive the tasks it returns. Main thread only (QtKeychain jobs live
// there).
class SecretServiceKeyStore : public DeviceKeyStore {
public:
    // `newUuid` makes the UUID of each new key id (tests give fixed ones).
    explicit SecretServiceKeyStore(QString service, std::function<QUuid()> newUuid = &QUuid::createUuid);

    const QString &service() const { return service_; }

    // Makes a software key and stores it. Failures read "klucz urządzenia: "
    // followed by the cause.
    QCoro::Task<CreatedKey> createKey() override;
    // "brak klucza urządzenia" when nothing is stored under the id; stored
    // bytes that are no valid scalar give the signer's std::runtime_error.
    QCoro::Task<std::shared_ptr<const RequestSigning>> loadSigner(QString keyId) override;
    QCoro::Task<void> deleteKey(QString keyId) override;

    // The code of "pęk kluczy: <code>" when the account is already taken.
    static constexpr int itemExistsCode = -1;

private:
    QCoro::Task<CreatedKey> createSoftwareKey();
    // Adds the item; fails when one exists under the account.
    QCoro::Task<void> store(QByteArray bytes, QString account);
    // The stored bytes, or none when there is no item.
    QCoro::Task<std::optional<QByteArray>> read(QString account);

    QString service_;
    std::function<QUuid()> newUuid_;
};
