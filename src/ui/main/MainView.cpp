/*
 * Places a top bar and up to three columns by hand, without a Qt layout, and feeds them from the
 * view models. A change signal queues one refresh(), which updates the children and then calls
 * place(), since the loaded thread and the settings decide whether the customer panel takes up
 * room. A resize reads no new data for the children and only places them again.
 */
#include "ui/main/MainView.h"

#include "model/AppModel.h"
#include "ui/kit/controls/Hairline.h"
#include "ui/main/CenterColumn.h"
#include "ui/main/CustomerPanel.h"
#include "ui/main/LeftColumn.h"
#include "ui/main/MainTheme.h"
#include "ui/main/MainViewModel.h"
#include "ui/main/TopBar.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace Wi = Theme::Window;

MainView::MainView(MainViewModel *vm, QAction *refreshAction, QWidget *parent)
    : QWidget(parent)
    , vm_(vm)
    , top_(new TopBar(vm, refreshAction, this))
    , left_(new LeftColumn(vm, this))
    , center_(new CenterColumn(vm, this))
    , customer_(new CustomerPanel(this))
{
    hairline(customer_, Hairline::Leading, Theme::hairline().color());
    connect(vm_, &MainViewModel::changed, this, &MainView::scheduleRefresh);
    connect(vm_->model(), &AppModel::changed, this, &MainView::scheduleRefresh);
    refresh();
}

void MainView::scheduleRefresh()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    // The flag is cleared before refresh(), so a change signalled during it queues another turn.
    // With this view as context, the call is dropped if the view is deleted first.
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refresh();
    });
}

void MainView::refresh()
{
    top_->refresh();
    left_->refresh();
    center_->refresh();
    const std::optional<ThreadResponse> &thread = vm_->thread();
    // Without a thread the card is cleared, so no earlier customer's texts remain in the hidden
    // panel.
    customer_->setCard(thread ? thread->customer : std::nullopt);
    place();
}

bool MainView::customerPanelWanted(int width) const
{
    return vm_->thread().has_value() && vm_->hasCustomerData() && vm_->model()->settings().customerPanelOpen
           && width >= Wi::customerMinWidth;
}

bool MainView::customerPanelShown() const
{
    // isHidden() reports the panel's own state; isVisible() would also be false while the window
    // itself isn't shown.
    return !customer_->isHidden();
}

void MainView::place()
{
    // The bar's current height is kept, and the columns start right below it.
    const int topHeight = top_->height();
    top_->setGeometry(0, 0, width(), topHeight);
    const int rest = std::max(0, height() - topHeight);
    left_->setGeometry(0, topHeight, Wi::leftWidth, rest);
    const bool panel = customerPanelWanted(width());
    customer_->setVisible(panel);
    // A view 1200 wide with the panel gives 1200 - 340 - 300 = 560. One narrower than the left
    // column gives 0, not a negative width.
    const int centerWidth = std::max(0, width() - Wi::leftWidth - (panel ? Wi::customerWidth : 0));
    center_->setGeometry(Wi::leftWidth, topHeight, centerWidth, rest);
    if (panel)
        customer_->setGeometry(Wi::leftWidth + centerWidth, topHeight, Wi::customerWidth, rest);
}

void MainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void MainView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::canvas().color());
}
