/*
 * Carries one pairing from the typed form to a stored shop and publishes its state through
 * changed(). next() checks the form and turns the address into candidate_, which moves the flow to
 * step 2; connect() then hands that candidate to pairAndSave(), which makes a key, pairs, compares
 * the answer with the probe and saves. Failures inside pairAndSave() travel as exceptions, and
 * connect() turns them into a message on step 1. next() and connect() share busy_, so one does not
 * start while the other runs, and each holds a shared pointer to the object across its awaits.
 */
#include "ui/pairing/PairingViewModel.h"

#include "api/HostCanon.h"
#include "api/PairingLink.h"
#include "api/StaffApi.h"
#include "api/StaffError.h"
#include "markdown/Graphemes.h"
#include "markdown/TextTrim.h"
#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/UiLog.h"
#include "ui/kit/AppInfo.h"
#include "ui/kit/Messages.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QSysInfo>

#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The platform name the pairing call sends (the one the shops know).
const QString pairingPlatform = u"macos"_s;

// A failure that is not the shop's: shown inside "pair.err_pair".
class PairingFailed : public std::runtime_error {
public:
    explicit PairingFailed(const QString &why) : std::runtime_error(why.toStdString()) {}
};

// Compares canonical forms, so two spellings that HostCanon reduces to one form count as the same
// host. A host without a canonical form matches nothing, not even itself, so two unusable names
// cannot pass as equal.
bool sameHost(const QString &a, const QString &b)
{
    const std::optional<QString> first = HostCanon::canonicalOrNone(a);
    return first && first == HostCanon::canonicalOrNone(b);
}

// what() is read as UTF-8 because PairingFailed stores its text that way through toStdString();
// another decoding would garble letters outside ASCII.
QString describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The value of one shell-style assignment ("NAME=value", the value possibly
// quoted with ' or " and escaped with \).
QString unquote(QStringView value)
{
    value = value.trimmed();
    // The length test matters for a lone quote: it is its own front and back, and slicing it would
    // ask for -1 characters.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        const QChar quote = value.front();
        value = value.sliced(1, value.size() - 2);
        // Inside single quotes a backslash is an ordinary character, as in a shell, so the text is
        // returned before the escape loop.
        if (quote == u'\'')
            return value.toString();
    }
    QString out;
    out.reserve(value.size());
    // Drops a backslash and keeps the character after it: "Till \"A\"" gives Till "A". A backslash
    // at the very end has nothing to escape and stays in the result.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size())
            ++i;
        out.append(value[i]);
    }
    return out;
}

} // namespace

std::shared_ptr<PairingViewModel> PairingViewModel::create(AppModel *model)
{
    // make_shared cannot reach the private constructor. The shared_ptr is required, since next()
    // and connect() call shared_from_this().
    return std::shared_ptr<PairingViewModel>(new PairingViewModel(model));
}

PairingViewModel::PairingViewModel(AppModel *model)
    : model_(model)
{
    // Written straight to the field: nobody can be connected to changed() during construction.
    label_ = computerName();
}

PairingViewModel::~PairingViewModel() = default;

void PairingViewModel::setAddress(const QString &address)
{
    // The comparison, repeated in the other setters, also ends the loop when a listener of
    // changed() writes the same value back.
    if (address == address_)
        return;
    address_ = address;
    Q_EMIT changed();
}

void PairingViewModel::setCode(const QString &code)
{
    if (code == code_)
        return;
    code_ = code;
    Q_EMIT changed();
}

void PairingViewModel::setLabel(const QString &label)
{
    if (label == label_)
        return;
    label_ = label;
    Q_EMIT changed();
}

void PairingViewModel::setStep(int step)
{
    if (step == step_)
        return;
    step_ = step;
    Q_EMIT changed();
}

void PairingViewModel::setError(const QString &error)
{
    if (error == error_)
        return;
    error_ = error;
    Q_EMIT changed();
}

void PairingViewModel::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    Q_EMIT changed();
}

void PairingViewModel::cancel()
{
    const Finish finish = onFinish_; // the callback may replace or drop it
    finish(std::nullopt);
}

void PairingViewModel::back()
{
    setStep(1);
    setError({});
}

void PairingViewModel::startNext()
{
    // A QCoro task starts running when called, so the form errors of next() are already set when
    // this line returns. Dropping the task object does not stop the coroutine.
    QCoro::Task<> task = next();
    Q_UNUSED(task); // runs on by itself; next() catches everything
}

