/*
 * Writes the bodies of conversation actions as JSON objects and reads their answers back. Parsing
 * gives nullopt for a value that is not an object; inside an object, the json readers decide each
 * field.
 */
#include "api/ActionWire.h"

#include "api/JsonRead.h"

using namespace Qt::StringLiterals;

QJsonObject TakeRequest::toJson() const
{
    return QJsonObject{{"id"_L1, id}, {"force"_L1, force}};
}

QJsonObject IdRequest::toJson() const
{
    return QJsonObject{{"id"_L1, id}};
}

QJsonObject ReplyRequest::toJson() const
{
    return QJsonObject{{"id"_L1, id}, {"text"_L1, text}, {"client_id"_L1, clientId}};
}

std::optional<ReplyResponse> ReplyResponse::fromJson(const QJsonValue &value)
{
    // Null or an array ends here, which keeps an unreadable answer distinct from one whose ok is
    // false.
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ReplyResponse reply;
    reply.ok = json::readBool(object, "ok"_L1);
    reply.id = json::readInt(object, "id"_L1);
    return reply;
}

std::optional<OkResponse> OkResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    OkResponse answer;
    answer.ok = json::readBool(value.toObject(), "ok"_L1);
    return answer;
}
