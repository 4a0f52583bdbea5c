/*
 * Plays the desktop's tray watcher from a thread of its own. startWatching() starts the thread and
 * blocks until run() reports through state_ whether the name was claimed; run() then serves D-Bus
 * calls in its event loop until the destructor ends it. Registrations arrive on that thread and
 * are read by the test through items(), so the list is guarded by a mutex.
 */
#include "FakeStatusWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString connectionName = QStringLiteral("fake-status-watcher");
} // namespace

FakeStatusWatcher::FakeStatusWatcher() = default;

FakeStatusWatcher::~FakeStatusWatcher()
{
    quit();
    wait();
}

bool FakeStatusWatcher::startWatching()
{
    start();
    // Ends on failure too, since run() sets 1 or -1.
    while (state_ == 0)
        QThread::msleep(5);
    return state_ == 1;
}

QStringList FakeStatusWatcher::items() const
{
    QMutexLocker lock(&mutex_);
    return items_;
}

void FakeStatusWatcher::addItem(const QString &service)
{
    QMutexLocker lock(&mutex_);
    if (!items_.contains(service))
        items_.append(service);
}

void FakeStatusWatcher::run()
{
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        // Created inside run() so that it belongs to this thread and its slots are served by
        // exec() below.
        FakeStatusWatcherService service(this);
        const bool ok = bus.isConnected()
            && bus.registerObject(watcherPath, &service,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                      | QDBusConnection::ExportAllProperties)
            && bus.registerService(watcherName);
        state_ = ok ? 1 : -1;
        if (ok)
            exec();
        bus.unregisterService(watcherName);
        bus.unregisterObject(watcherPath);
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

void FakeStatusWatcherService::RegisterStatusNotifierItem(const QString &service)
{
    // An item may give its path instead of a service name: then it is the caller.
    const QString name = service.startsWith(QLatin1Char('/')) ? message().service() : service;
    // A path sent by caller ":1.42" is recorded as ":1.42". Registering twice keeps one entry but
    // emits the signal again.
    owner_->addItem(name);
    Q_EMIT StatusNotifierItemRegistered(name);
}
