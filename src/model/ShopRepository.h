#pragma once

#include "api/PairedShop.h"

#include <QList>
#include <QString>

// The store of paired shops. Every operation reads the stored list afresh;
// none reports failure to its caller. Implementations are safe to call from
// more than one thread.
class ShopRepository {
public:
    virtual ~ShopRepository() = default;

    // All stored shops in stored order; empty when nothing can be read.
    virtual QList<PairedShop> load() = 0;

    // Drops every stored entry with shop.deviceId and appends shop at the end.
    virtual void save(const PairedShop &shop) = 0;

    // Drops every stored entry with this device id (rewrites the list even
    // when none matched).
    virtual void remove(const QString &deviceId) = 0;
};
