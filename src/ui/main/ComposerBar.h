#pragma once

#include <QWidget>

class ComposerField;
class IconButton;
class InputShell;
class MainViewModel;

// The 104-pixel reply bar: the reply field in its shell, the send button,
// the hint about the send key and, from 80 % of the shop's limit on, the
// character counter (amber, red once over the limit). The field mirrors the
// view model's reply text both ways; it is read-only while a reply is on its
// way and takes the focus whenever the view model's focus token changes.
class ComposerBar : public QWidget {
    Q_OBJECT

public:
    explicit ComposerBar(MainViewModel *vm, QWidget *parent = nullptr);

    void refresh();

    ComposerField *field() const { return field_; }
    InputShell *shell() const { return shell_; }
    IconButton *sendButton() const { return send_; }
    QString hint() const { return hint_; }
    // The counter as drawn ("1712 / 2000"); empty while it is hidden.
    QString counter() const { return counter_; }
    QColor counterColor() const { return counterColor_; }

    // The counter for `count` characters against `limit`: shown from 80 %
    // of the limit, red (accent1) over it, amber otherwise.
    static bool counterShown(qint64 count, qint64 limit);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    MainViewModel *vm_;
    ComposerField *field_;
    InputShell *shell_;
    IconButton *send_;
    QString hint_;
    QString counter_;
    QColor counterColor_;
};
