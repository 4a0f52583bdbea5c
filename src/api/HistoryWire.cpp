/*
 * Reads a page of conversation history from JSON. Both parsers refuse a value that is not an
 * object, and the response is also refused when reading its thread list reports a failure.
 */
#include "api/HistoryWire.h"

#include "api/JsonRead.h"

using namespace Qt::StringLiterals;

std::optional<HistoryThread> HistoryThread::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    HistoryThread thread;
    thread.id = json::readInt(object, "id"_L1);
    thread.since = json::readString(object, "since"_L1);
    thread.updated = json::readString(object, "updated"_L1);
    thread.status = json::readString(object, "status"_L1);
    thread.handler = json::readString(object, "handler"_L1);
    thread.mine = json::readBool(object, "mine"_L1);
    thread.preview = json::readString(object, "preview"_L1);
    thread.contact = json::readString(object, "contact"_L1);
    thread.messages = json::readInt(object, "messages"_L1);
    return thread;
}

std::optional<HistoryResponse> HistoryResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Separate from history.ok, which is the answer's own field: this one goes to readList to
    // learn whether the list could be read.
    bool ok = true;
    HistoryResponse history;
    history.ok = json::readBool(object, "ok"_L1);
    history.me = json::readString(object, "me"_L1);
    history.threads = json::readList<HistoryThread>(object, "threads"_L1, ok);
    history.nextBefore = json::readInt(object, "next_before"_L1);
    // A readable answer whose own "ok" is false still passes here and is returned.
    if (!ok)
        return std::nullopt;
    return history;
}
