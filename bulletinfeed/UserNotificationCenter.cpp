// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserNotificationCenter.h"

#include "BulletinFeedLogging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <functional>

constinit const QLatin1String UserNotificationDefaultSoundName("message-new-instant");
constinit const QLatin1String UserNotificationDefaultActionButtonTitle("Show");

namespace
{

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");

// "default" is the action the service runs for a click on the notification itself.
const QString defaultActionKey = QStringLiteral("default");
const QString buttonActionKey = QStringLiteral("show");

// Timers run on the monotonic clock, which stands still while the machine sleeps; waking up
// at least this often keeps a notice at most this late after a resume or a clock change.
constexpr qint64 longestWaitMs = 5 * 60 * 1000;

// Runs handler once the call has an answer, always from the event loop. A watcher alone is
// not enough: it never reports a call that failed at once, as every call on a connection
// without a bus does.
void whenAnswered(QObject* context, const QDBusPendingCall& call,
                  std::function<void(const QDBusPendingCall&)> handler)
{
    if (call.isFinished()) {
        QMetaObject::invokeMethod(
            context, [call, handler = std::move(handler)]() { handler(call); },
            Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler = std::move(handler)](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         handler(*answered);
                     });
}

} // namespace

UserNotificationCenter::UserNotificationCenter(QObject* parent)
    : UserNotificationCenter(QDBusConnection::sessionBus(), parent)
{
}

