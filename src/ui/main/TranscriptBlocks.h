#pragma once

#include "api/ThreadWire.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The flat list of rows a transcript shows: day separators, one author label
// per run of messages, and the message bubbles, made from a conversation's
// messages and the reply still on its way. Pure: the same messages, pending
// text and clock give the same blocks.
namespace TranscriptBlocks {

enum class Who { customer, assistant, team };

struct Block {
    enum class Kind { day, label, bubble };
    Kind kind = Kind::bubble;
    QString id;   // "d-<id>", "l-<id>", "m-<id>", "pending-l", "pending-b"
    QString text; // a bubble's text in the Markdown subset; shown plain otherwise
    Who who = Who::customer;
    bool pending = false; // the reply being sent (drawn dimmed)
    double top = 0;       // space above the row, in pixels

    bool operator==(const Block &) const = default;
};

// "human" is the team, "assistant" the shop's assistant, anything else the
// customer.
Who speaker(const QString &role);

// A run goes on while speaker and author stay the same and each message is no
// more than 300 s after the one before (a negative gap, from messages out of
// time order, goes on too); a new calendar day in TimeText::zone() puts a day
// separator first and starts a new run. A message without a readable date
// gets no separator and no time, and the day of the last readable date
// stays the one later messages compare with. `now` names today and
// yesterday in the separators.
QList<Block> build(const QList<ChatMessage> &messages, const std::optional<QString> &pendingText,
                   const QDateTime &now);

// The time stamps of messages as read once: a transcript rebuilt every few
// seconds reads each stamp, and finds its day and clock time, only once.
class Stamps {
public:
    struct Stamp {
        std::optional<QDateTime> date; // absent: unreadable
        QDate day;                     // the calendar day in TimeText::zone()
        QString time;                  // "HH:mm"
    };

    const Stamp &read(const QString &stamp);

private:
    QHash<QString, Stamp> stamps_;
};

// build() for a transcript that is rebuilt again and again: when the
// messages are the last call's followed by new ones (on the same day), only
// the new ones are turned into blocks. The result is always build()'s.
class Builder {
public:
    QList<Block> build(const QList<ChatMessage> &messages, const std::optional<QString> &pendingText,
                       const QDateTime &now);

private:
    void add(const ChatMessage &message, const QDateTime &now);

    Stamps stamps_;
    QList<ChatMessage> messages_; // those the blocks were made from
    QList<Block> blocks_;         // without the pending reply
    QDate today_;
    std::optional<Stamps::Stamp> previous_; // the last readable date
    std::optional<Who> previousWho_;
    std::optional<QString> previousAuthor_;
};

// The change key of a block list: "<selected id or 0>|<count>|<last id>".
QString signature(std::optional<qint64> selectedId, const QList<Block> &blocks);

// The part of a signature before its first "|": the conversation.
QStringView conversationOf(QStringView signature);

// The widest a bubble may be in a transcript `width` wide: 72 % of it, at
// most 620, at least 220.
double maxBubbleWidth(double width);

// A bubble's width for text whose natural width (MarkdownText::naturalWidth
// at maxWidth - 28) is `natural`: the text plus 14 of padding each side and
// 2 to spare, never wider than `maxWidth`.
double bubbleWidth(double natural, double maxWidth);

} // namespace TranscriptBlocks
