/*
 * Shows the selected conversation's avatar, title, status line and action buttons in a strip of
 * fixed height. refresh() copies what it needs from the view model into the child widgets and the
 * text members, then calls place(), which sets the positions and the text's left and right limits;
 * paintEvent() draws from those stored values alone. Clicks go back to the view model. The
 * constructor connects to no change signal of the view model, so a change there shows only after
 * another call of refresh().
 */
#include "ui/main/ThreadHeader.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/controls/Hairline.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/main/DetachedTask.h"
#include "ui/main/MainTheme.h"
#include "ui/main/MainViewModel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace He = Theme::Header;

ThreadHeader::ThreadHeader(MainViewModel *vm, QWidget *parent)
    : QWidget(parent)
    , vm_(vm)
    , avatar_(new AvatarView(QString(), He::avatar, this))
    , close_(new IconButton(QStringLiteral("archivebox"), Loc::t(QStringLiteral("main.close_tip")),
                            {He::buttonSize, false, Theme::canvas()}, this))
    , release_(new PillButton(Loc::t(QStringLiteral("main.release")), QString(),
                              {false, Theme::canvas(), std::nullopt, He::buttonSize}, this))
    , customer_(new IconButton(QStringLiteral("person.crop.circle"), Loc::t(QStringLiteral("main.customer_tip")),
                               {He::buttonSize, false, Theme::canvas()}, this))
{
    setFixedHeight(He::height);
    hairline(this, Hairline::Bottom, Theme::hairline().color());
    connect(close_, &IconButton::clicked, this,
            [this] { startDetached(vm_, [](MainViewModel &vm) { return vm.setClosed(true); }); });
    connect(release_, &PillButton::clicked, this,
            [this] { startDetached(vm_, [](MainViewModel &vm) { return vm.release(); }); });
    connect(customer_, &IconButton::clicked, this, [this] {
        vm_->toggleCustomerPanel();
    });
    // Comes last because it uses all the child widgets, and it reads the view model at once, so
    // `vm` must not be null.
    refresh();
}

QSize ThreadHeader::sizeHint() const
{
    return {400, He::height};
}

// Without a thread all the children are hidden and both texts are emptied, which paintEvent()
// takes as the sign to draw only the background.
void ThreadHeader::refresh()
{
    const std::optional<ThreadResponse> &thread = vm_->thread();
    const bool loaded = thread.has_value();
    avatar_->setVisible(loaded);
    close_->setVisible(loaded && thread->status != QLatin1String("closed"));
    release_->setVisible(loaded && thread->status == QLatin1String("human") && thread->mine);
    customer_->setVisible(loaded && vm_->hasCustomerData());
    // Closing and releasing are both disabled while an action runs, so a click cannot start a
    // second one. The customer panel can still be toggled.
    close_->setEnabled(!vm_->actionBusy());
    release_->setEnabled(!vm_->actionBusy());
    customer_->setToggled(vm_->model()->settings().customerPanelOpen);
    if (loaded) {
        avatar_->setName(thread->customer ? thread->customer->label : QString());
        title_ = vm_->threadTitle();
        const MainViewModel::StatusLine line = vm_->statusLine();
        status_ = line.text + QStringLiteral("   \u00b7   #") + QString::number(thread->id);
        statusColor_ = line.color.color();
    } else {
        title_.clear();
        status_.clear();
    }
    // Has to follow the visibility changes above, because place() gives hidden buttons no room.
    place();
    update();
}

void ThreadHeader::place()
{
    const int mid = height() / 2;
    avatar_->move(He::avatarLeading, mid - He::avatar / 2);
    int x = width() - He::trailing;
    // Placed from the right edge inwards: customer is rightmost, then release, then close. A
    // hidden button leaves no gap.
    for (QWidget *button : {static_cast<QWidget *>(customer_), static_cast<QWidget *>(release_),
                            static_cast<QWidget *>(close_)}) {
        // isHidden() tells whether the button itself was hidden. isVisible() would be false for
        // every button until the window is shown, and the constructor already lays them out before
        // that.
        if (button->isHidden())
            continue;
        const QSize size = button->sizeHint();
        x -= size.width();
        button->setGeometry(x, mid - size.height() / 2, size.width(), size.height());
        x -= He::buttonSpacing;
    }
    textLeft_ = He::avatarLeading + He::avatar + He::textLeading;
    // After a button, x lies one spacing too far left, which is added back. Example with a width
    // of 600, a trailing margin of 16 and one button 30 wide with spacing 8: x ends at 584 - 30 -
    // 8 = 546, and the text may reach 554 less the minimum space. Without buttons x is still 584
    // and nothing is added.
    textRight_ = (x == width() - He::trailing ? x : x + He::buttonSpacing) - He::minSpace;
}

void ThreadHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ThreadHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::canvas().color());
    if (title_.isEmpty() && status_.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF titleMetrics(Theme::title());
    const QFontMetricsF smallMetrics(Theme::small());
    // In a narrow window the buttons can leave less than nothing for the text; the width then
    // stays at 0.
    const double room = std::max(0.0, textRight_ - textLeft_);
    const double statusHeight = std::max(smallMetrics.height(), double(He::statusDot));
    // Centres title and status as one block: heights of 20 and 14 with a spacing of 2 in a strip
    // of 56 give a top of (56 - 36) / 2 = 10.
    const double top = (height() - (titleMetrics.height() + He::textSpacing + statusHeight)) / 2;
    painter.setFont(Theme::title());
    painter.setPen(Theme::ink().color());
    painter.drawText(QRectF(textLeft_, top, room, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(QString(title_).replace(u'\n', u' '), Qt::ElideRight, room));
    const double y = top + titleMetrics.height() + He::textSpacing;
    // The dot is filled without an outline. The pen must be set again before the status text,
    // which would not be drawn without one.
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusColor_);
    painter.drawEllipse(QRectF(textLeft_, y + (statusHeight - He::statusDot) / 2, He::statusDot, He::statusDot));
    const double textX = textLeft_ + He::statusDot + He::statusSpacing;
    painter.setFont(Theme::small());
    painter.setPen(Theme::muted().color());
    painter.drawText(QRectF(textX, y, std::max(0.0, textRight_ - textX), statusHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     smallMetrics.elidedText(QString(status_).replace(u'\n', u' '), Qt::ElideRight, textRight_ - textX));
}
