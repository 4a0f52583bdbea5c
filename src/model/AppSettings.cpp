#include "model/AppSettings.h"

#include "api/JsonRead.h"

#include <QJsonValue>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <variant>

namespace {

using namespace Qt::StringLiterals;

// One member of the stored object: its key and the field it fills.
struct Member {
    QLatin1StringView key;
    std::variant<bool AppSettings::*, int AppSettings::*, QString AppSettings::*,
                 std::optional<QString> AppSettings::*>
        field;
};

// Every member of settings.json, in the order of the fields.
const Member members[] = {
    {"activeDeviceId"_L1, &AppSettings::activeDeviceId},
    {"notifyNewRequests"_L1, &AppSettings::notifyNewRequests},
    {"notifyCustomerMessages"_L1, &AppSettings::notifyCustomerMessages},
    {"notifyAllCustomerMessages"_L1, &AppSettings::notifyAllCustomerMessages},
    {"notifyShowPreview"_L1, &AppSettings::notifyShowPreview},
    {"notifyStyle"_L1, &AppSettings::notifyStyle},
    {"bubbleSeconds"_L1, &AppSettings::bubbleSeconds},
    {"notifySound"_L1, &AppSettings::notifySound},
    {"language"_L1, &AppSettings::language},
    {"startAtLogin"_L1, &AppSettings::startAtLogin},
    {"openWindowOnStart"_L1, &AppSettings::openWindowOnStart},
    {"closeToTray"_L1, &AppSettings::closeToTray},
    {"enterSends"_L1, &AppSettings::enterSends},
    {"backgroundPollSeconds"_L1, &AppSettings::backgroundPollSeconds},
    {"settingsVersion"_L1, &AppSettings::settingsVersion},
    {"trayHintShown"_L1, &AppSettings::trayHintShown},
    {"customerPanelOpen"_L1, &AppSettings::customerPanelOpen},
    {"appearance"_L1, &AppSettings::appearance},
};

// What a member that cannot be read takes: the fresh value, but version 0,
// so that a file without a version is migrated as the oldest form.
AppSettings memberDefaults()
{
    AppSettings defaults;
    defaults.settingsVersion = 0;
    return defaults;
}

// A whole number beyond int is clamped, which normalises alike; a fraction
// or a number beyond 64 bits takes the default.
int readInt(const QJsonObject &object, QLatin1StringView key, int fallback)
{
    return int(std::clamp<qint64>(json::readInt(object, key, fallback), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

template <std::size_t N>
bool contains(const std::array<int, N> &choices, int value)
{
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

// The nearest choice; on a tie the earlier (smaller) one.
int nearestPollPeriod(int seconds)
{
    int best = AppSettings::backgroundPollChoices.front();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int choice : AppSettings::backgroundPollChoices) {
        const qint64 distance = qAbs(qint64(seconds) - qint64(choice));
        if (distance < bestDistance) {
            best = choice;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QList<QString> AppSettings::appearanceChoices()
{
    return {QStringLiteral("night"), QStringLiteral("day")};
}

AppSettings AppSettings::normalized() const
{
    AppSettings out = *this;
    const int version = settingsVersion;
    if (version <= 1) {
        // Older versions stored 30 as their default period and could turn
        // these two off without a visible switch.
        if (out.backgroundPollSeconds == 30)
            out.backgroundPollSeconds = 15;
        out.notifyAllCustomerMessages = true;
        out.notifyShowPreview = true;
    }
    if (version <= 2 && out.language.isEmpty())
        out.language = QStringLiteral("pl");
    out.backgroundPollSeconds = nearestPollPeriod(out.backgroundPollSeconds);
    if (!contains(bubbleChoices, out.bubbleSeconds))
        out.bubbleSeconds = 10;
    if (out.notifyStyle < 0 || out.notifyStyle > 2)
        out.notifyStyle = 0;
    if (!appearanceChoices().contains(out.appearance))
        out.appearance = QStringLiteral("night");
    out.settingsVersion = currentVersion;
    return out;
}

AppSettings AppSettings::fromJson(const QJsonObject &object)
{
    const AppSettings defaults = memberDefaults();
    AppSettings s;
    for (const Member &member : members) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_reference_t<decltype(s.*field)>;
                if constexpr (std::is_same_v<Value, bool>)
                    s.*field = json::readBool(object, member.key, defaults.*field);
                else if constexpr (std::is_same_v<Value, int>)
                    s.*field = readInt(object, member.key, defaults.*field);
                else if constexpr (std::is_same_v<Value, QString>)
                    s.*field = json::readString(object, member.key, defaults.*field);
                else
                    s.*field = json::readOptionalString(object, member.key);
            },
            member.field);
    }
    return s;
}

QJsonObject AppSettings::toJson() const
{
    QJsonObject o;
    for (const Member &member : members) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_cvref_t<decltype(this->*field)>;
                if constexpr (std::is_same_v<Value, std::optional<QString>>) {
                    if (this->*field)
                        o.insert(member.key, *(this->*field));
                } else {
                    o.insert(member.key, this->*field);
                }
            },
            member.field);
    }
    return o;
}
