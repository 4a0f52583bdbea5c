/*
 * Starts a dbus-daemon as a child process, reads the address it prints from a pipe and exports
 * that address to this process's environment. Failures raise no error: an early return leaves
 * address_ empty, which is what isRunning() tests. The destructor ends and reaps the child, then
 * removes the config file if one was made.
 */
#include "PrivateSessionBus.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

PrivateSessionBus::PrivateSessionBus(const QByteArray &serviceDir)
{
    QByteArray configArgument = QByteArrayLiteral("--config-file=" TESSARO_SESSION_BUS_CONFIG);
    if (!serviceDir.isEmpty()) {
        char path[] = "/tmp/tessaro-bus-XXXXXX";
        const int file = mkstemp(path);
        if (file < 0)
            return;
        const QByteArray config = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><include>" TESSARO_SESSION_BUS_CONFIG "</include>"
                                  "<servicedir>" + serviceDir + "</servicedir></busconfig>\n";
        const bool written = write(file, config.constData(), size_t(config.size())) == config.size();
        close(file);
        // Stored before the write is checked, so that the destructor also removes a half-written
        // file.
        configPath_ = path;
        if (!written)
            return;
        configArgument = "--config-file=" + configPath_;
    }
    int out[2];
    if (pipe(out) != 0)
        return;
    // A failed fork leaves -1 here, and the destructor must not pass that on: kill(-1) signals
    // every process it may.
    daemon_ = fork();
    if (daemon_ == 0) {
        // The address goes to fd 3; the daemon's and its services' own
        // output (notes such as an fd limit it may not raise) is no test output.
        dup2(out[1], 3);
        // The pipe may itself own descriptor 3. With out = {3, 4}, dup2 has already replaced the
        // read end by the write end, so only 4 is left to close.
        if (out[0] != 3)
            close(out[0]);
        if (out[1] != 3)
            close(out[1]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execlp("dbus-daemon", "dbus-daemon", configArgument.constData(), "--nofork", "--nopidfile",
               "--print-address=3", static_cast<char *>(nullptr));
        _exit(127);
    }
    // The parent's copy of the write end has to go: while it is open, the read below would see no
    // end of file if the daemon fails to start.
    close(out[1]);
    if (daemon_ < 0) {
        close(out[0]);
        return;
    }
    QByteArray line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    if (line.isEmpty())
        return;
    address_ = line;
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.constData(), 1);
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
    if (!configPath_.isEmpty())
        unlink(configPath_.constData());
}