UserNotificationCenter::UserNotificationCenter(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection),
      m_applicationName(QCoreApplication::applicationName()), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &UserNotificationCenter::deliverDueNotifications);

    m_connection.connect(notificationsService, notificationsPath, notificationsInterface,
                         QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
    m_connection.connect(notificationsService, notificationsPath, notificationsInterface,
                         QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
}

UserNotificationCenter::~UserNotificationCenter()
{
    m_connection.disconnect(notificationsService, notificationsPath, notificationsInterface,
                            QStringLiteral("ActionInvoked"), this,
                            SLOT(onActionInvoked(uint, QString)));
    m_connection.disconnect(notificationsService, notificationsPath, notificationsInterface,
                            QStringLiteral("NotificationClosed"), this,
                            SLOT(onNotificationClosed(uint, uint)));
}

void UserNotificationCenter::scheduleNotification(const UserNotification& notification)
{
    if (!notification.deliveryDate.isValid() ||
        notification.deliveryDate <= QDateTime::currentDateTimeUtc()) {
        deliverNotification(notification);
        return;
    }
    const auto position =
        std::upper_bound(m_scheduled.begin(), m_scheduled.end(), notification,
                         [](const UserNotification& a, const UserNotification& b) {
                             return a.deliveryDate < b.deliveryDate;
                         });
    m_scheduled.insert(position, notification);
    armTimer();
}

QList<UserNotification> UserNotificationCenter::scheduledNotifications() const
{
    return QList<UserNotification>(m_scheduled.begin(), m_scheduled.end());
}

void UserNotificationCenter::removeAllScheduledNotifications()
{
    m_scheduled.clear();
    armTimer();
}

QList<UserNotification> UserNotificationCenter::deliveredNotifications() const
{
    QList<UserNotification> list;
    for (const Delivered& delivered : m_delivered)
        list.append(delivered.notification);
    return list;
}

void UserNotificationCenter::armTimer()
{
    if (m_scheduled.empty()) {
        m_timer->stop();
        return;
    }
    const qint64 wait = QDateTime::currentDateTimeUtc().msecsTo(m_scheduled.front().deliveryDate);
    m_timer->start(int(std::clamp<qint64>(wait, 0, longestWaitMs)));
}

void UserNotificationCenter::deliverDueNotifications()
{
    // Timers may fire a little early; only the wall clock says what is due.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<UserNotification> due;
    while (!m_scheduled.empty() && m_scheduled.front().deliveryDate <= now) {
        due.push_back(m_scheduled.front());
        m_scheduled.erase(m_scheduled.begin());
    }
    armTimer();
    for (const UserNotification& notification : due)
        deliverNotification(notification);
}

void UserNotificationCenter::deliverNotification(const UserNotification& notification)
{
    if (m_delegate && !m_delegate->shouldPresentNotification(this, notification))
        return;

    const quint64 serial = m_nextSerial++;
    m_delivered.push_back({serial, 0, notification});

    // Asked every time: the service may be replaced by one with other capabilities while we
    // run, and notices are rare.
    const QDBusMessage question =
        QDBusMessage::createMethodCall(notificationsService, notificationsPath,
                                       notificationsInterface, QStringLiteral("GetCapabilities"));
    whenAnswered(
        this, m_connection.asyncCall(question), [this, serial](const QDBusPendingCall& call) {
            const QDBusPendingReply<QStringList> capabilities = call;
            // When in doubt, escape: stray entities read better than injected markup.
            const bool escape = capabilities.isError() ||
                                capabilities.value().contains(QLatin1String("body-markup"));
            notify(serial, escape);
        });
}

void UserNotificationCenter::notify(quint64 serial, bool escape)
{
    const Delivered* delivered = findDelivered(serial);
    if (!delivered)
        return;
    const UserNotification& notification = delivered->notification;

    QStringList actions;
    const QString buttonTitle = notification.actionButtonTitle.isEmpty()
                                    ? QString(UserNotificationDefaultActionButtonTitle)
                                    : notification.actionButtonTitle;
    actions << defaultActionKey << buttonTitle;
    if (notification.hasActionButton)
        actions << buttonActionKey << buttonTitle;

    QVariantMap hints;
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), notification.soundName);
    if (!m_desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);

    QDBusMessage call = QDBusMessage::createMethodCall(
        notificationsService, notificationsPath, notificationsInterface, QStringLiteral("Notify"));
    // The summary by the same rule: a service that reads markup in the body may read it in
    // the summary as well, and a stray entity reads better than markup from the network.
    const auto plain = [escape](const QString& text) {
        return escape ? text.toHtmlEscaped() : text;
    };
    call << m_applicationName << uint(0) << QString() << plain(notification.title)
         << plain(notification.informativeText) << actions << hints << int(-1);
    whenAnswered(this, m_connection.asyncCall(call), [this, serial](const QDBusPendingCall& reply) {
        const QDBusPendingReply<uint> id = reply;
        Delivered* shown = findDelivered(serial);
        if (!shown)
            return;
        if (id.isError()) {
            qCWarning(lcBulletinFeed, "Can't show notification: %s",
                      qUtf8Printable(id.error().name()));
            forget(serial);
            return;
        }
        shown->id = id.value();
        emit notificationDelivered(shown->notification);
    });
}

UserNotificationCenter::Delivered* UserNotificationCenter::findDelivered(quint64 serial)
{
    const auto it = std::find_if(m_delivered.begin(), m_delivered.end(),
                                 [serial](const Delivered& d) { return d.serial == serial; });
    return it == m_delivered.end() ? nullptr : &*it;
}

void UserNotificationCenter::forget(quint64 serial)
{
    std::erase_if(m_delivered, [serial](const Delivered& d) { return d.serial == serial; });
}

void UserNotificationCenter::onActionInvoked(uint id, const QString& actionKey)
{
    if (id == 0 || (actionKey != defaultActionKey && actionKey != buttonActionKey))
        return;
    // Only our own notifications: the signal reaches every client of the service.
    const auto it = std::find_if(m_delivered.begin(), m_delivered.end(),
                                 [id](const Delivered& d) { return d.id == id; });
    if (it == m_delivered.end() || !m_delegate)
        return;
    const UserNotification notification = it->notification;
    m_delegate->didActivateNotification(this, notification);
}

void UserNotificationCenter::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    if (id == 0)
        return;
    std::erase_if(m_delivered, [id](const Delivered& d) { return d.id == id; });
}
