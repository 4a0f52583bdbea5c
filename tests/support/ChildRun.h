#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Runs a piece of work in a forked child process under limits, so a test can
// make the file system refuse a write (as a full disk does) without root,
// and a read that would hang or eat memory ends as a failed run instead of
// taking the test process with it.
struct ChildLimits {
    // The child's RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: a write past
    // it fails with EFBIG. Negative: unchanged.
    qint64 fileSize = -1;
    // The child is killed after this long.
    int seconds = 10;
    // Address space the child may take beyond what it holds when forked
    // (not applied under AddressSanitizer, which reserves its own).
    qint64 memoryHeadroom = 512LL * 1024 * 1024;
    // When the test runs as root: this folder and everything in it is
    // handed to the user "nobody", and the child runs as that user, so that
    // a faulty write through a link (to /dev/zero, say) cannot reach the
    // machine's own files. Empty: the child keeps the test's user.
    QString confineTo;
};

struct ChildRun {
    // The work returned (the child was neither killed nor timed out).
    bool finished = false;
    // What the work returned.
    std::optional<QString> failure;
    // The warnings (and worse) the child logged, as "category: message".
    QStringList warnings;
};

// Forks, runs `work` in the child and waits for it. The child shares the
// parent's memory as it was at the fork, never runs the parent's
// destructors, and passes back only the fields of ChildRun.
ChildRun runInChild(const std::function<std::optional<QString>()> &work, const ChildLimits &limits = {});
