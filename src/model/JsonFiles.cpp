#include "model/JsonFiles.h"

#include "model/ModelLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace JsonFiles {

namespace {

// Copies of unreadable files get the first free name of this series.
constexpr int kMaxKeptCopies = 1000;
constexpr int kMaxTemporaryAttempts = 100;
constexpr int kMaxLinkDepth = 128;
constexpr qint64 kChunk = 64 * 1024;

const QString kTemporaryMark = QStringLiteral(".tessaro-save.");
const QString kKeptMark = QStringLiteral(".unreadable");

// The system's own text for an error number, in the user's language.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::error_code(error, std::generic_category()).message());
}

QString keptName(const QString &path, int n)
{
    return n == 0 ? path + kKeptMark : path + kKeptMark + QLatin1Char('.') + QString::number(n);
}

// Whether anything (even a dangling link) holds the name.
bool taken(const QByteArray &name)
{
    struct stat info {};
    return ::lstat(name.constData(), &info) == 0 || errno != ENOENT;
}

// The file a save to path replaces: links followed as far as they go, so
// that a linked file is replaced where it lies (or made where a link to
// nothing points).
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    int depth = kMaxLinkDepth;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

const QString kNotRegular = QStringLiteral("not a regular file");

std::optional<QString> writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(std::min(left, kChunk)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemReason(errno);
        }
        if (written == 0)
            return systemReason(EIO);
        data += written;
        left -= written;
    }
    return std::nullopt;
}

// Renames without replacing anything that holds the new name meanwhile.
// Returns the error number, 0 on success.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the name was free a moment ago.
    if (taken(to))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

QByteArray pretty(const QJsonDocument &document)
{
    // Qt indents by four spaces. A JSON text written by Qt holds no raw line
    // break inside a string, so every line starts with indentation only and
    // halving the leading spaces gives the usual two-space form.
    const QByteArray indented = document.toJson(QJsonDocument::Indented);
    QByteArray out;
    out.reserve(indented.size());
    qsizetype lineStart = 0;
    while (lineStart < indented.size()) {
        qsizetype lineEnd = indented.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = indented.size();
        qsizetype spaces = 0;
        while (lineStart + spaces < lineEnd && indented.at(lineStart + spaces) == ' ')
            ++spaces;
        out.append(spaces / 2, ' ');
        out.append(indented.constData() + lineStart + spaces, lineEnd - lineStart - spaces);
        if (lineEnd < indented.size())
            out.append('\n');
        lineStart = lineEnd + 1;
    }
    if (!out.endsWith('\n'))
        out.append('\n');
    return out;
}

LocalFile read(const QString &path, qint64 limit)
{
    LocalFile found;
    // Non-blocking, so that opening a FIFO returns at once instead of
    // waiting for a writer; no controlling terminal from a device.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            found.exists = true;
            found.reason = systemReason(error);
        }
        return found;
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    found.exists = true;

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        found.reason = systemReason(errno);
        return found;
    }
    if (!S_ISREG(info.st_mode)) {
        found.refused = true;
        found.reason = kNotRegular;
        return found;
    }
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(limit);
    if (info.st_size > limit) {
        found.refused = true;
        found.reason = tooLarge;
        return found;
    }

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    // A file may grow while it is read: never more than one byte past the
    // limit is taken in.
    char chunk[16 * 1024];
    for (;;) {
        const qint64 room = limit + 1 - bytes.size();
        const ssize_t got = ::read(fd, chunk, static_cast<size_t>(std::min<qint64>(room, sizeof chunk)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            found.reason = systemReason(errno);
            return found;
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
        if (bytes.size() > limit) {
            found.refused = true;
            found.reason = tooLarge;
            return found;
        }
    }
    found.bytes = std::move(bytes);
    return found;
}

QString temporaryName(const QString &target)
{
    const quint32 random = QRandomGenerator::global()->generate();
    return target + kTemporaryMark + QStringLiteral("%1").arg(random, 8, 16, QLatin1Char('0'));
}

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString target = finalTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    // Only a file is replaced: a folder, a FIFO, a device or a link to one
    // is neither written through nor removed.
    struct stat before {};
    const bool replacing = ::lstat(targetName.constData(), &before) == 0;
    if (replacing && !S_ISREG(before.st_mode))
        return kNotRegular;

    // Until the old file's permissions are copied, nobody else may read the
    // new content.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = QFile::encodeName(temporaryName(target));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || attempt + 1 == kMaxTemporaryAttempts))
            return systemReason(errno);
    }
    const auto fail = [&](const QString &reason) -> std::optional<QString> {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return reason;
    };

    if (const std::optional<QString> failure = writeAll(fd, bytes))
        return fail(*failure);
    if (replacing && ::fchmod(fd, before.st_mode & 07777) != 0)
        return fail(systemReason(errno));
    // The refusal of a full disk may only come here (or at close, on some
    // file systems); a descriptor that cannot be synced at all is no error.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fail(systemReason(errno));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR) // after EINTR the descriptor is closed all the same
        return fail(systemReason(errno));
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        return fail(systemReason(errno));
    return std::nullopt;
}

std::optional<QString> keepUnreadable(const QString &path, const LocalFile &found)
{
    if (!found.exists || (found.bytes && found.bytes->isEmpty()))
        return std::nullopt;
    // What could not be read this time may read the next time: it stays.
    if (!found.bytes && !found.refused)
        return QStringLiteral("it cannot be read: ") + found.reason;
    for (int n = 0; n < kMaxKeptCopies; ++n) {
        const QString candidate = keptName(path, n);
        const QByteArray candidateName = QFile::encodeName(candidate);
        if (taken(candidateName)) {
            if (found.bytes && read(candidate).bytes == found.bytes)
                return std::nullopt;
            continue;
        }
        if (found.bytes)
            return writeAtomically(candidate, *found.bytes);
        const int error = renameNoReplace(QFile::encodeName(path), candidateName);
        if (error == 0)
            return std::nullopt;
        if (error != EEXIST)
            return systemReason(error);
    }
    return QStringLiteral("every name for a kept copy is taken");
}

void removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    // The file or one of its kept copies, then exactly the writer's mark.
    const QRegularExpression ours(QLatin1Char('^') + QRegularExpression::escape(info.fileName())
                                  + QStringLiteral("(\\.unreadable(\\.[1-9][0-9]{0,2})?)?")
                                  + QRegularExpression::escape(kTemporaryMark) + QStringLiteral("[0-9a-f]{8}$"));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray full = QFile::encodeName(folder.filePath(name));
        struct stat entry {};
        if (::lstat(full.constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
            continue;
        if (::unlink(full.constData()) != 0)
            qCWarning(lcModel) << "leftover temporary file not removed:" << name << systemReason(errno);
        else
            qCInfo(lcModel) << "removed the leftover temporary file" << name;
    }
}

} // namespace JsonFiles
