#pragma once

#include "model/AppModel.h"
#include "model/TessaroHost.h"

#include <QObject>
#include <QStringList>

// A shell for page tests: records every call as one line of text. At
// setStartAtLogin it also notes the model's stored value at that moment, to
// tell whether the page asked the shell before saving.
class RecordingHost : public QObject, public TessaroHost {
public:
    explicit RecordingHost(AppModel *model = nullptr) : model_(model) {}

    void openSettings() override { calls.append(QStringLiteral("openSettings")); }
    void startPairing() override { calls.append(QStringLiteral("startPairing")); }
    void showDisconnected(const QString &host, bool confirmed) override
    {
        calls.append(QStringLiteral("showDisconnected %1 %2").arg(host, confirmed ? u"yes" : u"no"));
    }
    void setStartAtLogin(bool on) override
    {
        calls.append(QStringLiteral("setStartAtLogin %1 (stored %2)")
                         .arg(on ? u"on" : u"off", model_ && model_->settings().startAtLogin ? u"on" : u"off"));
    }
    void sendTestNotification() override { calls.append(QStringLiteral("sendTestNotification")); }

    QStringList calls;

private:
    AppModel *model_ = nullptr;
};
