#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// One entry of the main window's conversation list, prepared for display:
// the list view draws these fields as they are. Identified by `id`.
struct ConversationItem {
    enum class Kind {
        header, // a section title
        row,    // one conversation
        more,   // loads the next history page
    };

    Kind kind = Kind::row;
    QString id;              // "t-<conversation id>", "h-<header title>" or "more"
    qint64 threadId = 0;     // the conversation of a row; 0 for a header, -1 for the more entry
    QString title;
    QString preview;         // as the shop sent it; empty for headers and the more entry
    QString time;            // relative age; empty for headers and the more entry
    std::optional<QString> chip; // localised chip text; none for headers and the more entry
    bool chipAccent = false; // the chip is drawn in the accent style
    QString avatarName;      // what the avatar is made from; empty without a contact

    bool operator==(const ConversationItem &) const = default;
};
