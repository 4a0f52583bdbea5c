#pragma once

#include "ui/kit/controls/PaintedButton.h"
#include "ui/kit/theme/RGB.h"

#include <QFont>

class SpinningGlyph;

// A round button showing one symbol, `size` pixels across, with the tooltip
// `tip`. Accent buttons fill with the brand gradient; the others tint their
// backdrop while hovered, pressed or toggled. While `busy` the symbol spins
// (also when the button is disabled). Clicks arrive as clicked(); the
// clickable area is the circle.
class IconButton : public PaintedButton {
    Q_OBJECT

public:
    struct Style {
        int size = 36;     // diameter
        bool accent = false;
        RGB backdrop;      // the colour of the surface under the button
    };

    // What the button draws for a state: the gradient (accent) or `fill`,
    // white at `highlight` and the backdrop at `veil` opacity over it, and
    // the symbol in `glyph` at `weight`.
    struct Look {
        bool gradient = false;
        RGB fill;
        double highlight = 0;
        double veil = 0;
        RGB glyph;
        QFont::Weight weight = QFont::Normal;
    };

    IconButton(const QString &symbol, const QString &tip, const Style &style,
               QWidget *parent = nullptr);

    QString symbol() const;
    void setSymbol(const QString &symbol);
    const Style &style() const { return style_; }
    void setStyle(const Style &style);
    bool isToggled() const { return toggled_; }
    void setToggled(bool toggled);
    bool isBusy() const { return busy_; }
    void setBusy(bool busy);

    // The spinning symbol on top of the circle (to read its colour or give
    // it a clock).
    SpinningGlyph *glyph() const { return glyph_; }

    QSize sizeHint() const override;

    // The colour rules by state; pure, reads only the day flag.
    static Look look(const Style &style, bool toggled, bool busy, const ButtonState &state);

protected:
    void paintContent(QPainter &painter, const ButtonState &state) override;
    void stateChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncGlyph();

    Style style_;
    bool toggled_ = false;
    bool busy_ = false;
    SpinningGlyph *glyph_ = nullptr;
};
