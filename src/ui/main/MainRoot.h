#pragma once

#include <QPointer>
#include <QWidget>

class AppModel;
class MainView;
class MainViewModel;
class QAction;

// What the main window holds: the main view over the view model, built
// afresh whenever the application model's uiRevision changes (a new
// language or appearance), and the window's one refresh action (Ctrl+R),
// which outlives those rebuilds so that menus can share it. The old view
// is released with deleteLater, never inside its own event handler; the
// reply text lives in the view model and so survives.
//
// Building a view also sets the application's palette (Fusion style) from
// the theme, so that scroll bars, carets, menus and tooltips match.
class MainRoot : public QWidget {
    Q_OBJECT

public:
    MainRoot(AppModel *model, MainViewModel *vm, QWidget *parent = nullptr);

    // The view now shown (a new one after each rebuild).
    MainView *view() const;
    QAction *refreshAction() const { return refresh_; }

    // The application palette for the current appearance.
    static void applyPalette();

private:
    void rebuild();

    AppModel *model_;
    MainViewModel *vm_;
    QAction *refresh_;
    QPointer<MainView> view_;
    int revision_ = -1;
};
