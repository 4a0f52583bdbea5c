#pragma once

#include "api/ThreadWire.h"
#include "ui/kit/theme/RGB.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QScrollArea>

#include <optional>

class AvatarView;

// The right-hand column: the customer card a shop sends with a conversation,
// its name with an avatar, then titled sections of key and value rows. The
// texts are plain (painted, never read as markup), not selectable and carry
// no links; the panel takes no clicks and scrolls when taller than its
// column. Long names and values wrap, never cut.
class CustomerPanel : public QScrollArea {
    Q_OBJECT

public:
    // One painted text, for tests and pictures: where it is drawn, in the
    // card's coordinates.
    struct Text {
        QString text;
        QFont font;
        RGB color;
        QRectF rect;
    };

    explicit CustomerPanel(QWidget *parent = nullptr);

    void setCard(const std::optional<CustomerCard> &card);
    const std::optional<CustomerCard> &card() const { return card_; }

    // Whether a card has anything to show: a label with more than tabs and
    // space separators, or at least one section (even an empty one).
    static bool hasData(const CustomerCard &card);

    QList<Text> texts() const;
    AvatarView *avatar() const;
    QWidget *content() const { return widget(); }

private:
    std::optional<CustomerCard> card_;
};
