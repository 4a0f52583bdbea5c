/*
 * Decodes the inbox answer into typed records. The response decoder hands both of its lists to
 * json::readList, which calls the item decoder per element. Missing or mistyped single values take
 * defaults, while one element that is not an object makes the whole response none.
 */
#include "api/InboxWire.h"

#include "api/JsonRead.h"

using namespace Qt::StringLiterals;

std::optional<InboxItem> InboxItem::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    InboxItem item;
    item.id = json::readInt(object, "id"_L1);
    item.since = json::readString(object, "since"_L1);
    item.preview = json::readString(object, "preview"_L1);
    item.contact = json::readOptionalString(object, "contact"_L1);
    item.handler = json::readOptionalString(object, "handler"_L1);
    item.mine = json::readBool(object, "mine"_L1);
    item.waiting = json::readBool(object, "waiting"_L1);
    item.status = json::readOptionalString(object, "status"_L1);
    return item;
}

std::optional<InboxResponse> InboxResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Shared by both reads, which only ever clear it, so one check afterwards covers both lists.
    // It is separate from inbox.ok, the flag the answer itself carries.
    bool ok = true;
    InboxResponse inbox;
    inbox.ok = json::readBool(object, "ok"_L1);
    inbox.me = json::readString(object, "me"_L1);
    inbox.requests = json::readList<InboxItem>(object, "requests"_L1, ok);
    inbox.active = json::readList<InboxItem>(object, "active"_L1, ok);
    if (!ok)
        return std::nullopt;
    return inbox;
}
