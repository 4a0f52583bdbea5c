/*
 * Gives models shared fakes and files in one temporary folder, so a second makeModel() on the same
 * rig works with the same shops, keys and settings.
 */
#include "ModelRig.h"

#include "ModelFixtures.h"

#include <QFile>

ModelRig::ModelRig()
    : repo(std::make_shared<JsonShopRepository>(dir.filePath(QStringLiteral("shops.json")))),
      settingsStore(std::make_shared<JsonSettingsStore>(dir.filePath(QStringLiteral("settings.json"))))
{
}

PairedShop ModelRig::addShop(const QString &host)
{
    const CreatedKey key = ModelFixtures::run(keys->createKey());
    const PairedShop shop = ModelFixtures::shop(host, {}, key.keyId);
    repo->save(shop);
    return shop;
}

void ModelRig::writeSettings(const QByteArray &json) const
{
    QFile file(settingsPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(json);
}

std::unique_ptr<AppModel> ModelRig::makeModel()
{
    // The clock reads the rig's `now` through `this`, so the rig must outlive the model.
    return std::make_unique<AppModel>(transport, repo, keys, settingsStore, [this] { return now; });
}

QString hostOf(const FakeTransport::Sent &sent)
{
    return sent.request.url.host();
}
