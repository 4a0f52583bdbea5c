#pragma once

#include "ui/settings/SettingsPages.h"

#include <QWidget>

#include <functional>

class ElidedText;
class PillButton;

// The card of one paired shop on the shops page, 84 high: the avatar, the
// host (with the "in window" badge on the active shop), the edition and the
// user's staff identity, the computer's name, then the show button (only on
// inactive cards) and the disconnect button (disabled while busy). Every
// text line is one line, cut at the end. The active card is filled with the
// selected fill and edged with the accent mix; the others with the soft fill
// and the hairline colour.
class ShopCard : public QWidget {
    Q_OBJECT

public:
    ShopCard(const SettingsPages::ShopCardContent &content, std::function<void()> onShow,
             std::function<void()> onDisconnect, QWidget *parent = nullptr);

    const SettingsPages::ShopCardContent &content() const { return content_; }
    PillButton *showButton() const { return show_; } // null on the active card
    PillButton *disconnectButton() const { return disconnect_; }
    QWidget *badge() const { return badge_; }       // null on inactive cards
    ElidedText *hostText() const { return host_; }

    RGB fill() const;
    RGB edge() const;

    static constexpr int cardHeight = 84;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsPages::ShopCardContent content_;
    ElidedText *host_ = nullptr;
    QWidget *badge_ = nullptr;
    PillButton *show_ = nullptr;
    PillButton *disconnect_ = nullptr;
};
