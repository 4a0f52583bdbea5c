#pragma once

#include "api/PairedShop.h"

#include <QList>
#include <QString>

#include <optional>

// The store of paired shops. Every operation reads the stored list afresh.
// Only save() reports failure, since a pairing must not be taken as done
// when its shop was not stored. Implementations are safe to call from more
// than one thread.
class ShopRepository {
public:
    virtual ~ShopRepository() = default;

    // All stored shops in stored order; empty when nothing can be read.
    virtual QList<PairedShop> load() = 0;

    // Drops every stored entry with shop.deviceId and appends shop at the end.
    // Returns why the file was not written, or none when it was (a refusal to
    // replace an unreadable file is a failure too).
    virtual std::optional<QString> save(const PairedShop &shop) = 0;

    // Drops every stored entry with this device id (rewrites the list even
    // when none matched).
    virtual void remove(const QString &deviceId) = 0;
};
