/*
 * Shows the view model's state in the bar and lays its children out by hand. refresh() reads the
 * state to show: it sets the height, hands the shop button its label and dot, updates the busy
 * mark and the time string, then calls place() and asks for a repaint. A resize runs place()
 * alone. paintEvent() hangs the time on the refresh button's geometry, so the placing has to come
 * before the painting. The shop button and the gear both end in openSettings().
 */
#include "ui/main/TopBar.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/TimeText.h"
#include "ui/kit/controls/Hairline.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/WindowDragArea.h"
#include "ui/main/MainTheme.h"
#include "ui/main/MainViewModel.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPainter>

namespace Tb = Theme::TopBar;

namespace {

// The shop's label with its dot: a plain button without chrome.
class ShopButton : public QAbstractButton {
public:
    explicit ShopButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    // The label decides the size hint, so TopBar::refresh() calls this before place(), which reads
    // that hint.
    void setContent(const QString &label, const QColor &dot)
    {
        setText(label);
        dot_ = dot;
        updateGeometry();
        update();
    }

    QColor dot() const { return dot_; }

    QSize sizeHint() const override
    {
        const double label = QFontMetricsF(Theme::small()).horizontalAdvance(text());
        // Rounded up: a hint even a fraction narrower than the text would make paintEvent() elide
        // a label that should fit.
        return {int(std::ceil(2 * Tb::shopPadding + Tb::dot + Tb::shopSpacing + label)), Tb::shopHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot_);
        painter.drawEllipse(QRectF(Tb::shopPadding, (height() - Tb::dot) / 2.0, Tb::dot, Tb::dot));
        const double x = Tb::shopPadding + Tb::dot + Tb::shopSpacing;
        // A button narrower than its paddings and dot gets a line of width 0, not a negative one.
        const QRectF line(x, 0, std::max(0.0, width() - x - Tb::shopPadding), height());
        painter.setFont(Theme::small());
        painter.setPen(Theme::strong().color());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(Theme::small()).elidedText(text(), Qt::ElideRight, line.width()));
    }

private:
    QColor dot_;
};

} // namespace

TopBar::TopBar(MainViewModel *vm, QAction *refresh, QWidget *parent)
    : QWidget(parent)
    , vm_(vm)
    , drag_(new WindowDragArea(this))
    , shop_(new ShopButton(this))
    , refreshButton_(new IconButton(QStringLiteral("arrow.clockwise"), Loc::t(QStringLiteral("main.refresh_tip")),
                                    {Tb::buttonSize, false, Theme::panel()}, this))
    , settings_(new IconButton(QStringLiteral("gearshape"), Loc::t(QStringLiteral("main.settings_tip")),
                               {Tb::buttonSize, false, Theme::panel()}, this))
{
    // place() stretches the drag area over the whole bar, so it must stay beneath the buttons for
    // them to get their clicks.
    drag_->lower();
    hairline(this, Hairline::Bottom, Theme::hairline().color());
    connect(shop_, &QAbstractButton::clicked, this, &TopBar::openSettings);
    connect(settings_, &IconButton::clicked, this, &TopBar::openSettings);
    // Without an action the button is still shown, but a click on it does nothing.
    if (refresh)
        connect(refreshButton_, &IconButton::clicked, refresh, &QAction::trigger);
    // Written with this-> because the constructor's parameter of the same name hides the method.
    this->refresh();
}

void TopBar::openSettings()
{
    if (TessaroHost *host = vm_->model()->host())
        host->openSettings();
}

QColor TopBar::dotColor() const
{
    // The order of the checks decides: without an active session neither errors nor the online
    // state count, and an error wins over being online.
    if (!vm_->model()->activeSession())
        return Theme::faint().color();
    if (vm_->hasError())
        return Theme::accent2();
    if (vm_->online())
        return Theme::online();
    return Theme::faint().color();
}

void TopBar::refresh()
{
    // Comes first because place() centres the buttons on height().
    setFixedHeight(int(std::lround(vm_->topBarHeight())));
    static_cast<ShopButton *>(shop_)->setContent(vm_->shopLabel(), dotColor());
    refreshButton_->setBusy(vm_->refreshing());
    const std::optional<QDateTime> &at = vm_->updatedAt();
    updated_ = at ? Loc::t(QStringLiteral("main.updated"), TimeText::format(*at, QStringLiteral("HH:mm:ss")))
                  : QString();
    // Needed although resizeEvent() places too: a new label changes the shop button's width
    // without resizing the bar.
    place();
    update();
}

void TopBar::place()
{
    drag_->setGeometry(rect());
    const int mid = height() / 2;
    // Works from the right edge inwards: x is the left edge of the settings button, then moves
    // left by the gap and one button size to become that of the refresh button.
    int x = width() - Tb::settingsTrailing - Tb::buttonSize;
    settings_->setGeometry(x, mid - Tb::buttonSize / 2, Tb::buttonSize, Tb::buttonSize);
    x -= Tb::settingsLeading + Tb::buttonSize;
    refreshButton_->setGeometry(x, mid - Tb::buttonSize / 2, Tb::buttonSize, Tb::buttonSize);
    const QSize shop = shop_->sizeHint();
    // Centred on the whole bar, not on the space the other buttons leave.
    shop_->setGeometry((width() - shop.width()) / 2, mid - shop.height() / 2, shop.width(), shop.height());
}

void TopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void TopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel().color());
    if (updated_.isEmpty())
        return;
    const QFontMetricsF metrics(Theme::small());
    const double w = std::ceil(metrics.horizontalAdvance(updated_));
    // The right edge is fixed beside the refresh button, so a longer time text grows to the left.
    const double right = refreshButton_->geometry().left() - Tb::updatedTrailing;
    painter.setFont(Theme::small());
    painter.setPen(Theme::faint().color());
    painter.drawText(QRectF(right - w, 0, w, height()), Qt::AlignRight | Qt::AlignVCenter, updated_);
}
