#pragma once

#include <QWidget>

#include <optional>

class PillButton;

// The 84-pixel bar in place of the reply bar: a sentence (at most two
// lines, cut after the second) and an optional primary button on a soft
// card. The button emits triggered(); it is disabled while busy.
class ActionBar : public QWidget {
    Q_OBJECT

public:
    explicit ActionBar(QWidget *parent = nullptr);

    void setContent(const QString &text, const std::optional<QString> &button, bool busy);
    QString text() const { return text_; }
    PillButton *button() const { return button_; }
    // The sentence's box inside the bar.
    QRectF textRect() const;

    QSize sizeHint() const override;

signals:
    void triggered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QRectF card() const;

    QString text_;
    PillButton *button_;
};
