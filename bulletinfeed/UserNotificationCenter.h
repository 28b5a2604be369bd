// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BulletinFeedExport.h"
#include "UserNotification.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QTimer;
class UserNotificationCenter;

// Receives the centre's questions and reports. Not owned by the centre.
class BULLETINFEED_EXPORT UserNotificationCenterDelegate
{
public:
    virtual ~UserNotificationCenterDelegate() = default;
    // Asked when a notification is due; false drops it without showing it.
    virtual bool shouldPresentNotification(UserNotificationCenter* center,
                                           const UserNotification& notification) = 0;
    // The user clicked the notification or its action button.
    virtual void didActivateNotification(UserNotificationCenter* center,
                                         const UserNotification& notification) = 0;
};

// Shows notifications through the freedesktop Notifications service on a D-Bus connection.
// The service has no delivery dates, so notifications due later wait here, in the process;
// keeping them across the process's end is the caller's business.
class BULLETINFEED_EXPORT UserNotificationCenter : public QObject
{
    Q_OBJECT

public:
    explicit UserNotificationCenter(QObject* parent = nullptr);
    UserNotificationCenter(const QDBusConnection& connection, QObject* parent = nullptr);
    ~UserNotificationCenter() override;

    UserNotificationCenterDelegate* delegate() const { return m_delegate; }
    void setDelegate(UserNotificationCenterDelegate* delegate) { m_delegate = delegate; }

    // Sent as the notification's application name; by default the application's name.
    void setApplicationName(const QString& name) { m_applicationName = name; }
    // The base name of the application's desktop entry, which lets the service show its icon.
    void setDesktopEntry(const QString& entry) { m_desktopEntry = entry; }

    // Delivers at the notification's delivery date, at once when it has none or it has passed.
    void scheduleNotification(const UserNotification& notification);
    void deliverNotification(const UserNotification& notification);
    // Those waiting for their delivery date, earliest first.
    QList<UserNotification> scheduledNotifications() const;
    void removeAllScheduledNotifications();
    // Those handed to the service (or on their way to it) that it has neither refused nor
    // closed since.
    QList<UserNotification> deliveredNotifications() const;

signals:
    // The service accepted the notification and shows it.
    void notificationDelivered(const UserNotification& notification);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Delivered {
        quint64 serial = 0;
        uint id = 0; // given by the service; 0 until it answers
        UserNotification notification;
    };

    void armTimer();
    void deliverDueNotifications();
    void notify(quint64 serial, bool escape);
    void forget(quint64 serial);
    Delivered* findDelivered(quint64 serial);

    QDBusConnection m_connection;
    UserNotificationCenterDelegate* m_delegate = nullptr;
    QString m_applicationName;
    QString m_desktopEntry;
    std::vector<UserNotification> m_scheduled;
    std::vector<Delivered> m_delivered;
    quint64 m_nextSerial = 1;
    QTimer* m_timer = nullptr;
};
