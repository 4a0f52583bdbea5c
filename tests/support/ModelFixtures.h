#pragma once

#include "api/InboxWire.h"
#include "api/PairedShop.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

// Small builders for model tests: shops, inbox answers, and a guard that
// ends a test that waits too long instead of letting it hang.
namespace ModelFixtures {

// Aborts the test process (qFatal) when still alive after `limit`, so a
// coroutine that never finishes fails fast under QCoro::waitFor.
class Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds limit = std::chrono::seconds(20));
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    QTimer timer_;
};

// Runs a task to its end in a nested event loop, under a Watchdog, and
// returns its value or rethrows its exception (QCoro::waitFor of QCoro 0.8
// never returns when the task throws).
template <class T>
T run(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QEventLoop loop;
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    QCoro::Task<> running = runner();
    if (!done) {
        Watchdog guard(limit);
        loop.exec();
    }
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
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
