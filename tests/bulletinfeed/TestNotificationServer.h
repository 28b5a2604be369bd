// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Stands in for the desktop's notification service on the test's private session bus: it
// owns org.freedesktop.Notifications on a connection of its own, records every Notify call and
// can emit ActionInvoked and NotificationClosed as a real service does.
class TestNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Received {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0;
        QDateTime receivedAt;
    };

    explicit TestNotificationServer(QObject* parent = nullptr);
    ~TestNotificationServer() override;

    // False when the service name is taken: then this is not a private bus.
    bool start();
    void stop();

    QList<Received> received;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body"),
                             QStringLiteral("body-markup"), QStringLiteral("sound")};

    void invokeAction(uint id, const QString& actionKey) { emit ActionInvoked(id, actionKey); }
    void closeNotification(uint id) { emit NotificationClosed(id, 2); }

public slots:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap& hints,
                             int expireTimeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version,
                                              QString& specVersion);

signals:
    Q_SCRIPTABLE void ActionInvoked(uint id, const QString& actionKey);
    Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);
    // Not on the bus: lets the test wait for a call.
    void notified();

private:
    QDBusConnection m_connection;
    uint m_lastId = 0;
    bool m_started = false;
};
