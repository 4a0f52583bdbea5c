#pragma once

#include "api/PairedShop.h"
#include "ui/settings/SettingsPages.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "model/AppModel.h"
class PillButton;
class QVBoxLayout;
class ShopCard;
class ThemedLabel;

// The first settings page: the paired shops as cards in file order, the
// active one marked, each with show and disconnect, and the button that
// starts pairing (primary exactly when no shop is paired).
//
// The page follows every change of the model (the shop list, the active
// shop, the disconnects running); the cards are rebuilt one event later and
// the old ones released with deleteLater, so a click handler of a card
// never loses its button under it. A change that alters no card (a new
// waiting count, say) leaves the cards as they are.
class ShopsPage : public QWidget {
    Q_OBJECT

public:
    explicit ShopsPage(AppModel *model, QWidget *parent = nullptr);

    QList<ShopCard *> cards() const { return cards_; }
    PillButton *addButton() const { return add_; }
    ThemedLabel *emptyLine() const { return empty_; }

    // Asks whether to disconnect the shop (window-modal on `parent`), then
    // disconnects it and tells the shell whether the shop acknowledged.
    // Holds the model and the shop, not the page, so it runs to its end
    // whatever happens to the settings window meanwhile. Does nothing for a
    // shop that is no longer paired or whose disconnect already runs.
    static QCoro::Task<> disconnectShop(QPointer<AppModel> model, PairedShop shop, QPointer<QWidget> parent);

private:
    void scheduleRefresh();
    void refresh();

    QPointer<AppModel> model_;
    ThemedLabel *empty_ = nullptr;
    QVBoxLayout *list_ = nullptr;
    QList<ShopCard *> cards_;
    std::optional<QList<SettingsPages::ShopCardContent>> shown_; // what the cards show
    PillButton *add_ = nullptr;
    bool refreshQueued_ = false;
};
