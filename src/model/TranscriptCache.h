#pragma once

#include "model/CachedThread.h"

#include <QHash>

#include <optional>

// The transcripts a session opened recently, by conversation id. Owned by
// its session; readers (the main window) may look an entry up to show it at
// once before a load. Entries are replaced by each fetch and removed after
// each successful staff action on the conversation; never aged out here
// (the session decides by fetchedAt whether an entry may still be used).
class TranscriptCache {
public:
    std::optional<CachedThread> get(qint64 conversationId) const;
    void put(qint64 conversationId, CachedThread entry);
    void remove(qint64 conversationId);

    const QHash<qint64, CachedThread> &items() const { return items_; }

private:
    QHash<qint64, CachedThread> items_;
};
