/*
 * Puts a sidebar, built once, next to a scroll area whose page is built anew for each selection. A
 * click in the sidebar runs setPage() and then emits pageSelected(), while a direct setPage() call
 * switches without the signal. page_ holds the index chosen last and is what the sidebar and
 * makePage() work from.
 */
#include "ui/settings/SettingsView.h"

#include "model/Loc.h"
#include "ui/kit/theme/Theme.h"
#include "ui/settings/AboutPage.h"
#include "ui/settings/GeneralPage.h"
#include "ui/settings/NotificationsPage.h"
#include "ui/settings/SettingsNav.h"
#include "ui/settings/SettingsPages.h"
#include "ui/settings/ShopsPage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

SettingsView::SettingsView(AppModel *model, int page, QWidget *parent)
    : QWidget(parent)
    , model_(model)
    , page_(page)
{
    QStringList items;
    for (const QString &key : SettingsPages::navKeys())
        items.append(Loc::t(key));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    nav_ = new SettingsNav(items, page_, this);
    row->addWidget(nav_);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = scroll_->palette();
    // QScrollArea::setWidget() turns on autoFillBackground for the frame, which inherits this
    // palette, so the Window role set here is the colour behind the page.
    palette.setColor(QPalette::Window, Theme::canvas().color());
    scroll_->setPalette(palette);
    scroll_->viewport()->setAutoFillBackground(false);
    row->addWidget(scroll_, 1);

    QObject::connect(nav_, &SettingsNav::selected, this, [this](int index) {
        // Switching comes first, so a slot on pageSelected() already sees the new page() and
        // pageWidget().
        setPage(index);
        Q_EMIT pageSelected(index);
    });
    scroll_->setWidget(makePage(model_, page_));
}

// The frame is returned without a parent: the caller owns it until it hands it on, here to
// setWidget().
QWidget *SettingsView::makePage(AppModel *model, int page)
{
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(40, SettingsPages::topPadding(page), 40, 24);
    column->setSpacing(0);
    QWidget *content = nullptr;
    switch (SettingsPages::pageFor(page)) {
    case SettingsPages::shopsPage:
        content = new ShopsPage(model);
        break;
    case SettingsPages::notificationsPage:
        content = new NotificationsPage(model);
        break;
    case SettingsPages::generalPage:
        content = new GeneralPage(model);
        break;
    case SettingsPages::aboutPage:
        content = new AboutPage;
        break;
    }
    content->setObjectName(QStringLiteral("page"));
    column->addWidget(content);
    // Takes the spare height, so a page shorter than the viewport stays at the top.
    column->addStretch(1);
    return frame;
}

void SettingsView::setPage(int page)
{
    if (page == page_)
        return;
    page_ = page;
    nav_->setSelection(page);
    // Later: the click that switched may still be running in the old page.
    if (QWidget *old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(makePage(model_, page_));
}

QWidget *SettingsView::pageWidget() const
{
    QWidget *frame = scroll_->widget();
    return frame ? frame->findChild<QWidget *>(QStringLiteral("page"), Qt::FindDirectChildrenOnly) : nullptr;
}

void SettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::canvas().color());
}
