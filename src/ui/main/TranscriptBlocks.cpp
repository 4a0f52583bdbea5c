/*
 * Turns messages into rows. Builder::build() checks whether the blocks of its last call can be
 * kept, passes the messages not yet turned into blocks to add() in list order, and puts the
 * pending reply's rows on the returned copy. add() carries the last day, speaker and author from
 * one message to the next, so each message has to go in once and in order. The free build() runs
 * the same code on a fresh Builder, which is why both give the same result. The functions at the
 * end derive a change key and the bubble widths.
 */
#include "ui/main/TranscriptBlocks.h"

#include "markdown/TextTrim.h"
#include "model/Loc.h"
#include "ui/kit/TimeText.h"
#include "ui/main/MainTheme.h"

#include <algorithm>

namespace TranscriptBlocks {

namespace Tr = Theme::Transcript;

// The match is exact, so "Human" with a capital counts as the customer.
Who speaker(const QString &role)
{
    if (role == QLatin1String("human"))
        return Who::team;
    if (role == QLatin1String("assistant"))
        return Who::assistant;
    return Who::customer;
}

namespace {

QString unixLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString labelText(Who who, const QString &author)
{
    switch (who) {
    case Who::customer: return Loc::t(QStringLiteral("tr.customer"));
    case Who::assistant: return Loc::t(QStringLiteral("tr.assistant"));
    case Who::team: break;
    }
    // An author of nothing but spaces and tabs counts as missing; any other is shown just as it
    // came.
    return TextTrim::spacesAndTabs(author).isEmpty() ? Loc::t(QStringLiteral("tr.team")) : author;
}

} // namespace

// The reference points into the hash and may dangle after the next call, which can insert or
// clear. Unreadable stamps are stored too, so they are not parsed again.
const Stamps::Stamp &Stamps::read(const QString &stamp)
{
    auto found = stamps_.constFind(stamp);
    if (found != stamps_.constEnd())
        return *found;
    // Checked before the insert, so the new entry survives the clearing and the table never
    // exceeds 20001 entries.
    if (stamps_.size() > 20000) // a long session of many conversations
        stamps_.clear();
    Stamp read;
    read.date = TimeText::parse(stamp);
    if (read.date) {
        read.day = read.date->toTimeZone(TimeText::zone()).date();
        read.time = TimeText::format(*read.date, QStringLiteral("HH:mm"));
    }
    return *stamps_.insert(stamp, read);
}

void Builder::add(const ChatMessage &m, const QDateTime &now)
{
    const Who who = speaker(m.role);
    const Stamps::Stamp stamp = stamps_.read(m.date);
    const std::optional<QDateTime> &date = stamp.date;
    const QString number = QString::number(m.id);
    // Any change of day counts, also one backwards: messages of the 3rd, the 4th and the 3rd again
    // get three separators.
    if (date && (!previous_ || previous_->day != stamp.day)) {
        blocks_.append({Block::Kind::day, QStringLiteral("d-") + number, TimeText::dayLabel(*date, now),
                        Who::customer, false, Tr::dayTop});
        // Without a previous speaker the next label is forced, and it gets a top space of 0.
        previousWho_.reset();
    }
    // A missing date gives a gap of 0, so an undated message can continue a run. The next dated
    // one is measured from the last readable date: 10:00, undated, 10:04 is 240 s and goes on;
    // with 10:06 it is 360 s and a new label comes.
    const qint64 gap = date && previous_ ? previous_->date->secsTo(*date) : 0;
    const bool sameRun = previousWho_ && *previousWho_ == who && previousAuthor_ && *previousAuthor_ == m.author
                         && gap <= Tr::runGapSeconds;
    if (!sameRun) {
        QString text = labelText(who, m.author);
        if (date)
            text += QStringLiteral("  \u00b7  ") + stamp.time;
        blocks_.append({Block::Kind::label, QStringLiteral("l-") + number, text, who, false,
                        previousWho_ ? Tr::labelTop : 0.0});
    }
    const QString text = m.text.isEmpty() ? QStringLiteral(" ") : unixLines(m.text);
    blocks_.append({Block::Kind::bubble, QStringLiteral("m-") + number, text, who, false, Tr::bubbleTop});
    if (date)
        previous_ = stamp;
    previousWho_ = who;
    previousAuthor_ = m.author;
}

QList<Block> Builder::build(const QList<ChatMessage> &messages, const std::optional<QString> &pendingText,
                            const QDateTime &now)
{
    // "Today" and "yesterday" name other days after midnight: start over.
    const QDate today = now.toTimeZone(TimeText::zone()).date();
    // The size test must precede std::equal, which reads as many new messages as there are old
    // ones. From [a, b] to [a, b, c] only c is added; [b, c], or an edited a, starts over. So does
    // the first call, as today_ is still invalid.
    const bool grown = today == today_ && messages.size() >= messages_.size()
                       && std::equal(messages_.cbegin(), messages_.cend(), messages.cbegin());
    if (!grown) {
        // stamps_ is kept, so starting over does not parse known stamps again.
        blocks_.clear();
        previous_.reset();
        previousWho_.reset();
        previousAuthor_.reset();
        messages_.clear();
        today_ = today;
    }
    blocks_.reserve(messages.size() * 2);
    for (qsizetype i = messages_.size(); i < messages.size(); ++i)
        add(messages[i], now);
    // Replaced after the loop, which starts at the old list's size.
    messages_ = messages;

    // The pending rows go on a copy, so blocks_ needs no cleaning when the reply has arrived or
    // failed.
    QList<Block> blocks = blocks_;
    if (pendingText && !pendingText->isEmpty()) {
        blocks.append({Block::Kind::label, QStringLiteral("pending-l"), Loc::t(QStringLiteral("tr.sending")),
                       Who::team, false, Tr::labelTop});
        blocks.append({Block::Kind::bubble, QStringLiteral("pending-b"), unixLines(*pendingText), Who::team, true,
                       Tr::bubbleTop});
    }
    return blocks;
}

QList<Block> build(const QList<ChatMessage> &messages, const std::optional<QString> &pendingText,
                   const QDateTime &now)
{
    return Builder().build(messages, pendingText, now);
}

QString signature(std::optional<qint64> selectedId, const QList<Block> &blocks)
{
    // Five blocks of conversation 42 ending in message 7 give "42|5|m-7". A changed text in the
    // same rows leaves the key as it was.
    return QString::number(selectedId.value_or(0)) + u'|' + QString::number(blocks.size()) + u'|'
           + (blocks.isEmpty() ? QString() : blocks.last().id);
}

QStringView conversationOf(QStringView signature)
{
    const qsizetype bar = signature.indexOf(u'|');
    return bar < 0 ? signature : signature.left(bar);
}

double maxBubbleWidth(double width)
{
    // The lower bound is applied last and wins: 1000 gives 720, cut to 620; 800 gives 576; 300
    // gives 216, raised to 220.
    return std::max(std::min(width * Tr::bubbleShare, Tr::bubbleMax), Tr::bubbleMin);
}

double bubbleWidth(double natural, double maxWidth)
{
    // A natural width of 100 gives 130; 600 gives 630, which a maximum of 620 cuts to 620.
    return std::min(natural + 2 * Tr::bubblePaddingX + Tr::bubbleSpare, maxWidth);
}

} // namespace TranscriptBlocks
