#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "model/AppModel.h"
class PillButton;
class SegmentedPills;
class ToggleRow;

// The second settings page: the notice style, how long a floating notice
// stays, the sound, the three kinds of notice, the message preview, and a
// button that asks the shell for a test notice. Every control shows the
// model's settings and writes only through AppModel::updateSettings; the
// page follows changes made elsewhere.
class NotificationsPage : public QWidget {
    Q_OBJECT

public:
    explicit NotificationsPage(AppModel *model, QWidget *parent = nullptr);

    SegmentedPills *stylePills() const { return style_; }
    SegmentedPills *durationPills() const { return duration_; }
    QList<ToggleRow *> toggleRows() const { return toggles_; }
    PillButton *testButton() const { return test_; }

private:
    void sync();

    QPointer<AppModel> model_;
    SegmentedPills *style_ = nullptr;
    SegmentedPills *duration_ = nullptr;
    QList<ToggleRow *> toggles_;
    PillButton *test_ = nullptr;
};