void PairingViewModel::startConnect()
{
    QCoro::Task<> task = connect();
    Q_UNUSED(task);
}

QCoro::Task<> PairingViewModel::next()
{
    if (busy_)
        co_return;
    // Declared before the scope guard below, so it is destroyed after it: setBusy(false) still
    // runs on a living object even when this was the last reference.
    const std::shared_ptr<PairingViewModel> keep = shared_from_this();

    setError({});
    if (TextTrim::spacesAndTabs(address_).isEmpty()) {
        setError(Loc::t(u"pair.err_address"_s));
        co_return;
    }
    if (TextTrim::spacesAndTabs(code_).isEmpty()) {
        setError(Loc::t(u"pair.err_code"_s));
        co_return;
    }
    if (!model_)
        co_return;

    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    try {
        // The address exactly as typed: the probe trims it itself.
        ShopCandidate found = co_await PairingService::probe(model_->transport(), address_, false);
        // The candidate is stored and published before the step changes, so a listener that draws
        // step 2 finds the shop already there.
        candidate_ = std::move(found);
        Q_EMIT changed();
        setStep(2);
    } catch (const StaffError &error) {
        qCWarning(lcUi) << "shop probe failed:" << staffErrorKindName(error.kind) << error.httpStatus;
        setError(Messages::forError(error));
    } catch (const std::exception &error) {
        qCWarning(lcUi) << "shop probe failed:" << error.what();
        setError(Loc::t(u"pair.err_connect"_s, describe(error)));
    }
}

QCoro::Task<> PairingViewModel::connect()
{
    if (busy_ || !candidate_)
        co_return;
    const std::shared_ptr<PairingViewModel> keep = shared_from_this();

    setBusy(true);
    // Runs when the coroutine ends, thus after onFinish or the error below: busy is still true
    // while the callback runs.
    const auto idle = qScopeGuard([this] { setBusy(false); });
    const QString code = TextTrim::spacesAndTabs(code_);
    const QString label = TextTrim::spacesAndTabs(label_);

    // Outcome of the attempt: a value means success, none means failure holds the text. It is
    // acted on after the handlers, so what the finish callback does is not taken for a pairing
    // error.
    std::optional<PairedShop> paired;
    QString failure;
    try {
        paired = co_await pairAndSave(*candidate_, code, label);
    } catch (const StaffError &error) {
        qCWarning(lcUi) << "pairing failed:" << staffErrorKindName(error.kind) << error.httpStatus;
        failure = Messages::forError(error);
    } catch (const std::exception &error) {
        qCWarning(lcUi) << "pairing failed:" << error.what();
        failure = Loc::t(u"pair.err_pair"_s, describe(error));
    }

    if (paired) {
        const Finish finish = onFinish_;
        finish(*paired);
        // step stays 2: the shell closes the window
    } else {
        // The error line belongs to step 1, so a failed pairing goes back there. The typed
        // address, code and label are untouched and can be sent again.
        setStep(1);
        setError(failure);
    }
}

