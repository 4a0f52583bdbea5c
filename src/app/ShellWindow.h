#pragma once

#include <QWidget>

// A fixed-size window around stand-in content (the settings and pairing
// windows of runs without the window libraries).
class ShellWindow : public QWidget {
    Q_OBJECT

public:
    // parent: none for a free window; a window for a dialog over it.
    ShellWindow(QSize size, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    QWidget *content() const { return content_; }

    // Centres the window over `over`, or on the primary screen when none.
    void centreOver(const QWidget *over);

private:
    QWidget *content_ = nullptr;
};
