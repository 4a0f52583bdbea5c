#pragma once

#include <QWidget>

#include <functional>

class Hairline;
class ThemedLabel;

// One row of a settings page: the title and, under it, the description
// (wrapping as needed) on the left, the control at the right end, a hairline
// along the bottom. At least 66 high, 10 of padding above and below.
//
// With `onTap` a click anywhere on the row (outside the control, which
// handles its own clicks) calls it, and the pointer shows a pointing hand
// over the row; without it the row ignores clicks and leaves the cursor alone.
// The row takes ownership of the control.
class SettingRow : public QWidget {
    Q_OBJECT

public:
    SettingRow(const QString &title, const QString &desc, QWidget *control, std::function<void()> onTap = {},
               QWidget *parent = nullptr);

    QWidget *control() const { return control_; }
    bool isTappable() const { return bool(onTap_); }
    ThemedLabel *titleLabel() const { return title_; }
    ThemedLabel *descLabel() const { return desc_; }

    static constexpr int minimumRowHeight = 66;

protected:
    void setOnTap(std::function<void()> onTap);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *control_ = nullptr;
    ThemedLabel *title_ = nullptr;
    ThemedLabel *desc_ = nullptr;
    std::function<void()> onTap_;
    bool pressed_ = false;
};
