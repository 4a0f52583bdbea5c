#pragma once

#include <QDBusContext>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>

// The desktop side of StatusNotifierItem tray icons: the service
// org.kde.StatusNotifierWatcher with a host registered, on a connection and a
// thread of its own. Qt asks the watcher synchronously whether a host runs,
// so it must not share the thread of the program under test. Start it (and
// wait for start()) before the program makes its first tray icon.
class FakeStatusWatcher : public QThread {
    Q_OBJECT
public:
    FakeStatusWatcher();
    ~FakeStatusWatcher() override;

    // Starts the thread and returns once the name is owned (false: it could
    // not be taken).
    bool startWatching();

    // The items registered so far: the service names they gave.
    QStringList items() const;

protected:
    void run() override;

private:
    friend class FakeStatusWatcherService;
    void addItem(const QString &service);

    mutable QMutex mutex_;
    QStringList items_;
    std::atomic<int> state_{0}; // 0 starting, 1 watching, -1 failed
};

// The watcher's D-Bus face; lives in the watcher's thread.
class FakeStatusWatcherService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit FakeStatusWatcherService(FakeStatusWatcher *owner) : owner_(owner) {}
    QStringList registeredItems() const { return owner_->items(); }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service);
    void RegisterStatusNotifierHost(const QString &) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    FakeStatusWatcher *owner_;
};
