#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running copy per user. The first copy holds the lock file
// "<runtime dir>/<app id>.lock" for its whole life and listens on the local
// socket "<runtime dir>/<app id>.sock"; a later copy finds the lock taken,
// connects, sends one line "activate" (followed by a space and the
// launcher's activation token when it has one) and should then exit with
// status 0 without touching any file, keyring or network.
//
// A lock is stale only when its process is gone (a crashed copy never blocks
// the next start); only the lock holder removes and recreates the socket, so
// two copies started at once never both run and never both leave. The
// runtime dir must belong to this user and be closed to everyone else, and
// the socket must be a socket of this user: another user's is never reached.
// The listening copy accepts only connections of its own user and reads at
// most one short line from each, ignoring anything it does not know.
//
// claim() blocks (at most about three seconds, while a first copy is still
// starting up); call it before the event loop runs, never in a coroutine:
//
//   QApplication app(argc, argv);
//   SingleInstance instance;
//   switch (instance.claim()) {
//   case SingleInstance::Role::Activated: return 0;   // touch nothing else
//   case SingleInstance::Role::Unreachable: return 1;
//   default: break;                                    // Primary, Unavailable
//   }
//   connect(&instance, &SingleInstance::activationRequested, ...show the window...);
//
// The object must live as long as the program runs (it holds the lock).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,     // this copy holds the lock and listens: go on starting
        Activated,   // the running copy was told to show itself: exit 0
        Unavailable, // no usable runtime dir or socket: run without the check
        Unreachable, // another copy holds the lock but did not answer in time
    };

    // runtimeDir: where lock and socket live; empty = $XDG_RUNTIME_DIR (Qt's
    // runtime location). appId: the file name stem, TESSARO_APP_ID by default.
    explicit SingleInstance(QString runtimeDir = {}, QString appId = QStringLiteral(TESSARO_APP_ID),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands `activationToken` to the running copy.
    Role claim(const QString &activationToken = launcherToken());

    // XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID, else empty.
    static QString launcherToken();

    QString lockPath() const;
    QString socketPath() const;

    static constexpr int connectLimitMs = 3000;
    static constexpr int maxLineBytes = 512;
    static constexpr int lineWaitMs = 2000;

Q_SIGNALS:
    // Another copy was started; `token` is its launcher's activation token
    // (printable ASCII, may be empty). Emitted on the main thread.
    void activationRequested(const QString &token);

private:
    bool runtimeDirUsable() const;
    bool socketIsOurs() const;
    bool listen();
    bool sendActivate(const QString &token, int waitMs);
    void readLine(QLocalSocket *socket);

    QString dir_;
    QString appId_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer *server_ = nullptr;
};
