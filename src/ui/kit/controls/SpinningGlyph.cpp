/*
 * Draws one symbol through Symbols::paint, turned by an angle worked out from the clock at each
 * paint. The timer holds no animation state: a tick only asks for a repaint, so a late or lost
 * tick costs smoothness but does not shift the angle. Spinning and visibility together decide
 * whether ticks run, so a change of either goes through syncTimer().
 */
#include "ui/kit/controls/SpinningGlyph.h"

#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Symbols.h"

#include <QDateTime>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace {

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
constexpr double referenceDate = 978307200.0;

} // namespace

SpinningGlyph::SpinningGlyph(const QString &symbol, double pointSize, QFont::Weight weight,
                             const QColor &color, QWidget *parent)
    : QWidget(parent)
    , symbol_(symbol)
    , pointSize_(pointSize)
    , weight_(weight)
    , color_(color)
{
    // Mouse events pass to the widget beneath, so a glyph laid over a control does not take its
    // clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SpinningGlyph::setSymbol(const QString &symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

void SpinningGlyph::setPointSize(double pointSize)
{
    if (pointSize == pointSize_)
        return;
    pointSize_ = pointSize;
    // sizeHint() depends on the point size alone, so this is the one setter that must also tell
    // the layout.
    updateGeometry();
    update();
}

void SpinningGlyph::setWeight(QFont::Weight weight)
{
    if (weight == weight_)
        return;
    weight_ = weight;
    update();
}

void SpinningGlyph::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void SpinningGlyph::setSpinning(bool spinning)
{
    if (spinning == spinning_)
        return;
    spinning_ = spinning;
    syncTimer();
    update();
}

void SpinningGlyph::setClock(Clock clock)
{
    // Two std::function values cannot be compared, so there is no check for an unchanged clock
    // here.
    clock_ = std::move(clock);
    update();
}

double SpinningGlyph::angle() const
{
    if (!spinning_)
        return 0;
    return angleAt(clock_ ? clock_() : secondsSinceReferenceDate());
}

double SpinningGlyph::angleAt(double seconds)
{
    const double period = Theme::Spin::period;
    double phase = std::fmod(seconds, period);
    // fmod keeps the sign of its first argument, so a time before the reference date gives a
    // negative phase. With a period of 0.9, -0.3 becomes 0.6, which is 240 degrees.
    if (phase < 0)
        phase += period;
    const double degrees = phase / period * 360.0;
    // A tiny negative phase plus the period can round to the period itself and give 360; it is
    // folded to 0 to keep the range half-open.
    return degrees >= 360.0 ? 0.0 : degrees;
}

double SpinningGlyph::secondsSinceReferenceDate()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - referenceDate;
}

QSize SpinningGlyph::sizeHint() const
{
    // Rounded up so that the widget is not smaller than the symbol's box: 14.2 gives 15.
    const int side = int(std::ceil(Symbols::boxSize(pointSize_)));
    return {side, side};
}

void SpinningGlyph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double degrees = angle();
    if (degrees != 0) {
        // The painter applies these to a point in reverse order: the centre moves to the origin,
        // the turn happens there, and the centre moves back.
        painter.translate(centre);
        painter.rotate(degrees); // Qt's y axis points down: positive is clockwise
        painter.translate(-centre);
    }
    Symbols::paint(painter, symbol_, centre, pointSize_, color_, weight_);
}

void SpinningGlyph::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == frames_.timerId()) {
        update();
        return;
    }
    QWidget::timerEvent(event);
}

void SpinningGlyph::showEvent(QShowEvent *event)
{
    syncTimer();
    QWidget::showEvent(event);
}

void SpinningGlyph::hideEvent(QHideEvent *event)
{
    // After hide(), isVisible() is already false when this event arrives, so syncTimer() stops the
    // ticks.
    syncTimer();
    QWidget::hideEvent(event);
}

void SpinningGlyph::syncTimer()
{
    // Comparing with isActive() makes repeated calls harmless: starting a running timer again
    // would restart its interval.
    const bool run = spinning_ && isVisible();
    if (run && !frames_.isActive())
        frames_.start(Theme::Spin::frameInterval, Qt::PreciseTimer, this);
    else if (!run && frames_.isActive())
        frames_.stop();
}
