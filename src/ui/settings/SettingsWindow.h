#pragma once

#include <QPointer>
#include <QWidget>

#include "model/AppModel.h"
class SettingsView;

// The settings window: 860 × 650, fixed, a close button and no minimise
// button, titled "set.window", with a SettingsView on the shops page.
//
// The pages reach the shell through AppModel::host() (pairing, the notice
// after a disconnect, start at login, the test notice); without a host those
// requests are skipped. The window is not deleted on close; the shell drops
// it and builds a new one for the next opening (which starts on the shops
// page again). Placement is the shell's.
//
// A change of language or appearance (AppModel::uiRevisionChanged) rebuilds
// the whole content one event later, on the page that was shown, with every
// text and colour read again, and releases the old content with
// deleteLater(), so the control whose handler made the change is never
// deleted under it.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    explicit SettingsWindow(AppModel *model, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    int page() const { return page_; }
    void setPage(int page);
    SettingsView *content() const { return content_; }

    static constexpr int windowWidth = 860;
    static constexpr int windowHeight = 650;

private:
    void scheduleRebuild();
    void rebuild();

    QPointer<AppModel> model_;
    int page_ = 0;
    SettingsView *content_ = nullptr;
    bool rebuildQueued_ = false;
};
