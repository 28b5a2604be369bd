// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A StatusNotifierItem watcher and host of our own for the private session bus, as KDE Plasma,
// GNOME's AppIndicator extension and the Wayland desktops run them: it takes the name
// org.kde.StatusNotifierWatcher, says a host is there, and keeps the items that register. It
// serves from a thread and a connection of its own, so that the test's main thread may call
// the items it holds (as a host does) while they call it.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <memory>

class StatusNotifierWatcherService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
public:
    QStringList RegisteredStatusNotifierItems() const
    {
        QMutexLocker lock(&mutex);
        return items;
    }
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

    // Each item as "bus-name/object-path".
    QStringList items;
    mutable QMutex mutex;
    QDBusConnection bus{QString()};

public slots:
    void RegisterStatusNotifierItem(const QString& serviceOrPath)
    {
        // An item names its bus name, or only its object path on the caller's connection.
        const QString item = serviceOrPath.startsWith(u'/')
                                 ? message().service() + serviceOrPath
                                 : serviceOrPath + QStringLiteral("/StatusNotifierItem");
        {
            QMutexLocker lock(&mutex);
            if (!items.contains(item))
                items.append(item);
        }
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.kde.StatusNotifierWatcher"),
                                       QStringLiteral("StatusNotifierItemRegistered"));
        signal << item;
        bus.send(signal);
    }
    void RegisterStatusNotifierHost(const QString&) {}
};

class StatusNotifierWatcherStandIn
{
public:
    static inline const QString serviceName = QStringLiteral("org.kde.StatusNotifierWatcher");

    StatusNotifierWatcherStandIn()
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                     QStringLiteral("kalo-sni-watcher")))
    {
        m_thread.start();
        m_service = std::make_unique<StatusNotifierWatcherService>();
        m_service->bus = m_connection;
        m_service->moveToThread(&m_thread);
    }
    ~StatusNotifierWatcherStandIn()
    {
        m_connection.unregisterService(serviceName);
        m_connection.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        QThread* home = QThread::currentThread();
        QMetaObject::invokeMethod(
            m_service.get(), [&] { m_service->moveToThread(home); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("kalo-sni-watcher"));
    }

    bool start()
    {
        return m_connection.registerObject(
                   QStringLiteral("/StatusNotifierWatcher"), m_service.get(),
                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
               m_connection.registerService(serviceName);
    }

    // The items registered so far, as "bus-name/object-path".
    QStringList items() const { return m_service->RegisteredStatusNotifierItems(); }

private:
    QDBusConnection m_connection;
    QThread m_thread;
    std::unique_ptr<StatusNotifierWatcherService> m_service;
};
