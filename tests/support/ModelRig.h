#pragma once

#include "FakeTransport.h"
#include "MemoryKeyStore.h"

#include "api/PairedShop.h"
#include "model/AppModel.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Everything an AppModel needs, for tests: the two files in a fresh temporary
// folder, an in-memory key store, a scripted transport and a hand-moved
// clock. Shops added with addShop() get a real key in the key store, so the
// model's clients sign their requests; the transport tells shops apart by
// the URL host.
struct ModelRig {
    ModelRig();

    QString settingsPath() const { return dir.filePath(QStringLiteral("settings.json")); }
    QString shopsPath() const { return dir.filePath(QStringLiteral("shops.json")); }

    // Creates a key and stores a shop at https://<host>/ in shops.json.
    PairedShop addShop(const QString &host);
    // Writes settings.json as given (raw JSON text).
    void writeSettings(const QByteArray &json) const;

    std::unique_ptr<AppModel> makeModel();

    QTemporaryDir dir;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<JsonShopRepository> repo;
    std::shared_ptr<JsonSettingsStore> settingsStore;
    double now = 1'000'000.0;
};

// The host of a request sent through the rig's transport.
QString hostOf(const FakeTransport::Sent &sent);
