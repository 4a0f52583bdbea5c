#include "ui/main/TranscriptBlocks.h"

#include "markdown/TextTrim.h"
#include "model/Loc.h"
#include "ui/kit/TimeText.h"
#include "ui/main/MainTheme.h"

#include <algorithm>

namespace TranscriptBlocks {

namespace Tr = Theme::Transcript;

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
    return TextTrim::spacesAndTabs(author).isEmpty() ? Loc::t(QStringLiteral("tr.team")) : author;
}

} // namespace

const Stamps::Stamp &Stamps::read(const QString &stamp)
{
    auto found = stamps_.constFind(stamp);
    if (found != stamps_.constEnd())
        return *found;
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

QList<Block> build(const QList<ChatMessage> &messages, const std::optional<QString> &pendingText,
                   const QDateTime &now, Stamps *stamps)
{
    Stamps local;
    Stamps &cache = stamps ? *stamps : local;
    QList<Block> blocks;
    blocks.reserve(messages.size() * 2 + 2);
    std::optional<Stamps::Stamp> previous; // the last readable date
    std::optional<Who> previousWho;
    std::optional<QString> previousAuthor;
    for (const ChatMessage &m : messages) {
        const Who who = speaker(m.role);
        const Stamps::Stamp stamp = cache.read(m.date);
        const std::optional<QDateTime> &date = stamp.date;
        const QString number = QString::number(m.id);
        if (date && (!previous || previous->day != stamp.day)) {
            blocks.append({Block::Kind::day, QStringLiteral("d-") + number, TimeText::dayLabel(*date, now),
                           Who::customer, false, Tr::dayTop});
            previousWho.reset();
        }
        const qint64 gap = date && previous ? previous->date->secsTo(*date) : 0;
        const bool sameRun = previousWho && *previousWho == who && previousAuthor && *previousAuthor == m.author
                             && gap <= Tr::runGapSeconds;
        if (!sameRun) {
            QString text = labelText(who, m.author);
            if (date)
                text += QStringLiteral("  \u00b7  ") + stamp.time;
            blocks.append({Block::Kind::label, QStringLiteral("l-") + number, text, who, false,
                           previousWho ? Tr::labelTop : 0.0});
        }
        const QString text = m.text.isEmpty() ? QStringLiteral(" ") : unixLines(m.text);
        blocks.append({Block::Kind::bubble, QStringLiteral("m-") + number, text, who, false, Tr::bubbleTop});
        if (date)
            previous = stamp;
        previousWho = who;
        previousAuthor = m.author;
    }
    if (pendingText && !pendingText->isEmpty()) {
        blocks.append({Block::Kind::label, QStringLiteral("pending-l"), Loc::t(QStringLiteral("tr.sending")),
                       Who::team, false, Tr::labelTop});
        blocks.append({Block::Kind::bubble, QStringLiteral("pending-b"), unixLines(*pendingText), Who::team, true,
                       Tr::bubbleTop});
    }
    return blocks;
}

QString signature(std::optional<qint64> selectedId, const QList<Block> &blocks)
{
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
    return std::max(std::min(width * Tr::bubbleShare, Tr::bubbleMax), Tr::bubbleMin);
}

double bubbleWidth(double natural, double maxWidth)
{
    return std::min(natural + 2 * Tr::bubblePaddingX + Tr::bubbleSpare, maxWidth);
}

} // namespace TranscriptBlocks
