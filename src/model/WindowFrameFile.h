#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The file that keeps a window's frame (the bytes of QWidget::saveGeometry)
// between runs, in the INI form that QSettings writes and reads:
//
//     [<group>]
//     geometry=@ByteArray(<escaped bytes>)
//
// It goes through the shared reader and the atomic writer of JsonFiles, so
// a file that is not a regular file of bounded size is never read, and a
// failed write leaves the old file as it was.
namespace WindowFrameFile {

// The stored frame of `group`; none when the file is missing, unreadable or
// holds no such frame. A file that is there but cannot be read is logged.
std::optional<QByteArray> read(const QString &path, const QString &group);

// Replaces the file with one that holds `frame` under `group` (other groups
// are not kept). Returns the reason when the file was not replaced.
std::optional<QString> write(const QString &path, const QString &group, const QByteArray &frame);

// The file's coding, for the two above. decode gives none when the text
// holds no readable frame of `group`.
QByteArray encode(const QString &group, const QByteArray &frame);
std::optional<QByteArray> decode(const QByteArray &text, const QString &group);

} // namespace WindowFrameFile
