#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <optional>

// What the program's own local files share: their pretty-printed form, the
// one reader, the one atomic writer, the keeping aside of a file that did
// not read, and the clearing of temporary files that interrupted saves left.
// Every function may run on any thread; none keeps state.
namespace JsonFiles {

// Far above any real file of the program (eight shops take about 3 KB).
inline constexpr qint64 readLimit = 4 * 1024 * 1024;

// What reading one path found.
struct LocalFile {
    // Something is there (a file, a folder, a FIFO, a link to a device...).
    // A missing path, or a link to nothing, is not.
    bool exists = false;
    // The whole content; none unless it is a regular file (after following
    // links) of at most the limit that could be read.
    std::optional<QByteArray> bytes;
    // Something is there that is not read by rule: not a regular file, or
    // over the limit (as opposed to a file that failed to open or read).
    bool refused = false;
    // Why there are no bytes although something exists (for the log; it
    // holds no content).
    QString reason;
};

// Indented by two spaces per level, keys in sorted order (QJsonObject keeps
// them sorted), "/" not escaped, ending in a line break.
QByteArray pretty(const QJsonDocument &document);

// Reads path when it is a regular file of at most `limit` bytes. It is
// opened without blocking (a FIFO never waits for a writer) and checked on
// the opened descriptor, so nothing that is not a regular file is read and
// at most limit + 1 bytes are ever held.
LocalFile read(const QString &path, qint64 limit = readLimit);

// Creates the folder that holds path (with its parents; a failure there is
// left to the write), then replaces the file with bytes: they go to a
// temporary file beside the target (`temporaryName`), every byte is written
// and flushed to the file system, and only then is it renamed over the
// target, so a reader sees the old or the new content, never a mix. A link
// at path is followed, and the file it names is replaced (or made, when it
// names nothing). Anything there that is not a file (a folder, a FIFO, a
// device, a link to one of them) is a failure and stays as it is. An
// existing file's permissions are kept; a new file gets 0666 less the umask.
// Returns the reason when the file was not replaced, none when it was; on
// failure the temporary file is gone and the old file is as it was.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

// The name of one temporary file of writeAtomically(target): target
// followed by ".tessaro-save." and eight lower-case hexadecimal digits.
QString temporaryName(const QString &target);

// Keeps what `found` (a read of path) found at path beside it, before a
// save replaces it: as "<path>.unreadable", or ".unreadable.1", ".2", ...
// when an earlier, different copy already holds a name. Bytes that were
// read (a file that did not decode) are copied, and an identical copy
// already kept counts as kept; anything refused by the reader (a folder, a
// FIFO, a link to a device, a file over the limit) is renamed as it is,
// never read, written through or deleted. An empty file needs no copy. A
// file that failed to open or read (no permission, an I/O error) cannot be
// kept. Returns the reason when nothing could be kept; path is then
// untouched.
std::optional<QString> keepUnreadable(const QString &path, const LocalFile &found);

// Removes the temporary files that writeAtomically left for path or for its
// kept copies (see keepUnreadable) when a save was cut short: regular files
// in path's folder whose names are exactly temporaryName() of those.
// Nothing else is touched. Call it at start, before any save.
void removeLeftovers(const QString &path);

} // namespace JsonFiles
