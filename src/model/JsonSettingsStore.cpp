#include "model/JsonSettingsStore.h"

#include "model/JsonFiles.h"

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
    if (!file.open(QIODevice::ReadOnly))
        return AppSettings{};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return AppSettings{};
    return AppSettings::fromJson(document.object()).normalized();
}

void JsonSettingsStore::save(const AppSettings &settings)
{
    QMutexLocker locker(&lock_);
    JsonFiles::writeAtomically(url_, encode(settings.normalized()));
}

QByteArray JsonSettingsStore::encode(const AppSettings &settings)
{
    return JsonFiles::pretty(QJsonDocument(settings.toJson()));
}
