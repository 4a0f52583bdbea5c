#pragma once

#include "api/ShopProduct.h"

#include <QString>
#include <QUrl>

#include <optional>

// A validated shop root (https, or http on a loopback host when allowed; no
// query or fragment; path ending in "/") with the edition that answers there.
class ShopEndpoint {
public:
    // Throws StaffError(localValidation, 0) with the root rule's message.
    static ShopEndpoint create(const QUrl &root, ShopProduct product, bool allowLoopbackHttp);

    // The URL of one operation; the query is not escaped (fixed names, digits).
    QUrl build(const QString &op, std::optional<qint64> id = std::nullopt,
               const std::optional<QString> &extraQuery = std::nullopt) const;

    // Percent-encoded path, then "?" and the percent-encoded query when there
    // is one; "/" for a URL that cannot be split. Used in the signed text.
    static QString pathAndQuery(const QUrl &url);

    const QUrl &root() const { return root_; }
    ShopProduct product() const { return product_; }

    bool operator==(const ShopEndpoint &) const = default;

private:
    ShopEndpoint(QUrl root, ShopProduct product) : root_(std::move(root)), product_(product) {}

    QUrl root_;
    ShopProduct product_ = ShopProduct::corvalaAi;
};
