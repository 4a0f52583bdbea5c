/*
 * Decodes the answer for an opened conversation from JSON into records. Every fromJson refuses a
 * value that is not an object, then reads its fields by key. The work nests: the thread reads its
 * customer card and its messages, the card its sections, and a section its rows. Records that hold
 * a list also give up when the list reader reports it broken.
 */
#include "api/ThreadWire.h"

#include "api/JsonRead.h"

using namespace Qt::StringLiterals;

std::optional<ChatMessage> ChatMessage::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ChatMessage message;
    message.id = json::readInt(object, "id"_L1);
    message.role = json::readString(object, "role"_L1);
    message.text = json::readString(object, "text"_L1);
    message.date = json::readString(object, "date"_L1);
    message.author = json::readString(object, "author"_L1);
    return message;
}

std::optional<CustomerRow> CustomerRow::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    CustomerRow row;
    row.k = json::readString(object, "k"_L1);
    row.v = json::readString(object, "v"_L1);
    return row;
}

std::optional<CustomerSection> CustomerSection::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // readList returns the rows themselves, so a broken list is reported through this flag
    // instead.
    bool ok = true;
    CustomerSection section;
    section.title = json::readString(object, "title"_L1);
    section.rows = json::readList<CustomerRow>(object, "rows"_L1, ok);
    if (!ok)
        return std::nullopt;
    return section;
}

std::optional<CustomerCard> CustomerCard::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    bool ok = true;
    CustomerCard card;
    card.label = json::readString(object, "label"_L1);
    card.sections = json::readList<CustomerSection>(object, "sections"_L1, ok);
    // The empty result ends up as an absent customer in ThreadResponse, so a broken list of
    // sections costs the panel but not the thread.
    if (!ok)
        return std::nullopt;
    return card;
}

std::optional<ThreadResponse> ThreadResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Tells only whether the message list was readable. The shop's own verdict is thread.ok: an
    // answer with "ok" false still decodes here, and StaffApi::interpret rejects it afterwards.
    bool ok = true;
    ThreadResponse thread;
    thread.ok = json::readBool(object, "ok"_L1);
    thread.id = json::readInt(object, "id"_L1);
    thread.status = json::readString(object, "status"_L1);
    thread.handler = json::readString(object, "handler"_L1);
    thread.mine = json::readBool(object, "mine"_L1);
    thread.preview = json::readString(object, "preview"_L1);
    // A card the shop garbled only hides the customer panel; the transcript
    // still opens.
    thread.customer = CustomerCard::fromJson(object.value("customer"_L1));
    thread.messages = json::readList<ChatMessage>(object, "messages"_L1, ok);
    // Unlike a bad card, a broken message list fails the whole record, which interpret turns into
    // a StaffError.
    if (!ok)
        return std::nullopt;
    return thread;
}