// Throws on failure and returns only a shop that is already saved. The parameters are taken by
// value because the coroutine outlives the full expression that called it, and candidate_ may
// change meanwhile.
QCoro::Task<PairedShop> PairingViewModel::pairAndSave(ShopCandidate candidate, QString code, QString label)
{
    if (!model_)
        throw PairingFailed(u"no application model"_s);
    // Copies: they stay alive with this task whatever happens to the model.
    const std::shared_ptr<HttpTransport> transport = model_->transport();
    const std::shared_ptr<DeviceKeyStore> keys = model_->keys();
    const std::shared_ptr<ShopRepository> repo = model_->repo();
    const QString version = AppInfo::version();

    // Checked before the key is made, so that a full list costs neither a key nor a request. With
    // a limit of 8, seven stored shops pass and eight do not.
    if (repo->load().size() >= shopLimit)
        throw StaffError(StaffErrorKind::localValidation, 0, u"err.shop_limit"_s);

    // Outside the try block, since a failure here leaves no key to delete. Whatever throws inside
    // the block below leads to the deletion of this key.
    const CreatedKey key = co_await keys->createKey();

    std::exception_ptr failure;
    PairedShop shop;
    QStringList replacedKeys;
    try {
        const StaffApi api(transport, candidate.endpoint);
        const PairResponse answer = co_await api.pair(code, key.publicKeyPem, label, pairingPlatform, version);
        if (answer.product != shopProductWireName(candidate.endpoint.product()))
            throw StaffError(StaffErrorKind::notAnApp, 200, u"produkt nie zgadza się"_s);
        // The answer must name the host that the probe found and the user confirmed in step 2;
        // otherwise nothing is saved.
        if (!sameHost(answer.host, candidate.host))
            throw StaffError(StaffErrorKind::hostMismatch, 200, u"host nie zgadza się z info"_s);
        // Without an id every request would be refused, and the next such
        // answer would replace this shop.
        if (answer.deviceId.isEmpty())
            throw StaffError(StaffErrorKind::notAnApp, 200, u"brak identyfikatora urządzenia"_s);

        shop.shopRoot = candidate.endpoint.root().toString(QUrl::FullyEncoded);
        shop.product = candidate.endpoint.product();
        shop.host = answer.host;
        shop.deviceId = answer.deviceId;
        shop.keyId = key.keyId;
        shop.me = answer.me;
        shop.maxInput = answer.maxInput;
        shop.label = label;
        // Whole seconds: the file holds no fractions.
        shop.pairedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);

        // From this read to the save there is no await, so another pairing
        // that runs at the same time cannot slip in between.
        const QList<PairedShop> stored = repo->load();
        // Counted again because the awaits above let other code run: a second pairing may have
        // stored the eighth shop since the first check.
        if (stored.size() >= shopLimit)
            throw StaffError(StaffErrorKind::localValidation, 0, u"err.shop_limit"_s);
        // Collects the keys of entries that this shop takes over. They are deleted only after the
        // save succeeded, so a failed save leaves the old entry with a usable key.
        for (const PairedShop &existing : stored) {
            if (existing.deviceId != shop.deviceId)
                continue;
            // The same id from another shop would silently replace that shop.
            if (!sameHost(existing.host, shop.host))
                throw StaffError(StaffErrorKind::localValidation, 0, u"urządzenie już sparowane z innym sklepem"_s);
            // An entry that already uses the new key must not be listed, or the key just saved
            // would be deleted below.
            if (existing.keyId != shop.keyId)
                replacedKeys.append(existing.keyId);
        }
        if (const std::optional<QString> writeError = repo->save(shop))
            throw PairingFailed(*writeError);
    } catch (...) {
        failure = std::current_exception();
    }

    // C++ allows no co_await inside a catch handler, so the exception is kept, the unused key
    // deleted here, and the exception then thrown on to connect().
    if (failure) {
        co_await keys->deleteKey(key.keyId);
        std::rethrow_exception(failure);
    }
    // The shop was paired again under a new key: the old one signs nothing any more.
    for (const QString &old : std::as_const(replacedKeys))
        co_await keys->deleteKey(old);
    co_return shop;
}

void PairingViewModel::applyPasted(const QString &text, PairingField field)
{
    // The link is tried first whatever the field is, so a link pasted into the label fills address
    // and code and leaves the label alone.
    if (const std::optional<PairingLink> link = PairingLink::parse(text)) {
        setAddress(link->root);
        setCode(link->code);
    } else {
        const QString trimmed = TextTrim::whitespace(text);
        switch (field) {
        case PairingField::address:
            setAddress(trimmed);
            break;
        case PairingField::code:
            setCode(PairingLink::cleanCode(trimmed));
            break;
        case PairingField::label:
            setLabel(Graphemes::first(trimmed, labelLimit));
            break;
        }
    }
    // Comes last and runs on both paths: an older message would no longer fit the new input.
    setError({});
}

QString PairingViewModel::computerName()
{
    QString machineInfo;
    QFile file(u"/etc/machine-info"_s);
    // A file that is absent or unreadable is no error: the text stays empty and the rule below
    // falls back to the host name.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        machineInfo = QString::fromUtf8(file.readAll());
    return computerName(machineInfo, QSysInfo::machineHostName());
}

QString PairingViewModel::computerName(const QString &machineInfo, const QString &hostName)
{
    QString pretty;
    // There is no break, so with several PRETTY_HOSTNAME lines the last one wins, as with repeated
    // shell assignments. An empty last value brings back the host name.
    for (const QStringView line : QStringView(machineInfo).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        // sizeof counts the closing zero of the literal, hence the minus one: 17 - 1 = 16
        // characters are skipped.
        if (trimmed.startsWith(u"PRETTY_HOSTNAME="))
            pretty = unquote(trimmed.sliced(qsizetype(sizeof("PRETTY_HOSTNAME=") - 1)));
    }
    return Graphemes::first(pretty.isEmpty() ? hostName : pretty, labelLimit);
}
