#pragma once

#include "api/PairedShop.h"
#include "api/PairingService.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "model/AppModel.h"

// The form field that pasted text is applied to.
enum class PairingField { address, code, label };

// The model of the pairing window: the address and code form (step 1), the
// probe, the confirmation of the shop found (step 2), then the device key,
// the pairing call and the saving of the new shop. It uses the application
// model's transport, key store and shop store directly.
//
// Lifetime: always held by std::shared_ptr (make it with create()). A running
// next() or connect() holds its own reference, so the window or the shell may
// drop theirs at any moment (cancel, onFinish) and the running step still
// completes, including its key deletion and a late onFinish. Never give it a
// QObject parent.
//
// Main thread only. `changed` is emitted after any published field (address,
// code, label, step, error, busy, candidate) changed. The setters publish only
// a new value.
class PairingViewModel : public QObject, public std::enable_shared_from_this<PairingViewModel> {
    Q_OBJECT
public:
    using Finish = std::function<void(const std::optional<PairedShop> &shop)>;

    static std::shared_ptr<PairingViewModel> create(AppModel *model);
    ~PairingViewModel() override;

    const QString &address() const { return address_; }
    const QString &code() const { return code_; }
    const QString &label() const { return label_; }
    int step() const { return step_; } // 1 form, 2 confirmation
    const QString &error() const { return error_; } // already in the user's language; empty = none
    bool isBusy() const { return busy_; }
    const std::optional<ShopCandidate> &candidate() const { return candidate_; }

    void setAddress(const QString &address);
    void setCode(const QString &code);
    void setLabel(const QString &label);
    void setStep(int step);
    void setError(const QString &error);

    // Called when the flow ends: with the stored shop, or with none on cancel.
    // A cancel does not stop a running pairing, which may call it once more
    // with its shop when it completes. Default: does nothing.
    void setOnFinish(Finish finish) { onFinish_ = std::move(finish); }
    // Cancel button and Escape: onFinish with none.
    void cancel();
    // The back button of step 2: step 1, error cleared.
    void back();

    // Step 1: checks the form and probes the shop. Never fails; the outcome
    // is in step, candidate and error. Returns at once while busy.
    QCoro::Task<> next();
    // Step 2: creates the device key, pairs, checks the answer and saves the
    // shop; the key is deleted on every failure after it was made. Never
    // fails; the outcome is onFinish or error (with step 1). Returns at once
    // while busy or without a candidate.
    QCoro::Task<> connect();
    // next() / connect() as tasks that nobody needs to await.
    void startNext();
    void startConnect();

    // A pasted pairing link fills the address and the code, whatever the
    // field; other text is trimmed and goes to the field (the code cleaned,
    // the label cut to 40 characters). Clears the error.
    void applyPasted(const QString &text, PairingField field);

    // This computer's name as the form starts with it: PRETTY_HOSTNAME of
    // /etc/machine-info when set, else the host name; first 40 characters.
    static QString computerName();
    // The name rule over given inputs (machine-info text, host name).
    static QString computerName(const QString &machineInfo, const QString &hostName);

    // The limit of paired shops.
    static constexpr int shopLimit = 8;
    // How many characters a label may hold.
    static constexpr int labelLimit = 40;

Q_SIGNALS:
    void changed();

private:
    explicit PairingViewModel(AppModel *model);
    void setBusy(bool busy);
    QCoro::Task<PairedShop> pairAndSave(ShopCandidate candidate, QString code, QString label);

    QString address_;
    QString code_;
    QString label_;
    int step_ = 1;
    QString error_;
    bool busy_ = false;
    std::optional<ShopCandidate> candidate_;
    QPointer<AppModel> model_;
    Finish onFinish_ = [](const std::optional<PairedShop> &) {};
};
