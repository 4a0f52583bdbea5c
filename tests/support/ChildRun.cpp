/*
 * Forks, runs the work under resource limits in the child and carries its outcome back through a
 * pipe. The parent prepares the folder, forks, reads the pipe to its end and only then collects
 * the exit status. In the child, runChild gives up root, sets the limits, calls the work and
 * writes one serialized record. A run counts as finished only if the child exits with 0 and the
 * record can be read whole.
 */
#include "ChildRun.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <exception>
#include <ftw.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// Filled only in the child, since the handler is installed after the fork; each child therefore
// starts with an empty list.
QStringList &childWarnings()
{
    static QStringList warnings;
    return warnings;
}

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        childWarnings().append(QString::fromLatin1(context.category ? context.category : "default")
                               + QStringLiteral(": ") + message);
}

// The child's address space now, in bytes (0 when unknown).
qint64 addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first field is the total size in pages: 1000 pages of 4096 bytes give 4096000.
    return statm.readLine().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

constexpr uid_t nobody = 65534;

// lchown changes a link itself, not its target, so files outside the folder keep their owner. A
// non-zero result stops the walk and makes nftw fail.
int handToNobody(const char *path, const struct stat *, int, FTW *)
{
    return ::lchown(path, nobody, nobody) == 0 ? 0 : -1;
}

void setSoftLimit(int resource, qint64 value)
{
    rlimit limit {};
    ::getrlimit(resource, &limit);
    limit.rlim_cur = static_cast<rlim_t>(value);
    // A soft limit above the hard one would be refused as a whole, so the value is cut to the hard
    // limit.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max)
        limit.rlim_cur = limit.rlim_max;
    ::setrlimit(resource, &limit);
}

[[noreturn]] void runChild(int out, const std::function<std::optional<QString>()> &work, const ChildLimits &limits)
{
    ::alarm(static_cast<unsigned>(limits.seconds));
    if (!limits.confineTo.isEmpty() && ::geteuid() == 0) {
        // The order matters: after setuid the process no longer has the right to change its
        // groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(5);
    }
    qInstallMessageHandler(collectWarnings);
    if (limits.fileSize >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        setSoftLimit(RLIMIT_FSIZE, limits.fileSize);
    }
    if (!addressSanitizer && limits.memoryHeadroom > 0) {
        if (const qint64 now = addressSpace(); now > 0)
            setSoftLimit(RLIMIT_AS, now + limits.memoryHeadroom);
    }

    std::optional<QString> failure;
    // An exception must not leave this function, or the child would go on in its copy of the test
    // program.
    try {
        failure = work();
    } catch (...) {
        ::_exit(3);
    }

    QByteArray result;
    QDataStream stream(&result, QIODevice::WriteOnly);
    // The parent reads these three fields back in the same order and with the same types.
    stream << failure.has_value() << failure.value_or(QString()) << childWarnings();
    const char *data = result.constData();
    qsizetype left = result.size();
    // A pipe may take less than offered, so the rest is sent again. The file size limit does not
    // apply to pipes.
    while (left > 0) {
        const ssize_t written = ::write(out, data, static_cast<size_t>(left));
        if (written <= 0)
            ::_exit(4);
        data += written;
        left -= written;
    }
    ::_exit(0);
}

} // namespace

ChildRun runInChild(const std::function<std::optional<QString>()> &work, const ChildLimits &limits)
{
    ChildRun run;
    if (!limits.confineTo.isEmpty() && ::geteuid() == 0
        && ::nftw(QFile::encodeName(limits.confineTo).constData(), handToNobody, 16, FTW_PHYS) != 0)
        return run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], work, limits);
    }
    ::close(fds[1]);
    // The parent's write end must be closed by now, or read would never see the end. Reading comes
    // before waitpid because a child with more output than the pipe holds would otherwise block
    // for good.
    QByteArray result;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got > 0)
            result.append(chunk, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by the alarm or another signal did not exit normally, so it returns here with
    // finished still false.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;

    QDataStream stream(result);
    bool failed = false;
    QString reason;
    stream >> failed >> reason >> run.warnings;
    if (stream.status() != QDataStream::Ok)
        return run;
    run.finished = true;
    // Set by the flag, not by the text, so a failure with an empty reason still counts as one.
    if (failed)
        run.failure = reason;
    return run;
}
