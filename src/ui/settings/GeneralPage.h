#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "model/AppModel.h"
class LanguagePicker;
class SegmentedPills;
class ToggleRow;

// The third settings page: language, appearance, the keys that send a
// reply, the background poll period, start at login, opening the main window
// at start and keeping the program running when it is closed. Every control
// writes through AppModel::updateSettings; start at login first asks the
// shell (when there is one) to register or unregister the program, then
// stores the choice whatever came of it.
class GeneralPage : public QWidget {
    Q_OBJECT

public:
    explicit GeneralPage(AppModel *model, QWidget *parent = nullptr);

    LanguagePicker *languagePicker() const { return language_; }
    SegmentedPills *appearancePills() const { return appearance_; }
    SegmentedPills *sendPills() const { return send_; }
    SegmentedPills *pollPills() const { return poll_; }
    // Start at login, open at start, close to the tray.
    QList<ToggleRow *> toggleRows() const { return toggles_; }

private:
    void sync();

    QPointer<AppModel> model_;
    LanguagePicker *language_ = nullptr;
    SegmentedPills *appearance_ = nullptr;
    SegmentedPills *send_ = nullptr;
    SegmentedPills *poll_ = nullptr;
    QList<ToggleRow *> toggles_;
};
