#include "model/JsonSettingsStore.h"

#include "model/JsonFiles.h"
#include "model/ModelLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QMutexLocker>

JsonSettingsStore::JsonSettingsStore(QString url)
    : url_(std::move(url))
{
}

AppSettings JsonSettingsStore::load()
{
    QMutexLocker locker(&lock_);
    QFile file(url_);
    if (!file.open(QIODevice::ReadOnly)) {
        // No file yet is the normal first start; one that is there but cannot
        // be opened is worth a trace.
        if (file.exists())
            qCWarning(lcModel) << "settings file cannot be read, using defaults:" << file.errorString();
        return AppSettings{};
    }
    const std::optional<AppSettings> settings = decode(file.readAll());
    if (!settings) {
        qCWarning(lcModel) << "settings file is not a JSON object, using defaults";
        return AppSettings{};
    }
    return *settings;
}

void JsonSettingsStore::save(const AppSettings &settings)
{
    QMutexLocker locker(&lock_);
    if (const std::optional<QString> failure = JsonFiles::writeAtomically(url_, encode(settings.normalized())))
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
