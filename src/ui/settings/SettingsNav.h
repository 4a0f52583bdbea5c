#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

// The settings window's sidebar: one entry per page, from the top (52 of
// padding above, 12 at the sides, 6 between entries 38 high). The selected
// entry has the selected fill, the medium font and an accent bar at its
// leading edge; the entry under the pointer (when not selected) the hover
// fill. A click on an entry selects it and emits selected() at once. An
// index outside the entries selects none.
//
// The sidebar takes focus by Tab only; with focus from the keyboard the
// selected entry shows a FocusRing, and Up and Down select the entry above
// or below (emitting selected()) as a click would.
class SettingsNav : public QWidget {
    Q_OBJECT

public:
    SettingsNav(const QStringList &items, int selection, QWidget *parent = nullptr);

    int selection() const { return selection_; }
    void setSelection(int selection);
    std::optional<int> hover() const { return hover_; }
    // Whether the selected entry shows the focus ring.
    bool showsFocusRing() const;

    // Entry i's rectangle in widget coordinates.
    QRect entryRect(int index) const;
    int entryAt(QPoint pos) const; // -1 for none

    static constexpr int sidebarWidth = 210;

Q_SIGNALS:
    void selected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStringList items_;
    int selection_ = 0;
    std::optional<int> hover_;
    int pressed_ = -1;
    bool keyboardFocus_ = false;
};
