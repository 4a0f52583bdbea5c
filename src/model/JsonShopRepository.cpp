/*
 * Keeps the paired shops as one JSON array in a file, which is read whole and rewritten whole at
 * each change. load(), save() and remove() each take the lock and begin with read(). The two that
 * change the list pass that result on to write(), which needs it to know whether the old content
 * must first be kept aside. read() and write() take no lock themselves and count on the caller to
 * hold it. The lock is not recursive, so the three public operations must not call one another.
 * decode() and encode() use no object state, and write() runs both to prove a list before it
 * reaches the disk.
 */
#include "model/JsonShopRepository.h"

#include "model/JsonFiles.h"
#include "model/ModelLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>

#include <limits>

namespace {

// decodeShop() and encode() share these keys. As each one is required on reading, renaming a key
// makes every non-empty file written before unreadable.
constexpr QLatin1StringView kShopRoot("shopRoot");
constexpr QLatin1StringView kProduct("product");
constexpr QLatin1StringView kHost("host");
constexpr QLatin1StringView kDeviceId("deviceId");
constexpr QLatin1StringView kKeyId("keyId");
constexpr QLatin1StringView kMe("me");
constexpr QLatin1StringView kMaxInput("maxInput");
constexpr QLatin1StringView kLabel("label");
constexpr QLatin1StringView kPairedAt("pairedAt");

// A missing key gives an undefined value, so it fails just as null or a number does. An empty
// string passes. On failure out is left as it was.
bool takeString(const QJsonObject &object, QLatin1StringView key, QString &out)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// The years a time may fall in once it is written in UTC: the written form
// has four year digits, so anything outside would not read back.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// Internet date-time, whole seconds, "Z" or a numeric offset, whose UTC time
// lies within the writable years.
std::optional<QDateTime> parseTime(const QString &text)
{
    // The pattern is needed beside Qt::ISODate, which would also take a time without a zone and
    // read it as local time. It checks the shape only: 2024-02-30T10:00:00Z passes here and is
    // stopped by isValid() below.
    static const QRegularExpression form(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    const QDateTime utc = time.toUTC();
    // The year is tested after the conversion because an offset can move it:
    // 9999-12-31T23:30:00-01:00 is already in the year 10000 in UTC and is refused.
    const int year = utc.date().year();
    if (year < kFirstYear || year > kLastYear)
        return std::nullopt;
    return utc;
}

// One missing, mistyped or unknown value refuses the shop, and with it the whole list in decode().
// Keys not named here are ignored, so the next save drops them.
std::optional<PairedShop> decodeShop(const QJsonValue &element)
{
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject o = element.toObject();
    PairedShop shop;
    QString product;
    QString pairedAt;
    if (!takeString(o, kShopRoot, shop.shopRoot) || !takeString(o, kProduct, product)
        || !takeString(o, kHost, shop.host) || !takeString(o, kDeviceId, shop.deviceId)
        || !takeString(o, kKeyId, shop.keyId) || !takeString(o, kMe, shop.me)
        || !takeString(o, kLabel, shop.label) || !takeString(o, kPairedAt, pairedAt))
        return std::nullopt;

    const std::optional<ShopProduct> edition = shopProductFromRawValue(product);
    if (!edition)
        return std::nullopt;
    shop.product = *edition;

    const QJsonValue maxInput = o.value(kMaxInput);
    if (!maxInput.isDouble())
        return std::nullopt;
    // toInteger() returns this default when the number is not a whole 64-bit one, but the lowest
    // qint64 is also a legal value. Comparing the double tells them apart: 1.5 gives the default
    // while its double is 1.5, so it is refused.
    constexpr qint64 none = std::numeric_limits<qint64>::min();
    shop.maxInput = maxInput.toInteger(none);
    if (shop.maxInput == none && maxInput.toDouble() != static_cast<double>(none))
        return std::nullopt; // a fraction or beyond 64 bits

    const std::optional<QDateTime> time = parseTime(pairedAt);
    if (!time)
        return std::nullopt;
    shop.pairedAt = *time;
    return shop;
}

} // namespace

// What one read of the file found.
struct JsonShopRepository::Stored {
    // Kept along with the decoded list so that write() can hand it to keepUnreadable() without a
    // second read.
    JsonFiles::LocalFile file;
    std::optional<QList<PairedShop>> shops; // none when it could not be read or decoded
};

JsonShopRepository::JsonShopRepository(QString url)
    : url_(std::move(url))
{
}

QList<PairedShop> JsonShopRepository::load()
{
    QMutexLocker locker(&lock_);
    return read().shops.value_or(QList<PairedShop>{});
}

std::optional<QString> JsonShopRepository::save(const PairedShop &shop)
{
    QMutexLocker locker(&lock_);
    // The file is read afresh under the lock for each change, so the new list builds on what is
    // stored now and not on an earlier load().
    const Stored stored = read();
    QList<PairedShop> shops;
    // Every entry with the same device id is dropped and the new one goes to the end: saving B
    // into A, B, C gives A, C, B.
    for (const PairedShop &entry : stored.shops.value_or(QList<PairedShop>{})) {
        if (entry.deviceId != shop.deviceId)
            shops.push_back(entry);
    }
    shops.push_back(shop);
    return write(stored, shops);
}

// The file is written even when no entry matches, so a missing file becomes one with an empty
// array. The caller gets no result; a failure shows only in the log.
void JsonShopRepository::remove(const QString &deviceId)
{
    QMutexLocker locker(&lock_);
    const Stored stored = read();
    QList<PairedShop> shops;
    for (const PairedShop &entry : stored.shops.value_or(QList<PairedShop>{})) {
        if (entry.deviceId != deviceId)
            shops.push_back(entry);
    }
    if (const std::optional<QString> failure = write(stored, shops))
        qCWarning(lcModel) << "shop not removed from the shops file:" << *failure;
}

// An empty array gives an empty list, which is a valid result and differs from none. Repeated
// device ids are accepted here.
std::optional<QList<PairedShop>> JsonShopRepository::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<PairedShop> shops;
    shops.reserve(array.size());
    for (const QJsonValue &element : array) {
        std::optional<PairedShop> shop = decodeShop(element);
        if (!shop)
            return std::nullopt;
        shops.push_back(std::move(*shop));
    }
    return shops;
}

