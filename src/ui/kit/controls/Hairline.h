#pragma once

#include <QColor>
#include <QFlags>
#include <QWidget>

// A 1-pixel line laid over a view along one of its edges, taking no layout
// space and no clicks. It follows the view's size and stays above the view's
// other children. Leading and trailing follow the layout direction.
//
// Which line: exactly {top} or exactly {bottom} gives a horizontal line
// across the full width at that edge; any other set a vertical line across
// the full height, at the leading side for exactly {leading} and at the
// trailing side otherwise (so {top, bottom} draws at the trailing side).
class Hairline : public QWidget {
    Q_OBJECT

public:
    enum Edge {
        Top = 0x1,
        Leading = 0x2,
        Bottom = 0x4,
        Trailing = 0x8,
    };
    Q_DECLARE_FLAGS(Edges, Edge)

    // The line becomes a child of `view`, which owns it.
    Hairline(QWidget *view, Edges edges, const QColor &color);

    Edges edges() const { return edges_; }
    QColor color() const { return color_; }
    void setColor(const QColor &color);

    // The line's rectangle inside `bounds`.
    static QRect lineRect(Edges edges, const QRect &bounds, Qt::LayoutDirection direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    Edges edges_;
    QColor color_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Hairline::Edges)

// Lays a hairline over `view` and returns it (owned by the view).
Hairline *hairline(QWidget *view, Hairline::Edges edges, const QColor &color);
