#pragma once

#include <QByteArray>

#include <sys/types.h>

// A D-Bus session bus of the test program's own: a dbus-daemon started
// before the application object and made the session bus of this process
// (DBUS_SESSION_BUS_ADDRESS), so that services a test registers there (a
// notification server, a tray watcher) meet no other test running at the
// same time. The daemon is ended with the object.
//
// The bus has the configuration of the suite's own session bus
// (tests/support/session-bus.conf): it starts no service the machine has
// installed (a desktop's notification server, tray or portal), only those of
// serviceDir.
//
// Create it first thing in main(), before QCoreApplication.
class PrivateSessionBus {
public:
    // serviceDir: a folder of D-Bus service files (NAME.service) that this
    // bus starts on demand; without it, the bus starts nothing by name.
    explicit PrivateSessionBus(const QByteArray &serviceDir = {});
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    QByteArray address() const { return address_; }

private:
    pid_t daemon_ = -1;
    QByteArray address_;
    QByteArray configPath_;
};

// main() for a QtTest class run on its own session bus.
#define TESSARO_TEST_MAIN_PRIVATE_BUS(AppClass, TestClass)                                                          \
    int main(int argc, char *argv[])                                                                               \
    {                                                                                                              \
        PrivateSessionBus bus;                                                                                     \
        if (!bus.isRunning()) {                                                                                    \
            qCritical("no dbus-daemon for a private session bus");                                               \
            return 1;                                                                                              \
        }                                                                                                          \
        AppClass app(argc, argv);                                                                                  \
        TestClass test;                                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
        return QTest::qExec(&test, argc, argv);                                                                    \
    }
