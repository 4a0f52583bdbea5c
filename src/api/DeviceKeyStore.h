#pragma once

#include "api/RequestSigning.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

struct CreatedKey {
    QString keyId;        // "kc-" + upper-case UUID ("se-" for hardware keys)
    QString publicKeyPem; // SubjectPublicKeyInfo PEM, sent to the shop at pairing
};

// Creates, keeps, loads and deletes device keys. Failures are StaffError
// (localValidation, status 0) unless said otherwise.
class DeviceKeyStore {
public:
    virtual ~DeviceKeyStore() = default;
    virtual QCoro::Task<CreatedKey> createKey() = 0;
    // Throws "brak klucza urządzenia" when no key is stored under the id.
    virtual QCoro::Task<std::shared_ptr<const RequestSigning>> loadSigner(QString keyId) = 0;
    // Never fails; deleting a missing key is silent.
    virtual QCoro::Task<void> deleteKey(QString keyId) = 0;
};
