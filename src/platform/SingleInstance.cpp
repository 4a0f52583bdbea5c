/*
 * Decides by a lock file whether this process is the first copy, and passes the activation request
 * to the first copy over a local socket otherwise. The process that gets the lock opens the socket
 * and answers from the event loop; one that does not alternates between trying the lock and
 * sending its request until a common time limit ends. The request is one text line and counts as
 * delivered only when the acknowledgement comes back. Folder, socket and peer are each checked for
 * belonging to the same user.
 */
#include "platform/SingleInstance.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray activateWord = QByteArrayLiteral("activate");
const QByteArray ackLine = QByteArrayLiteral("ok\n");
constexpr int maxTokenLength = 400;

// Accepts 0x21 to 0x7e, which leaves out space and newline, so a token cannot split the request
// line. Bytes above 0x7f fail either way: they are negative where char is signed and above 0x7e
// where it is not. An empty token passes.
bool printableToken(const QByteArray &token)
{
    if (token.size() > maxTokenLength)
        return false;
    for (char c : token) {
        if (c < 0x21 || c > 0x7e)
            return false;
    }
    return true;
}

// The kernel supplies the peer's user id for the socket, so it does not depend on anything the
// peer sends. A failed query counts as a different user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace

SingleInstance::SingleInstance(QString runtimeDir, QString appId, QObject *parent)
    : QObject(parent), dir_(std::move(runtimeDir)), appId_(std::move(appId))
{
    if (dir_.isEmpty())
        dir_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::~SingleInstance()
{
    // This runs before the members are destroyed, so the server stops listening while the lock is
    // still held.
    if (server_)
        server_->close();
}

QString SingleInstance::launcherToken()
{
    QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    return token;
}

QString SingleInstance::lockPath() const { return dir_ + QLatin1Char('/') + appId_ + QStringLiteral(".lock"); }
QString SingleInstance::socketPath() const { return dir_ + QLatin1Char('/') + appId_ + QStringLiteral(".sock"); }

bool SingleInstance::runtimeDirUsable() const
{
    if (dir_.isEmpty())
        return false;
    // Any permission bit for group or others rules the folder out: 0700 & 077 is 0, but 0750 & 077
    // is 050.
    struct stat info{};
    if (stat(QFile::encodeName(dir_).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Only a folder closed to everyone else keeps other users' sockets out.
    return info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool SingleInstance::socketIsOurs() const
{
    // lstat() looks at the path itself, so a symbolic link fails the socket test even if it leads
    // to a socket.
    struct stat info{};
    if (lstat(QFile::encodeName(socketPath()).constData(), &info) != 0)
        return false;
    return S_ISSOCK(info.st_mode) && info.st_uid == geteuid();
}

SingleInstance::Role SingleInstance::claim(const QString &activationToken)
{
    if (!runtimeDirUsable()) {
        qCWarning(lcPlatform) << "single instance: the runtime folder is missing or open to other users:" << dir_;
        return Role::Unavailable;
    }
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Stale only when the holder is gone, never by age.
    lock_->setStaleLockTime(0);

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (lock_->tryLock(0)) {
            if (!listen())
                qCWarning(lcPlatform) << "single instance: cannot listen:" << server_->errorString();
            return Role::Primary;
        }
        // LockFailedError means that another process holds the lock, which is worth waiting for.
        // Other errors would not go away by retrying here.
        if (lock_->error() != QLockFile::LockFailedError) {
            qCWarning(lcPlatform) << "single instance: cannot create the lock file" << lockPath();
            lock_.reset();
            return Role::Unavailable;
        }
        // One attempt gets at most a second, and less near the end: after 2600 ms, 400 ms are left
        // and become its limit.
        const int left = connectLimitMs - int(clock.elapsed());
        if (left <= 0)
            break;
        // The holder may still be starting (no socket yet) or quitting (no
        // answer): try again until the limit, taking the lock if it frees.
        if (socketIsOurs() && sendActivate(activationToken, std::min(left, 1000)))
            return Role::Activated;
        QThread::msleep(50);
    }
    lock_.reset();
    qCWarning(lcPlatform) << "single instance: the running copy does not answer";
    return Role::Unreachable;
}

bool SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock holder gets here, so a socket left now is a dead copy's.
    QLocalServer::removeServer(socketPath());
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            // The socket is the timer's context, so the callback is dropped if the socket is
            // deleted earlier.
            QTimer::singleShot(lineWaitMs, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLine(socket); });
            // Data may have arrived before readyRead was connected, and no further signal would
            // announce it.
            readLine(socket);
        }
    });
    if (auto *app = QCoreApplication::instance()) {
        // A copy that is quitting answers no one, so a new start takes over.
        connect(app, &QCoreApplication::aboutToQuit, server_, &QLocalServer::close);
    }
    return server_->listen(socketPath());
}

void SingleInstance::readLine(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        // The longest request this code sends is 8 + 1 + 400 + 1 = 410 bytes, so a peer with 512
        // bytes and no newline is cut off.
        if (socket->bytesAvailable() >= maxLineBytes)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(maxLineBytes).trimmed();
    // Stops further readyRead calls, so one connection gives at most one activation. The
    // deleteLater connection stays, as its receiver is the socket itself.
    socket->disconnect(this);
    const int space = line.indexOf(' ');
    const QByteArray word = space < 0 ? line : line.left(space);
    if (word != activateWord) {
        socket->abort();
        return;
    }
    QByteArray token = space < 0 ? QByteArray() : line.mid(space + 1);
    // A bad token costs only the token; the window is still asked for.
    if (!printableToken(token))
        token.clear();
    socket->write(ackLine);
    // Closes only after the pending acknowledgement has been written.
    socket->disconnectFromServer();
    Q_EMIT activationRequested(QString::fromLatin1(token));
}

// waitMs covers connecting, writing and waiting for the answer together, with each step getting
// what is left.
bool SingleInstance::sendActivate(const QString &token, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(waitMs))
        return false;
    QByteArray line = activateWord;
    // toLatin1() replaces characters it cannot hold, often with a printable one, so converting
    // back and comparing is what detects a changed token. Such a token is left out and the plain
    // request is sent.
    const QByteArray latin = token.toLatin1();
    if (!token.isEmpty() && QString::fromLatin1(latin) == token && printableToken(latin))
        line += ' ' + latin;
    line += '\n';
    socket.write(line);
    // A negative timeout would mean waiting without limit, hence the lower bound of 1.
    if (!socket.waitForBytesWritten(std::max(1, waitMs - int(clock.elapsed()))))
        return false;
    // The answer tells that a running copy took the request, not one on its way out.
    QByteArray answer;
    // The answer may come in pieces, such as "o" and then "k\n", so it is collected up to the
    // newline; more than 16 bytes cannot be the expected one.
    while (!answer.contains('\n')) {
        const int left = waitMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            return false;
        answer += socket.readAll();
        if (answer.size() > 16)
            return false;
    }
    return answer == ackLine;
}
