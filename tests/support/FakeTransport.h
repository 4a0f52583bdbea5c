#pragma once

#include "api/HttpTransport.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>

// An HttpTransport for tests: answers by operation name (the "op" query item
// of the request URL) from a script, and records every request it was given.
//
// Per operation, queued one-shot answers are used first, in order; then the
// operation's standing answer, when one is set. A request with neither fails
// with TransportFailure("unscripted: <op>"), so a forgotten script shows up.
// While held (hold(), or hold(op) for one operation's requests only),
// requests wait until releaseOne() or releaseAll(), which lets a test look
// at the model while a request is in flight.
class FakeTransport : public QObject, public HttpTransport {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        std::optional<QString> failure; // throw TransportFailure with this text
        bool cancelled = false;         // throw Cancelled
        int delayMs = 0;                // answer only after this long (a timer)
    };
    static Answer json(const QJsonObject &object, int status = 200);
    static Answer okay();                              // {"ok":true}
    static Answer error(int status, const QString &message = {}); // {"ok":false,"error":...}
    static Answer unreachable(const QString &why = QStringLiteral("connection refused"));

    struct Sent {
        QString op;
        HttpRequest request;
        QJsonObject body() const; // the JSON body, empty when none
    };

    explicit FakeTransport(QObject *parent = nullptr) : QObject(parent) {}

    void script(const QString &op, Answer answer);   // one-shot, queued
    void setAnswer(const QString &op, Answer answer); // standing
    void clearScripts();

    void hold() { held_ = true; }
    void hold(const QString &op) { heldOps_.insert(op); } // only requests of this operation
    void releaseAll(); // lets every waiting request go on and stops holding
    void releaseOne(); // lets the oldest waiting request go on; still holding
    int waiting() const { return int(waiting_.size()); }

    const QList<Sent> &sent() const { return sent_; }
    QList<Sent> sent(const QString &op) const;
    int count(const QString &op) const;
    void clearSent() { sent_.clear(); }
    int inFlight() const { return inFlight_; }
    int maxInFlight() const { return maxInFlight_; }

    QCoro::Task<HttpAnswer> send(HttpRequest request) override;

    static QString operationOf(const QUrl &url);

Q_SIGNALS:
    void requestArrived(const QString &op);

private:
    Answer next(const QString &op);

    QHash<QString, QQueue<Answer>> scripted_;
    QHash<QString, Answer> standing_;
    QList<Sent> sent_;
    QQueue<QPointer<QTimer>> waiting_; // one gate per held request
    bool held_ = false;
    QSet<QString> heldOps_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
};
