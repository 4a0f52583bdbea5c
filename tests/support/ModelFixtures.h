#pragma once

#include "api/InboxWire.h"
#include "api/PairedShop.h"
#include "RunTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

// Small builders for model tests: shops, inbox answers, and a runner for
// coroutines that ends a test which waits too long instead of letting it hang.
namespace ModelFixtures {

// Runs a task to its end and returns its value or rethrows its exception;
// the process aborts when it is still running after `limit`.
template <class T>
T run(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    return runTask(std::move(task), limit);
}

// A paired shop at https://<host>/ (corvalaAi), device "dev-<host>" unless given.
PairedShop shop(const QString &host, const QString &deviceId = {}, const QString &keyId = {});

struct Item {
    qint64 id = 0;
    QString preview;
    QString since = QStringLiteral("2025-03-14 09:00:00");
    std::optional<QString> contact;
    std::optional<QString> handler;
    bool mine = false;
    bool waiting = false;
    std::optional<QString> status;
};
QJsonObject itemJson(const Item &item);
// {"ok":true,"me":"anna","requests":[...],"active":[...]}
QJsonObject inboxJson(const QList<Item> &requests, const QList<Item> &active = {});
// {"ok":true,"threads":[{id,...}...],"next_before":n}
QJsonObject historyJson(const QList<qint64> &ids, qint64 nextBefore);
// {"ok":true,"id":id,"status":"human","messages":[one message with `text`]}
QJsonObject threadJson(qint64 id, const QString &text = QStringLiteral("hello"));

} // namespace ModelFixtures
