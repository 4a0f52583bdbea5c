#pragma once

#include "api/ShopProduct.h"

#include <QDateTime>
#include <QString>

// One paired shop as kept in shops.json; identified by `deviceId`.
struct PairedShop {
    QString shopRoot;   // the shop's root URL as text
    ShopProduct product = ShopProduct::corvalaAi;
    QString host;       // as the pairing answer gave it
    QString deviceId;   // unique key of the list
    QString keyId;      // the device key in the key store
    QString me;         // the user's own staff identity at the shop
    qint64 maxInput = 0;
    QString label;      // this computer's name given at pairing
    QDateTime pairedAt; // UTC, whole seconds

    bool operator==(const PairedShop &) const = default;
};
