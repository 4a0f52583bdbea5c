#include "model/JsonSettingsStore.h"

#include "model/JsonFiles.h"
#include "model/ModelLog.h"

#include <QJsonDocument>
#include <QMutexLocker>

JsonSettingsStore::JsonSettingsStore(QString url)
    : url_(std::move(url))
{
}

AppSettings JsonSettingsStore::load()
{
    QMutexLocker locker(&lock_);
    const JsonFiles::LocalFile file = JsonFiles::read(url_);
    if (!file.bytes) {
        // No file yet is the normal first start; one that is there but cannot
        // be read is worth a trace.
        if (file.exists)
            qCWarning(lcModel) << "settings file cannot be read, using defaults:" << file.reason;
        return AppSettings{};
    }
    const std::optional<AppSettings> settings = decode(*file.bytes);
    if (!settings) {
        qCWarning(lcModel) << "settings file is not a JSON object, using defaults";
        return AppSettings{};
    }
    return *settings;
}

void JsonSettingsStore::save(const AppSettings &settings)
{
    QMutexLocker locker(&lock_);
    const QByteArray bytes = encode(settings.normalized());
    // A file that does not read (a slip in a hand edit, say) would be gone
    // for good once replaced by the defaults: keep it beside, as the shop
    // file does, and leave it in place when that is not possible.
    const JsonFiles::LocalFile current = JsonFiles::read(url_);
    if (current.exists && !(current.bytes && decode(*current.bytes))) {
        if (const std::optional<QString> failure = JsonFiles::keepUnreadable(url_, current)) {
            qCWarning(lcModel) << "settings not saved: the unreadable file cannot be kept aside:" << *failure;
            return;
        }
    }
    if (const std::optional<QString> failure = JsonFiles::writeAtomically(url_, bytes))
        qCWarning(lcModel) << "settings not saved:" << *failure;
}

std::optional<AppSettings> JsonSettingsStore::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return AppSettings::fromJson(document.object()).normalized();
}

QByteArray JsonSettingsStore::encode(const AppSettings &settings)
{
    return JsonFiles::pretty(QJsonDocument(settings.toJson()));
}
