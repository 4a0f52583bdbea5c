#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <optional>

// What the two local files share: their pretty-printed form and the atomic
// replacement of a file.
namespace JsonFiles {

// Indented by two spaces per level, keys in sorted order (QJsonObject keeps
// them sorted), "/" not escaped, ending in a line break.
QByteArray pretty(const QJsonDocument &document);

// Creates the folder that holds path (with its parents; a failure there is
// left to the write), then replaces the file with bytes through a temporary
// file, so a reader sees the old or the new content, never a mix.
// Returns the reason when the file was not replaced, none when it was.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

} // namespace JsonFiles
