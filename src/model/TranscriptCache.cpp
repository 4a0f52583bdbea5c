/*
 * Keeps one transcript per conversation id in a hash; get hands out a copy, so a later put or
 * remove cannot invalidate it.
 */
#include "model/TranscriptCache.h"

std::optional<CachedThread> TranscriptCache::get(qint64 conversationId) const
{
    const auto found = items_.constFind(conversationId);
    if (found == items_.constEnd())
        return std::nullopt;
    return *found;
}

void TranscriptCache::put(qint64 conversationId, CachedThread entry)
{
    items_.insert(conversationId, std::move(entry));
}

void TranscriptCache::remove(qint64 conversationId)
{
    items_.remove(conversationId);
}
