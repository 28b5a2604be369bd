// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings portal of our own for the private session bus: org.freedesktop.portal.Desktop
// with the org.freedesktop.portal.Settings interface, answering for the appearance's
// "color-scheme" and any other setting a test gives it, and announcing their changes as the
// real portal does. It serves from a thread
// and a connection of its own, so that a client in the test's main thread can wait for it.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QVariant>

#include <memory>

class SettingsPortalService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // The value as it is sent: Debian 12's portal (1.16) wraps it in a second variant.
    QVariant value = QVariant::fromValue(uint(0));
    bool wrapped = true;
    bool hasColorScheme = true;
    // Other settings, by namespace and key.
    QHash<QPair<QString, QString>, QVariant> others;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        const bool colorScheme = nameSpace == QLatin1String("org.freedesktop.appearance") &&
                                 key == QLatin1String("color-scheme");
        const QVariant other = others.value({nameSpace, key});
        if ((colorScheme && !hasColorScheme) || (!colorScheme && !other.isValid())) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        const QVariant answer = colorScheme ? value : other;
        return QDBusVariant(wrapped ? QVariant::fromValue(QDBusVariant(answer)) : answer);
    }

public:
    // Not a D-Bus method: the test's hand on the portal.
    void announce(const QString& nameSpace, const QString& key, const QVariant& newValue)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(newValue));
        bus.send(signal);
    }

    // The stand-in's own connection, on which it answers and announces.
    QDBusConnection bus{QString()};
};

class SettingsPortalStandIn
{
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.portal.Desktop");

    SettingsPortalStandIn()
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                     QStringLiteral("kalo-settings-portal")))
    {
        m_thread.start();
        m_service = std::make_unique<SettingsPortalService>();
        m_service->bus = m_connection;
        m_service->moveToThread(&m_thread);
    }
    ~SettingsPortalStandIn()
    {
        stop();
        // Deleted where it was made.
        QThread* home = QThread::currentThread();
        _inThread([this, home] { m_service->moveToThread(home); });
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("kalo-settings-portal"));
    }

    // Takes the portal's name and answers from now on.
    bool start()
    {
        return m_connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                           m_service.get(), QDBusConnection::ExportAllSlots) &&
               m_connection.registerService(serviceName);
    }
    void stop()
    {
        m_connection.unregisterService(serviceName);
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

    // What Read answers, set in the portal's thread.
    void setValue(const QVariant& value, bool wrapped = true)
    {
        _inThread([=, this] {
            m_service->value = value;
            m_service->wrapped = wrapped;
        });
    }
    void setHasColorScheme(bool has)
    {
        _inThread([=, this] { m_service->hasColorScheme = has; });
    }
    // Another setting, as Read answers it; an invalid value takes it away.
    void setSetting(const QString& nameSpace, const QString& key, const QVariant& value)
    {
        _inThread([=, this] {
            if (value.isValid())
                m_service->others.insert({nameSpace, key}, value);
            else
                m_service->others.remove({nameSpace, key});
        });
    }
    // Changes it and announces the change.
    void changeSetting(const QString& nameSpace, const QString& key, const QVariant& value)
    {
        setSetting(nameSpace, key, value);
        announce(nameSpace, key, value);
    }
    // Changes the colour scheme and announces it, as the portal does when the user switches.
    void changeColorScheme(uint scheme)
    {
        setValue(QVariant::fromValue(scheme));
        announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                 QVariant::fromValue(scheme));
    }
    void announce(const QString& nameSpace, const QString& key, const QVariant& value)
    {
        _inThread([=, this] { m_service->announce(nameSpace, key, value); });
    }

private:
    template<typename F> void _inThread(F f)
    {
        QMetaObject::invokeMethod(m_service.get(), f, Qt::BlockingQueuedConnection);
    }

    QDBusConnection m_connection;
    QThread m_thread;
    std::unique_ptr<SettingsPortalService> m_service;
};
