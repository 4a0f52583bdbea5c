#include "model/AppSettings.h"

#include <QJsonValue>

#include <algorithm>
#include <limits>

namespace {

// A member that is missing, null or of another JSON type keeps fallback.
bool readBool(const QJsonObject &object, QLatin1StringView key, bool fallback)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

QString readString(const QJsonObject &object, QLatin1StringView key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

// Only whole numbers count as integers (30.5 or 1e300 take the fallback);
// a whole number beyond int is clamped, which normalises alike.
int readInt(const QJsonObject &object, QLatin1StringView key, int fallback)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return fallback;
    constexpr qint64 none = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(none);
    if (whole == none && value.toDouble() != static_cast<double>(none))
        return fallback;
    return static_cast<int>(std::clamp<qint64>(whole, std::numeric_limits<int>::min(),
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
    const AppSettings fresh;
    AppSettings s;
    const QJsonValue active = object.value(QLatin1StringView("activeDeviceId"));
    s.activeDeviceId = active.isString() ? std::optional<QString>(active.toString()) : std::nullopt;
    s.notifyNewRequests = readBool(object, QLatin1StringView("notifyNewRequests"), fresh.notifyNewRequests);
    s.notifyCustomerMessages = readBool(object, QLatin1StringView("notifyCustomerMessages"), fresh.notifyCustomerMessages);
    s.notifyAllCustomerMessages = readBool(object, QLatin1StringView("notifyAllCustomerMessages"), fresh.notifyAllCustomerMessages);
    s.notifyShowPreview = readBool(object, QLatin1StringView("notifyShowPreview"), fresh.notifyShowPreview);
    s.notifyStyle = readInt(object, QLatin1StringView("notifyStyle"), fresh.notifyStyle);
    s.bubbleSeconds = readInt(object, QLatin1StringView("bubbleSeconds"), fresh.bubbleSeconds);
    s.notifySound = readBool(object, QLatin1StringView("notifySound"), fresh.notifySound);
    s.language = readString(object, QLatin1StringView("language"), fresh.language);
    s.startAtLogin = readBool(object, QLatin1StringView("startAtLogin"), fresh.startAtLogin);
    s.openWindowOnStart = readBool(object, QLatin1StringView("openWindowOnStart"), fresh.openWindowOnStart);
    s.closeToTray = readBool(object, QLatin1StringView("closeToTray"), fresh.closeToTray);
    s.enterSends = readBool(object, QLatin1StringView("enterSends"), fresh.enterSends);
    s.backgroundPollSeconds = readInt(object, QLatin1StringView("backgroundPollSeconds"), fresh.backgroundPollSeconds);
    // A file without a version is of the oldest form and gets migrated.
    s.settingsVersion = readInt(object, QLatin1StringView("settingsVersion"), 0);
    s.trayHintShown = readBool(object, QLatin1StringView("trayHintShown"), fresh.trayHintShown);
    s.customerPanelOpen = readBool(object, QLatin1StringView("customerPanelOpen"), fresh.customerPanelOpen);
    s.appearance = readString(object, QLatin1StringView("appearance"), fresh.appearance);
    return s;
}

QJsonObject AppSettings::toJson() const
{
    QJsonObject o;
    if (activeDeviceId)
        o.insert(QLatin1StringView("activeDeviceId"), *activeDeviceId);
    o.insert(QLatin1StringView("notifyNewRequests"), notifyNewRequests);
    o.insert(QLatin1StringView("notifyCustomerMessages"), notifyCustomerMessages);
    o.insert(QLatin1StringView("notifyAllCustomerMessages"), notifyAllCustomerMessages);
    o.insert(QLatin1StringView("notifyShowPreview"), notifyShowPreview);
    o.insert(QLatin1StringView("notifyStyle"), notifyStyle);
    o.insert(QLatin1StringView("bubbleSeconds"), bubbleSeconds);
    o.insert(QLatin1StringView("notifySound"), notifySound);
    o.insert(QLatin1StringView("language"), language);
    o.insert(QLatin1StringView("startAtLogin"), startAtLogin);
    o.insert(QLatin1StringView("openWindowOnStart"), openWindowOnStart);
    o.insert(QLatin1StringView("closeToTray"), closeToTray);
    o.insert(QLatin1StringView("enterSends"), enterSends);
    o.insert(QLatin1StringView("backgroundPollSeconds"), backgroundPollSeconds);
    o.insert(QLatin1StringView("settingsVersion"), settingsVersion);
    o.insert(QLatin1StringView("trayHintShown"), trayHintShown);
    o.insert(QLatin1StringView("customerPanelOpen"), customerPanelOpen);
    o.insert(QLatin1StringView("appearance"), appearance);
    return o;
}