std::optional<QByteArray> JsonShopRepository::encode(const QList<PairedShop> &shops)
{
    QJsonArray array;
    for (const PairedShop &shop : shops) {
        if (!shop.pairedAt.isValid())
            return std::nullopt;
        QJsonObject o;
        o.insert(kShopRoot, shop.shopRoot);
        o.insert(kProduct, shopProductRawValue(shop.product));
        o.insert(kHost, shop.host);
        o.insert(kDeviceId, shop.deviceId);
        o.insert(kKeyId, shop.keyId);
        o.insert(kMe, shop.me);
        o.insert(kMaxInput, shop.maxInput);
        o.insert(kLabel, shop.label);
        // The Z is literal text in the format, so the time must be turned into UTC first: 12:30 at
        // +02:00 is written as 10:30 with Z. Milliseconds are cut off.
        o.insert(kPairedAt, shop.pairedAt.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
        array.push_back(o);
    }
    return JsonFiles::pretty(QJsonDocument(array));
}

JsonShopRepository::Stored JsonShopRepository::read() const
{
    Stored stored;
    stored.file = JsonFiles::read(url_);
    if (!stored.file.exists) {
        // A missing file counts as a valid empty list, not as none, so a first save has nothing to
        // keep aside.
        stored.shops = QList<PairedShop>{};
        return stored;
    }
    if (stored.file.bytes)
        stored.shops = decode(*stored.file.bytes);
    if (!stored.file.bytes)
        qCWarning(lcModel) << "shops file cannot be read; no shops for now:" << stored.file.reason;
    else if (!stored.shops)
        qCWarning(lcModel) << "shops file is not a valid shop list; no shops for now";
    return stored;
}

std::optional<QString> JsonShopRepository::write(const Stored &before, const QList<PairedShop> &shops)
{
    // Both checks on the new list come before anything on disk is touched, so a refused list
    // leaves the stored file in place and makes no kept copy.
    const std::optional<QByteArray> bytes = encode(shops);
    if (!bytes)
        return QStringLiteral("a shop cannot be written (invalid pairing time)");
    // A file the reader would refuse loses every shop at the next start, so
    // such a list is never written (a pairing time beyond the years the
    // written form holds, for one).
    if (!decode(*bytes))
        return QStringLiteral("the list would not read back (pairing time out of range)");
    if (before.file.exists && !before.shops) {
        // Replacing a file we could not read or decode would drop every shop
        // in it for good. Keep it aside first; if that is not possible,
        // leave it.
        if (const std::optional<QString> failure = JsonFiles::keepUnreadable(url_, before.file))
            return QStringLiteral("the unreadable stored file cannot be kept aside: ") + *failure;
    }
    return JsonFiles::writeAtomically(url_, *bytes);
}
