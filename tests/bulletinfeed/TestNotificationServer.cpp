// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestNotificationServer.h"

namespace
{
// Takes the notification service's name on the session bus and answers its calls from memory. The
// constructor opens the connection, start() exports the object and claims the name, and stop()
// takes both back. In between, Notify() stores each call in received under a new id, which a test
// then uses to emit the action or closing signals.
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

TestNotificationServer::TestNotificationServer(QObject* parent)
    : QObject(parent), m_connection(QDBusConnection::connectToBus(
                           QDBusConnection::SessionBus, QStringLiteral("kalo-test-notifications")))
{
}

TestNotificationServer::~TestNotificationServer()
{
    stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("kalo-test-notifications"));
}

bool TestNotificationServer::start()
{
    if (m_started)
        return true;
    if (!m_connection.isConnected())
        return false;
    // The object comes before the name, so a client that sees the name appear can call it at once.
    if (!m_connection.registerObject(objectPath, this,
                                     QDBusConnection::ExportScriptableSlots |
                                         QDBusConnection::ExportScriptableSignals))
        return false;
    if (!m_connection.registerService(serviceName)) {
        // Undone so that a later start() can register the object again.
        m_connection.unregisterObject(objectPath);
        return false;
    }
    m_started = true;
    return true;
}

void TestNotificationServer::stop()
{
    if (!m_started)
        return;
    m_connection.unregisterService(serviceName);
    m_connection.unregisterObject(objectPath);
    m_started = false;
}

uint TestNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int expireTimeout)
{
    // Ids count from 1, as 0 in replacesId means that nothing is replaced.
    Received call{appName, replacesId, appIcon,       summary,    body,
                  actions, hints,      expireTimeout, ++m_lastId, QDateTime::currentDateTimeUtc()};
    received.append(call);
    // Comes after the append, so a test woken by it finds the call in received.
    emit notified();
    return call.id;
}

void TestNotificationServer::CloseNotification(uint id)
{
    // Reason 3 is a close asked for by a call; closeNotification() sends 2, a dismissal by the
    // user.
    emit NotificationClosed(id, 3);
}

QStringList TestNotificationServer::GetCapabilities()
{
    return capabilities;
}

QString TestNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion)
{
    vendor = QStringLiteral("Kalo tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("kalo-test-notifications");
}
