#pragma once

#include "ui/kit/controls/PaintedButton.h"
#include "ui/kit/theme/RGB.h"

#include <optional>

// A capsule button with a title and an optional symbol. Primary buttons fill
// with the brand gradient; the others tint the surface they sit on
// (backdrop), darker by day and lighter by night. Clicks arrive as clicked().
//
// The button has a fixed size: `width` when given (the title is cut with an
// ellipsis if it does not fit), else its label plus 18 pixels of padding on
// each side (22 with a symbol); `height` always. Title and symbol are drawn
// as plain text on one line.
class PillButton : public PaintedButton {
    Q_OBJECT

public:
    struct Style {
        bool primary = false;
        RGB backdrop;              // the colour of the surface under the button
        std::optional<int> width;  // fixed width; absent: as wide as the label
        int height = 36;
    };

    // What the button draws for a state: either the brand gradient (primary)
    // or `fill` with its `edge`, then white at `highlight` and the backdrop at
    // `veil` opacity over it, and the label in `text`.
    struct Look {
        bool gradient = false;
        RGB fill;
        std::optional<RGB> edge;
        double highlight = 0;
        double veil = 0;
        RGB text;
    };

    PillButton(const QString &title, const QString &symbol, const Style &style,
               QWidget *parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString &title);
    QString symbol() const { return symbol_; } // empty: none
    void setSymbol(const QString &symbol);
    const Style &style() const { return style_; }
    void setStyle(const Style &style);

    QSize sizeHint() const override;

    // The colour rules by state; pure, reads only the day flag.
    static Look look(const Style &style, const ButtonState &state);
    // Horizontal padding on each side of the label.
    static double padding(bool hasSymbol);

protected:
    void paintContent(QPainter &painter, const ButtonState &state) override;

private:
    double labelWidth() const;
    void relayout();

    QString title_;
    QString symbol_;
    Style style_;
};
