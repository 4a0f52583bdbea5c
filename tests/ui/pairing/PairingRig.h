/*
 * Gives one test a complete AppModel on real storage and clears the test's keys out of the keyring
 * afterwards. The constructor hands the key store a source of ids that also writes each id into
 * createdKeys, and the destructor deletes what that list names. keyringUsable makes one trial key,
 * and REQUIRE_KEYRING turns its answer into a skip or a failure, so it belongs before the first
 * rig.
 */
#pragma once

// A model as the program builds it, for pairing tests: the real transport
// (trusting the local test shop's certificate), the real key store over the
// Secret Service, and both files in a fresh temporary folder. Every key the
// store creates is recorded, so a test can tell whether it was kept.

#include "ModelFixtures.h"
#include "TestShop.h"

#include "api/SecretServiceKeyStore.h"
#include "api/StaffError.h"
#include "model/AppModel.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

struct PairingRig {
    explicit PairingRig(const QString &shopsPath = {})
    {
        // The lambda holds the list itself and not the rig, so it stays valid for as long as
        // someone shares the key store.
        auto created = createdKeys;
        keys = std::make_shared<SecretServiceKeyStore>(service(), [created] {
            const QUuid uuid = QUuid::createUuid();
            // Must spell the id just as the store does, "kc-" and the UUID in capitals without
            // braces; otherwise the clean-up and the tests would look for keys that do not exist.
            created->append(QStringLiteral("kc-") + uuid.toString(QUuid::WithoutBraces).toUpper());
            return uuid;
        });
        repo = std::make_shared<JsonShopRepository>(shopsPath.isEmpty() ? dir.filePath(QStringLiteral("shops.json"))
                                                                        : shopsPath);
        settings = std::make_shared<JsonSettingsStore>(dir.filePath(QStringLiteral("settings.json")));
        model = std::make_unique<AppModel>(TestShop::trustingTransport(), repo, keys, settings);
    }

    ~PairingRig()
    {
        // Ids stay on the list after the model has deleted their keys, so some of these may
        // already be gone.
        for (const QString &keyId : std::as_const(*createdKeys))
            ModelFixtures::run(keys->deleteKey(keyId));
    }

    static QString service() { return QStringLiteral("eu.corvala.tessaro.test-pairing.devicekey"); }

    // Any StaffError while loading counts as "no key"; other exceptions go through to the test.
    bool hasKey(const QString &keyId) const
    {
        try {
            ModelFixtures::run(keys->loadSigner(keyId));
            return true;
        } catch (const StaffError &) {
            return false;
        }
    }

    // Stores a shop directly, as an earlier pairing would have.
    void store(const PairedShop &shop) const { QVERIFY(!repo->save(shop)); }

    // Fails (or skips, unless TESSARO_REQUIRE_KEYRING=1) without a usable Secret Service.
    static bool keyringUsable(QString *problem)
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            *problem = QStringLiteral("no session bus");
            return false;
        }
        try {
            SecretServiceKeyStore store(service());
            // Creates a real key, because a session bus alone does not show that a key can be
            // stored. This store records nothing, so the probe deletes its key itself.
            const CreatedKey probe = ModelFixtures::run(store.createKey(), std::chrono::seconds(60));
            ModelFixtures::run(store.deleteKey(probe.keyId));
        } catch (const std::exception &error) {
            *problem = QString::fromUtf8(error.what());
            return false;
        }
        return true;
    }

    // Declared first and therefore destroyed last, after the model and the stores that keep their
    // files in it.
    QTemporaryDir dir;
    std::shared_ptr<QStringList> createdKeys = std::make_shared<QStringList>();
    std::shared_ptr<SecretServiceKeyStore> keys;
    std::shared_ptr<JsonShopRepository> repo;
    std::shared_ptr<JsonSettingsStore> settings;
    std::unique_ptr<AppModel> model;
};

// A macro because QFAIL and QSKIP return from the function they are written in; inside a helper
// they would leave only the helper.
#define REQUIRE_KEYRING()                                                                                              \
    do {                                                                                                               \
        QString problem;                                                                                               \
        if (!PairingRig::keyringUsable(&problem)) {                                                                    \
            if (qEnvironmentVariable("TESSARO_REQUIRE_KEYRING") == QLatin1String("1"))                                 \
                QFAIL(qPrintable(QStringLiteral("no usable Secret Service: ") + problem));                             \
            QSKIP(qPrintable(QStringLiteral("no usable Secret Service (") + problem                                    \
                             + QStringLiteral("); run inside scripts/test-session.sh")));                              \
        }                                                                                                              \
    } while (false)
