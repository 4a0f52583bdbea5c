/*
 * Maps each shop edition to its fixed texts, from the stored and shown names to the pieces of its
 * URLs. Every switch lists both enum values, and a value outside them gives a null string.
 * ShopEndpoint::build() joins the entry path and the query prefix with an operation name.
 */
#include "api/ShopProduct.h"

QString shopProductRawValue(ShopProduct product)
{
    switch (product) {
    case ShopProduct::corvalaAi: return QStringLiteral("CorvalaAi");
    case ShopProduct::vendrix: return QStringLiteral("Vendrix");
    }
    return {};
}

std::optional<ShopProduct> shopProductFromRawValue(const QString &raw)
{
    for (ShopProduct product : allShopProducts) {
        // The match is case-sensitive: "Vendrix" is found, "vendrix" gives none.
        if (shopProductRawValue(product) == raw)
            return product;
    }
    return std::nullopt;
}

QString shopProductDisplayName(ShopProduct product)
{
    switch (product) {
    case ShopProduct::corvalaAi: return QStringLiteral("Corvala AI");
    case ShopProduct::vendrix: return QStringLiteral("Vendrix");
    }
    return {};
}

QString shopProductWireName(ShopProduct product)
{
    switch (product) {
    case ShopProduct::corvalaAi: return QStringLiteral("corvalaai");
    case ShopProduct::vendrix: return QStringLiteral("vendrix");
    }
    return {};
}

QString shopProductEntryPath(ShopProduct product)
{
    // These paths stay relative, since a leading slash would drop the root's own directory when
    // resolved.
    switch (product) {
    case ShopProduct::corvalaAi: return QStringLiteral("index.php");
    case ShopProduct::vendrix: return QStringLiteral("modules/vendrix/staff.php");
    }
    return {};
}

QString shopProductQueryPrefix(ShopProduct product)
{
    switch (product) {
    case ShopProduct::corvalaAi: return QStringLiteral("fc=module&module=corvalaai&controller=staff&op=");
    case ShopProduct::vendrix: return QStringLiteral("op=");
    }
    return {};
}
