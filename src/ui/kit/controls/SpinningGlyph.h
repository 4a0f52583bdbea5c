#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

// A symbol that can spin: while `spinning` it turns clockwise about its
// centre, one full turn every 0.9 s without easing, the angle taken from the
// clock at each frame (so all spinners agree); otherwise it stands still,
// unrotated. The symbol is drawn centred in the widget.
//
// Frames run only while the glyph spins and is visible.
class SpinningGlyph : public QWidget {
    Q_OBJECT

public:
    // Seconds since the reference date (2001-01-01 00:00 UTC).
    using Clock = std::function<double()>;

    SpinningGlyph(const QString &symbol, double pointSize, QFont::Weight weight,
                  const QColor &color, QWidget *parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString &symbol);
    double pointSize() const { return pointSize_; }
    void setPointSize(double pointSize);
    QFont::Weight weight() const { return weight_; }
    void setWeight(QFont::Weight weight);
    QColor color() const { return color_; }
    void setColor(const QColor &color);
    bool isSpinning() const { return spinning_; }
    void setSpinning(bool spinning);

    // Replaces the clock (tests, pictures); an empty clock restores the real one.
    void setClock(Clock clock);

    // The angle drawn now: angleAt(clock) while spinning, else 0.
    double angle() const;

    // Degrees clockwise at `seconds` since the reference date:
    // (t mod 0.9) / 0.9 * 360, in [0, 360).
    static double angleAt(double seconds);
    static double secondsSinceReferenceDate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void syncTimer();

    QString symbol_;
    double pointSize_ = 12;
    QFont::Weight weight_ = QFont::Normal;
    QColor color_;
    bool spinning_ = false;
    Clock clock_;
    QBasicTimer frames_;
};
