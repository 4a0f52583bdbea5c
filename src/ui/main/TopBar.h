#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

class IconButton;
class MainViewModel;
class QAction;
class WindowDragArea;

// The bar across the top of the main window's content: the shop's label
// with its status dot in the middle (a click opens the settings), the time
// of the last inbox fetch, the refresh button (spinning while a refresh
// runs; it triggers the window's one refresh action) and the settings
// button. Dragging its empty parts moves the window. Its left part stays
// empty: the window manager draws the window's own title bar and buttons.
class TopBar : public QWidget {
    Q_OBJECT

public:
    TopBar(MainViewModel *vm, QAction *refresh, QWidget *parent = nullptr);

    void refresh();

    // The status dot: faint without an active shop, else red after a
    // failure, green once online, faint before.
    QColor dotColor() const;

    QAbstractButton *shopButton() const { return shop_; }
    IconButton *refreshButton() const { return refreshButton_; }
    IconButton *settingsButton() const { return settings_; }
    // The fetch time as drawn; empty before the first fetch.
    QString updatedText() const { return updated_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void openSettings();

    MainViewModel *vm_;
    WindowDragArea *drag_;
    QAbstractButton *shop_;
    IconButton *refreshButton_;
    IconButton *settings_;
    QString updated_;
};
