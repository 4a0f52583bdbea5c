#pragma once

#include <QWidget>

#include <functional>

// The settings and the pairing window: a fixed-size window around content
// built elsewhere. Closing it (its button, Ctrl+W, the window manager)
// deletes it together with its content; `onClosed` runs first.
class ShellWindow : public QWidget {
    Q_OBJECT

public:
    // parent: none for a free window; a window for a window-modal one over it.
    ShellWindow(QSize size, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    QWidget *content() const { return content_; }

    // Centres the window over `over`, or on the primary screen when none.
    void centreOver(const QWidget *over);

    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *content_ = nullptr;
};
