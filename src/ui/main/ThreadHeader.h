#pragma once

#include <QWidget>

class AvatarView;
class IconButton;
class MainViewModel;
class PillButton;

// The 76-pixel bar above the transcript: the customer's avatar, the
// conversation's title and status line, and the close, release and
// customer-panel buttons by the conversation's state. With no conversation
// loaded it is an empty bar with its bottom hairline. Title and status are
// painted as plain text.
class ThreadHeader : public QWidget {
    Q_OBJECT

public:
    explicit ThreadHeader(MainViewModel *vm, QWidget *parent = nullptr);

    // Reads the view model again.
    void refresh();

    AvatarView *avatar() const { return avatar_; }
    IconButton *closeButton() const { return close_; }
    PillButton *releaseButton() const { return release_; }
    IconButton *customerButton() const { return customer_; }
    // The status line as drawn: the status text, the separator and "#id".
    QString statusText() const { return status_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    MainViewModel *vm_;
    AvatarView *avatar_;
    IconButton *close_;
    PillButton *release_;
    IconButton *customer_;
    QString title_;
    QString status_;
    QColor statusColor_;
    double textLeft_ = 0;
    double textRight_ = 0;
};
