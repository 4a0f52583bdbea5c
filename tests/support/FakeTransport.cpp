/*
 * Stands in for the network: each request is recorded and answered from what the test has prepared
 * for its "op" query value. send notes the request, announces it, waits at a gate if the test
 * holds that operation, and then lets next pick the answer. An answer can be a status with a body,
 * a failure or a cancellation, the last two thrown as exceptions.
 */
#include "FakeTransport.h"

#include "api/StaffError.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>

#include <qcoro/qcorotimer.h>

FakeTransport::Answer FakeTransport::json(const QJsonObject &object, int status)
{
    Answer answer;
    answer.status = status;
    answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return answer;
}

FakeTransport::Answer FakeTransport::okay()
{
    return json(QJsonObject{{QStringLiteral("ok"), true}});
}

FakeTransport::Answer FakeTransport::error(int status, const QString &message)
{
    QJsonObject object{{QStringLiteral("ok"), false}};
    if (!message.isEmpty())
        object.insert(QStringLiteral("error"), message);
    return json(object, status);
}

FakeTransport::Answer FakeTransport::unreachable(const QString &why)
{
    Answer answer;
    answer.status = 0;
    answer.failure = why;
    return answer;
}

QJsonObject FakeTransport::Sent::body() const
{
    // A request without a body and one whose body is not a JSON object both give an empty object.
    if (!request.body)
        return {};
    return QJsonDocument::fromJson(*request.body).object();
}

void FakeTransport::script(const QString &op, Answer answer)
{
    scripted_[op].enqueue(std::move(answer));
}

void FakeTransport::setAnswer(const QString &op, Answer answer)
{
    standing_.insert(op, std::move(answer));
}

void FakeTransport::clearScripts()
{
    scripted_.clear();
    standing_.clear();
}

void FakeTransport::releaseAll()
{
    // The holds are lifted first, so a request sent later does not stop at a gate again.
    held_ = false;
    heldOps_.clear();
    while (!waiting_.isEmpty())
        releaseOne();
}

void FakeTransport::releaseOne()
{
    if (waiting_.isEmpty())
        return;
    if (QTimer *gate = waiting_.dequeue())
        gate->start(0);
}

QList<FakeTransport::Sent> FakeTransport::sent(const QString &op) const
{
    QList<Sent> matching;
    for (const Sent &s : sent_) {
        if (s.op == op)
            matching.append(s);
    }
    return matching;
}

int FakeTransport::count(const QString &op) const
{
    int n = 0;
    for (const Sent &s : sent_)
        n += s.op == op ? 1 : 0;
    return n;
}

QString FakeTransport::operationOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("op"));
}

// Queued answers are used up in order before the standing one applies: with one script and a
// standing answer, the first request gets the script and later ones the standing answer. With
// neither, the request fails and the text names the operation.
FakeTransport::Answer FakeTransport::next(const QString &op)
{
    auto queued = scripted_.find(op);
    if (queued != scripted_.end() && !queued->isEmpty())
        return queued->dequeue();
    const auto standing = standing_.constFind(op);
    if (standing != standing_.constEnd())
        return *standing;
    Answer missing;
    missing.failure = QStringLiteral("unscripted: ") + op;
    return missing;
}

QCoro::Task<HttpAnswer> FakeTransport::send(HttpRequest request)
{
    const QString op = operationOf(request.url);
    sent_.append(Sent{op, request});
    // The transport may be destroyed while this coroutine is suspended, so after each wait self is
    // checked before a member is touched.
    QPointer<FakeTransport> self(this);
    ++inFlight_;
    maxInFlight_ = std::max(maxInFlight_, inFlight_);
    // Emitted before the hold is checked, so a directly connected slot can still hold this very
    // request.
    Q_EMIT requestArrived(op);

    if (held_ || heldOps_.contains(op)) {
        // An armed timer that only release gives a short interval.
        QTimer gate;
        gate.setSingleShot(true);
        gate.start(std::chrono::hours(24));
        // The timer lives in the coroutine's frame, which stays in place while the request waits,
        // so its address can be queued.
        waiting_.enqueue(&gate);
        co_await gate;
        if (!self)
            throw Cancelled();
    }
    // The answer is picked when it is given, so a test may script it while
    // the request waits.
    const Answer answer = next(op);
    if (answer.delayMs > 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(answer.delayMs));
        if (!self)
            throw Cancelled();
    }
    // Lowered before the throws below, so failed and cancelled requests leave the count as well.
    // Held and delayed ones are still in it while they wait, which is how maxInFlight_ sees them
    // overlap.
    --inFlight_;
    if (answer.cancelled)
        throw Cancelled();
    // Only a set failure throws; an HTTP error status is returned as a normal answer.
    if (answer.failure)
        throw TransportFailure(answer.failure->toStdString());
    co_return HttpAnswer{answer.status, answer.body};
}
