/*
 * Builds the paired shops and JSON answers that model tests feed in, from fixed texts and times,
 * so repeated runs see the same data. The answers use "anna" as the staff name, the same as the
 * shop's own, so threads marked as mine agree with the shop they are served for.
 */
#include "ModelFixtures.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>

namespace ModelFixtures {

PairedShop shop(const QString &host, const QString &deviceId, const QString &keyId)
{
    PairedShop s;
    s.shopRoot = QStringLiteral("https://") + host + u'/';
    s.product = ShopProduct::corvalaAi;
    s.host = host;
    // Empty ids are derived from the host: "shop1" gives "dev-shop1" and "kc-shop1". No key is
    // made here, so a caller that needs signing passes the id of a stored key, as
    // ModelRig::addShop() does.
    s.deviceId = deviceId.isEmpty() ? QStringLiteral("dev-") + host : deviceId;
    s.keyId = keyId.isEmpty() ? QStringLiteral("kc-") + host : keyId;
    s.me = QStringLiteral("anna");
    s.maxInput = 2000;
    s.label = QStringLiteral("Laptop");
    s.pairedAt = QDateTime::fromSecsSinceEpoch(1741944413, Qt::UTC);
    return s;
}

QJsonObject itemJson(const Item &item)
{
    QJsonObject object{{QStringLiteral("id"), item.id},
                       {QStringLiteral("since"), item.since},
                       {QStringLiteral("preview"), item.preview},
                       {QStringLiteral("mine"), item.mine},
                       {QStringLiteral("waiting"), item.waiting}};
    // An unset optional leaves its name out of the object, while a set but empty string is still
    // written, so tests can tell a missing field from an empty one.
    if (item.contact)
        object.insert(QStringLiteral("contact"), *item.contact);
    if (item.handler)
        object.insert(QStringLiteral("handler"), *item.handler);
    if (item.status)
        object.insert(QStringLiteral("status"), *item.status);
    return object;
}

QJsonObject inboxJson(const QList<Item> &requests, const QList<Item> &active)
{
    QJsonArray r, a;
    for (const Item &item : requests)
        r.append(itemJson(item));
    for (const Item &item : active)
        a.append(itemJson(item));
    return {{QStringLiteral("ok"), true}, {QStringLiteral("me"), QStringLiteral("anna")},
            {QStringLiteral("requests"), r}, {QStringLiteral("active"), a}};
}

QJsonObject historyJson(const QList<qint64> &ids, qint64 nextBefore)
{
    // Threads keep the order of `ids`, and next_before is taken as given, not worked out from
    // them: ids {9, 8} with nextBefore 8 give "thread 9", "thread 8" and next_before 8.
    QJsonArray threads;
    for (qint64 id : ids) {
        threads.append(QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("since"), QStringLiteral("2025-03-01 10:00:00")},
                                   {QStringLiteral("updated"), QStringLiteral("2025-03-01 11:00:00")},
                                   {QStringLiteral("status"), QStringLiteral("closed")},
                                   {QStringLiteral("handler"), QStringLiteral("anna")},
                                   {QStringLiteral("mine"), true},
                                   {QStringLiteral("preview"), QStringLiteral("thread ") + QString::number(id)},
                                   {QStringLiteral("contact"), QStringLiteral("Jan")},
                                   {QStringLiteral("messages"), 3}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("threads"), threads},
            {QStringLiteral("next_before"), nextBefore}};
}

QJsonObject threadJson(qint64 id, const QString &text)
{
    // The single message has id 1 in every thread, so message ids are unique only within a thread;
    // its text doubles as the preview.
    const QJsonArray messages{QJsonObject{{QStringLiteral("id"), 1},
                                          {QStringLiteral("role"), QStringLiteral("user")},
                                          {QStringLiteral("text"), text},
                                          {QStringLiteral("date"), QStringLiteral("2025-03-14 09:00:00")},
                                          {QStringLiteral("author"), QStringLiteral("Jan")}}};
    return {{QStringLiteral("ok"), true}, {QStringLiteral("id"), id},
            {QStringLiteral("status"), QStringLiteral("human")}, {QStringLiteral("handler"), QStringLiteral("anna")},
            {QStringLiteral("mine"), true}, {QStringLiteral("preview"), text},
            {QStringLiteral("messages"), messages}};
}

} // namespace ModelFixtures
