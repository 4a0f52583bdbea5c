#include "PrivateSessionBus.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

PrivateSessionBus::PrivateSessionBus()
{
    int out[2];
    if (pipe(out) != 0)
        return;
    daemon_ = fork();
    if (daemon_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        // Its notes (an fd limit it may not raise here) are no test output.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
               static_cast<char *>(nullptr));
        _exit(127);
    }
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
}
