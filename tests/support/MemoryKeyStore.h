#pragma once

#include "api/DeviceKeyStore.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the calls of a silent store wait on.
class MemoryKeyStoreSilence : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void ended();
};

// A DeviceKeyStore for tests, holding its items in memory with the rules of
// the real store: one item per key id, added without replacing, "kc-" ids
// with real P-256 keys (signatures verify against the returned PEM), a
// missing id fails to load with "brak klucza urządzenia", a stored "se-" id
// fails to load (no hardware keys), delete is silent.
// Test hooks make the next create or load fail and let tests look inside.
class MemoryKeyStore : public DeviceKeyStore {
public:
    QCoro::Task<CreatedKey> createKey() override;
    QCoro::Task<std::shared_ptr<const RequestSigning>> loadSigner(QString keyId) override;
    QCoro::Task<void> deleteKey(QString keyId) override;

    // The next createKey() throws StaffError localValidation with
    // "klucz urządzenia: " + cause, and stores nothing. Once only.
    void failNextCreate(const QString &cause = QStringLiteral("test"));
    // The next loadSigner() throws StaffError localValidation with this
    // message, whatever is stored. Once only.
    void failNextLoad(const QString &message = QStringLiteral("pęk kluczy: -1"));

    // While silent, loadSigner() and deleteKey() do not answer, as a keyring
    // behind an unlock prompt that nobody answers (the calls are counted).
    // Ending the silence lets the waiting calls go on as usual, long after
    // their callers stopped waiting.
    void setSilent(bool silent);

    // Stores raw bytes under an id, without replacing; false when the id is taken.
    bool put(const QString &keyId, const QByteArray &bytes);
    bool contains(const QString &keyId) const { return items_.contains(keyId); }
    QStringList keyIds() const; // sorted
    // Every id deleteKey() was called with, in call order (also missing ids).
    QStringList deletedIds() const { return deleted_; }
    int createCalls() const { return createCalls_; }
    int loadCalls() const { return loadCalls_; }

private:
    QHash<QString, QByteArray> items_;
    QStringList deleted_;
    std::optional<QString> createFailure_;
    std::optional<QString> loadFailure_;
    int createCalls_ = 0;
    int loadCalls_ = 0;
    bool silent_ = false;
    std::unique_ptr<MemoryKeyStoreSilence> silence_ = std::make_unique<MemoryKeyStoreSilence>();
};
