#pragma once

#include <QString>

#include <array>
#include <optional>

// The two editions of the shop module, in the order discovery tries them.
enum class ShopProduct { corvalaAi, vendrix };

inline constexpr std::array<ShopProduct, 2> allShopProducts{ShopProduct::corvalaAi, ShopProduct::vendrix};

QString shopProductRawValue(ShopProduct product);      // "CorvalaAi", "Vendrix" (stored in shops.json)
std::optional<ShopProduct> shopProductFromRawValue(const QString &raw);
QString shopProductDisplayName(ShopProduct product);   // "Corvala AI", "Vendrix" (never translated)
QString shopProductWireName(ShopProduct product);      // "corvalaai", "vendrix" (info answers)
QString shopProductEntryPath(ShopProduct product);     // "index.php", "modules/vendrix/staff.php"
QString shopProductQueryPrefix(ShopProduct product);   // query text that the operation name follows
