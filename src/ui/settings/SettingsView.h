#pragma once

#include <QPointer>
#include <QWidget>

#include "model/AppModel.h"
class QScrollArea;
class SettingsNav;

// The settings window's content, 860 × 650: the sidebar (210 wide) and, in
// a scroll area, the selected page (0 shops, 1 notifications, 2 general, any
// other value about), padded 40 at the sides, 32 at the top (28 on the
// notifications page) and 24 at the bottom, on the canvas colour.
//
// Built with the current texts and colours; the window builds a new one on
// a change of language or appearance. A click in the sidebar switches the
// page at once and emits pageSelected().
class SettingsView : public QWidget {
    Q_OBJECT

public:
    SettingsView(AppModel *model, int page, QWidget *parent = nullptr);

    int page() const { return page_; }
    void setPage(int page);
    SettingsNav *nav() const { return nav_; }
    // The page widget shown now.
    QWidget *pageWidget() const;

    static QWidget *makePage(AppModel *model, int page);

Q_SIGNALS:
    void pageSelected(int page);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<AppModel> model_;
    int page_ = 0;
    SettingsNav *nav_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};
