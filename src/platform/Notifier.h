#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

// The conversation a system notification leads to.
struct NoticeTarget {
    QString deviceId;
    qint64 threadId = 0;
    bool operator==(const NoticeTarget &) const = default;
};

// One system notification as the shell asks for it. Title and body are plain
// text (shop and customer text among them): the notifier escapes them where
// the server would read markup.
struct SystemNotice {
    QString title;
    QString body;
    std::optional<NoticeTarget> target; // none for the test notification
    bool sound = false;                 // the message sound, else silent
    bool operator==(const SystemNotice &) const = default;
};

// What a click on a notification hands back.
struct NoticeActivation {
    std::optional<NoticeTarget> target; // as posted
    QString activationToken;            // the server's token for raising a window; may be empty
};
Q_DECLARE_METATYPE(NoticeActivation)

// The system's notifications, seen from the shell. Main thread only.
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Hands the notice to the system and returns at once. When no
    // notification server runs, or it refuses or fails, nothing is shown and
    // nothing is reported (only logged).
    virtual void post(const SystemNotice &notice) = 0;

Q_SIGNALS:
    // The user chose a notification that this process posted and still holds
    // (its default action); at most once per notification.
    void activated(const NoticeActivation &activation);
};
