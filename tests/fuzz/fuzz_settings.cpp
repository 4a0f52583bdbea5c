// The settings reader over any file content: it gives normalised settings
// (every enumerated member in its allowed set, the current version), which
// are written and read back unchanged; a member's wrong type spoils only
// that member.
#include "FuzzInput.h"

#include "model/JsonSettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

template <std::size_t N>
bool among(const std::array<int, N> &choices, int value)
{
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

void checkNormal(const AppSettings &s)
{
    FUZZ_CHECK(s.settingsVersion == AppSettings::currentVersion);
    FUZZ_CHECK(among(AppSettings::backgroundPollChoices, s.backgroundPollSeconds));
    FUZZ_CHECK(among(AppSettings::bubbleChoices, s.bubbleSeconds));
    FUZZ_CHECK(s.notifyStyle >= 0 && s.notifyStyle <= 2);
    FUZZ_CHECK(AppSettings::appearanceChoices().contains(s.appearance));
    FUZZ_CHECK(s.normalized() == s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<AppSettings> settings = JsonSettingsStore::decode(bytes);
    if (!settings)
        return 0;
    checkNormal(*settings);

    const QByteArray written = JsonSettingsStore::encode(*settings);
    const std::optional<AppSettings> reread = JsonSettingsStore::decode(written);
    FUZZ_CHECK(reread && *reread == *settings);
    FUZZ_CHECK(JsonSettingsStore::encode(*reread) == written);
    if (!settings->activeDeviceId)
        FUZZ_CHECK(!QJsonDocument::fromJson(written).object().contains(QLatin1String("activeDeviceId")));

    // Member by member: a member turned into a value of the wrong type reads
    // as a missing one, whatever the other members hold.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const AppSettings raw = AppSettings::fromJson(object);
    if (!object.isEmpty()) {
        QJsonObject spoiled = object;
        const QString key = object.keys().first();
        spoiled.insert(key, QJsonValue(QJsonArray{}));
        QJsonObject dropped = object;
        dropped.remove(key);
        FUZZ_CHECK(AppSettings::fromJson(spoiled) == AppSettings::fromJson(dropped));
    }
    checkNormal(raw.normalized());
    return 0;
}
