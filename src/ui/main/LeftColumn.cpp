/*
 * Builds a column of a painted brand strip, two tabs and a list, and turns their signals into
 * calls on the view model. The column keeps no mode or selection of its own: refresh() reads them
 * back from the view model and pushes them into the child widgets. A click therefore restyles the
 * tabs only at the next refresh().
 */
#include "ui/main/LeftColumn.h"

#include "model/Loc.h"
#include "ui/kit/controls/Hairline.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/BrandImage.h"
#include "ui/main/ConversationListView.h"
#include "ui/main/DetachedTask.h"
#include "ui/main/MainTheme.h"
#include "ui/main/MainViewModel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

namespace Lc = Theme::LeftColumn;

namespace {

// Both tabs get the same size whether chosen or not, so switching between them moves nothing.
PillButton::Style tabStyle(bool primary)
{
    return {primary, Theme::panel(), Lc::tabWidth, Lc::tabHeight};
}

} // namespace

LeftColumn::LeftColumn(MainViewModel *vm, QWidget *parent)
    : QWidget(parent)
    , vm_(vm)
    , live_(new PillButton(QString(), QString(), tabStyle(true)))
    , history_(new PillButton(Loc::t(QStringLiteral("main.tab_history")), QString(), tabStyle(false)))
    , list_(new ConversationListView)
{
    auto *layout = new QVBoxLayout(this);
    // The top margin keeps child widgets off the strip that paintEvent() fills with the brand.
    layout->setContentsMargins(0, Lc::brandHeight, 0, 0);
    layout->setSpacing(0);
    // Created without a parent; adding it to the layout below makes this column its owner.
    auto *tabs = new QWidget;
    tabs->setFixedHeight(Lc::tabsHeight);
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(Lc::tabsPadding, 0, Lc::tabsPadding, Lc::tabsBottom);
    row->setSpacing(Lc::tabsSpacing);
    row->addWidget(live_, 0, Qt::AlignTop);
    row->addWidget(history_, 0, Qt::AlignTop);
    row->addStretch(1);
    layout->addWidget(tabs);
    layout->addWidget(list_, 1);
    hairline(this, Hairline::Trailing, Theme::hairline().color());

    connect(live_, &PillButton::clicked, this, [this] { vm_->setMode(MainViewModel::Mode::live); });
    connect(history_, &PillButton::clicked, this, [this] {
        // The mode is set first because startDetached() runs loadHistory() at once, up to its
        // first suspension.
        vm_->setMode(MainViewModel::Mode::history);
        startDetached(vm_, [](MainViewModel &vm) { return vm.loadHistory(false, false); });
    });
    connect(list_, &ConversationListView::selectRequested, this, [this](const ConversationItem &item) {
        // The item is captured by value: the coroutine keeps this lambda in its frame until
        // select() ends, whereas the signal's reference need not outlive the handler.
        startDetached(vm_, [item](MainViewModel &vm) { return vm.select(item); });
    });
    connect(list_, &ConversationListView::moveRequested, this, [this](int delta) {
        startDetached(vm_, [delta](MainViewModel &vm) { return vm.moveSelection(delta); });
    });
    // The Live tab was created with an empty title and gets its first one here.
    refresh();
}

void LeftColumn::refresh()
{
    const int waiting = vm_->waitingTotal();
    // Zero waiting shows the plain title, so the tab never reads as a count of 0.
    live_->setTitle(waiting < 1 ? Loc::t(QStringLiteral("main.tab_live"))
                                : Loc::t(QStringLiteral("main.tab_live_count"), waiting));
    const bool live = vm_->mode() == MainViewModel::Mode::live;
    live_->setStyle(tabStyle(live));
    history_->setStyle(tabStyle(!live));
    list_->setItems(vm_->buildItems(), vm_->selectedId(), vm_->listEmptyText());
}

void LeftColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Theme::panel().color());
    const double mid = Lc::brandHeight / 2.0;
    const QRectF icon(Lc::brandPadding, mid - Lc::brandIcon / 2.0, Lc::brandIcon, Lc::brandIcon);
    const QImage brand = BrandImage::image();
    if (!brand.isNull()) {
        // Fits the image into the square without distortion and centres it: 64 by 32 becomes 32 by
        // 16, with 8 free above and below.
        QSizeF fitted = brand.size().scaled(icon.size().toSize(), Qt::KeepAspectRatio).toSizeF();
        BrandImage::draw(painter, QRectF(icon.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted),
                         brand);
    }
    // The trailing space is part of the measured advance and so makes the gap before the second
    // word.
    const QString first = QStringLiteral("Corvala ");
    const QString second = QStringLiteral("Tessaro");
    const QFontMetricsF metrics(Theme::title());
    const double x = icon.right() + Lc::brandSpacing;
    painter.setFont(Theme::title());
    painter.setPen(Theme::ink().color());
    painter.drawText(QRectF(x, 0, width(), Lc::brandHeight), Qt::AlignLeft | Qt::AlignVCenter, first);
    painter.setPen(Theme::faint().color());
    painter.drawText(QRectF(x + metrics.horizontalAdvance(first), 0, width(), Lc::brandHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, second);
}
