/*
 * Shows the paired shops as cards and carries out a disconnect from question to notice. A change
 * of the model queues refresh(), which rebuilds all cards if their contents differ from shown_.
 * The card callbacks act on the model and leave the cards alone; what they alter comes back
 * through the model's signal. disconnectShop() is a coroutine working on guarded pointers and its
 * own copy of the shop.
 */
#include "ui/settings/ShopsPage.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/controls/DarkAlert.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/Theme.h"
#include "ui/kit/UiLog.h"
#include "ui/kit/controls/ThemedLabel.h"
#include "ui/settings/PageTitle.h"
#include "ui/settings/SettingsPages.h"
#include "ui/settings/ShopCard.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Compares device ids, not hosts, so the same host paired under another id does not count.
bool isPaired(const AppModel &model, const QString &deviceId)
{
    return std::any_of(model.shops().cbegin(), model.shops().cend(),
                       [&deviceId](const PairedShop &shop) { return shop.deviceId == deviceId; });
}

// Nobody awaits this task, so an exception has to be caught and logged here. The arguments are
// taken by value because the coroutine is still using them after the click handler has returned.
QCoro::Task<> runDisconnect(QPointer<AppModel> model, PairedShop shop, QPointer<QWidget> parent)
{
    try {
        co_await ShopsPage::disconnectShop(std::move(model), std::move(shop), std::move(parent));
    } catch (const std::exception &error) {
        qCWarning(lcUi) << "disconnect failed:" << error.what();
    }
}

} // namespace

ShopsPage::ShopsPage(AppModel *model, QWidget *parent)
    : QWidget(parent)
    , model_(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageTitle(Loc::t(u"set.shops_title"_s), Loc::t(u"set.shops_sub"_s), this));

    empty_ = new ThemedLabel(Loc::t(u"set.shops_none"_s), Theme::regular(), &Theme::muted, true, this);
    empty_->setContentsMargins(0, 0, 0, 20);
    column->addWidget(empty_);

    list_ = new QVBoxLayout;
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    column->addLayout(list_);

    column->addSpacing(8);
    add_ = new PillButton(Loc::t(u"set.shop_add"_s), u"plus"_s, PillButton::Style{false, Theme::canvas(), std::nullopt, 36},
                          this);
    QObject::connect(add_, &PillButton::clicked, this, [this] {
        if (model_) {
            if (TessaroHost *host = model_->host())
                host->startPairing();
        }
    });
    column->addWidget(add_, 0, Qt::AlignLeft);

    if (model_)
        QObject::connect(model_, &AppModel::changed, this, &ShopsPage::scheduleRefresh);
    refresh();
}

void ShopsPage::scheduleRefresh()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refresh();
    });
}

void ShopsPage::refresh()
{
    const QList<SettingsPages::ShopCardContent> contents = model_ ? SettingsPages::shopCards(*model_)
                                                                  : QList<SettingsPages::ShopCardContent>{};
    // shown_ starts without a value, which differs even from an empty list, so the first call gets
    // past this line and sets up the empty line and the button with no shop paired.
    if (shown_ == contents)
        return;
    shown_ = contents;

    for (ShopCard *card : std::as_const(cards_)) {
        list_->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    // Spacers of the previous cards.
    while (QLayoutItem *item = list_->takeAt(0))
        delete item;

    for (const SettingsPages::ShopCardContent &content : contents) {
        const QPointer<AppModel> model = model_;
        const PairedShop shop = content.shop;
        auto *card = new ShopCard(
            content,
            [model, shop] {
                if (model)
                    model->setActiveShop(shop.deviceId);
            },
            [this, model, shop] {
                // window() is read at the click, so the question belongs to the window the page is
                // in at that moment.
                QCoro::Task<> task = runDisconnect(model, shop, QPointer<QWidget>(window()));
                Q_UNUSED(task); // runs on by itself
            },
            this);
        list_->addWidget(card);
        list_->addSpacing(10);
        cards_.append(card);
    }

    empty_->setVisible(contents.isEmpty());
    add_->setStyle(PillButton::Style{contents.isEmpty(), Theme::canvas(), std::nullopt, 36});
}

QCoro::Task<> ShopsPage::disconnectShop(QPointer<AppModel> model, PairedShop shop, QPointer<QWidget> parent)
{
    // Checked before asking, so that no question appears for a shop already gone or going.
    if (!model || model->isDisconnecting(shop.deviceId) || !isPaired(*model, shop.deviceId))
        co_return;
    const bool yes = co_await DarkAlert::ask(parent, Loc::t(u"set.disconnect_title"_s),
                                             SettingsPages::disconnectMessage(shop), Loc::t(u"set.disconnect_ok"_s));
    // Another question for the same shop may have been answered meanwhile.
    if (!yes || !model || model->isDisconnecting(shop.deviceId) || !isPaired(*model, shop.deviceId))
        co_return;
    const bool confirmed = co_await model->disconnect(shop);
    // The model may also go away during the disconnect, and the host is reached through it.
    if (!model)
        co_return;
    if (TessaroHost *host = model->host())
        host->showDisconnected(shop.host, confirmed);
}
