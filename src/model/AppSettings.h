#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// All user settings as one value, stored as one JSON object in settings.json.
//
// A default-constructed value is the fresh value used when there is no
// readable file (settingsVersion 3). Reading a file is lenient member by
// member: a member that is missing, null or of the wrong type takes its
// member default, which equals the fresh value except for settingsVersion
// (0, so that a file without it is migrated as the oldest form).
struct AppSettings {
    std::optional<QString> activeDeviceId; // the shop shown in the main window
    bool notifyNewRequests = true;
    bool notifyCustomerMessages = true;
    bool notifyAllCustomerMessages = true;
    bool notifyShowPreview = true;
    int notifyStyle = 0;            // 0 own panels, 1 system notifications, 2 both
    int bubbleSeconds = 10;         // lifetime of a floating notice; 0 = until closed
    bool notifySound = true;
    QString language;               // language code; empty = the system's language
    bool startAtLogin = false;
    bool openWindowOnStart = true;
    bool closeToTray = true;
    bool enterSends = true;         // false: Ctrl+Enter sends
    int backgroundPollSeconds = 15; // period of the background poll
    int settingsVersion = currentVersion;
    bool trayHintShown = false;
    bool customerPanelOpen = true;
    QString appearance = QStringLiteral("night"); // "night" or "day"

    static constexpr int currentVersion = 3;

    // The values normalized() keeps, in the order the settings pages offer them.
    static constexpr std::array<int, 4> bubbleChoices{5, 10, 30, 0};
    static constexpr std::array<int, 4> backgroundPollChoices{15, 30, 60, 120};
    static QList<QString> appearanceChoices(); // "night", "day"

    // A copy migrated from older stored forms and forced into the allowed
    // values; normalising a normalised value changes nothing.
    AppSettings normalized() const;

    // Member-by-member reading of a settings object (not normalised).
    // Integers outside the range of int are clamped to it, which gives the
    // same normalised result as the full value.
    static AppSettings fromJson(const QJsonObject &object);

    // All members; activeDeviceId only when it is set.
    QJsonObject toJson() const;

    bool operator==(const AppSettings &) const = default;
};
