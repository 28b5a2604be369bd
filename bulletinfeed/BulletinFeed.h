// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BulletinFeedConstants.h"
#include "BulletinFeedExport.h"
#include "NotificationData.h"
#include "UserNotificationCenter.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AsyncDataLoader;
class QSettings;
class QTimer;

// Polls the maker's notice feed and shows each new notice once, as a desktop notification at
// the time the notice names; a click opens the notice's address. What it has seen is kept in
// the settings store it is given, under BulletinFeedsIDKey and BulletinFeedsURLKey, and a
// notice that waits for its date under BulletinFeedsPendingKey until it has been shown, so
// that a later start shows it or waits for it again.
class BULLETINFEED_EXPORT BulletinFeed : public QObject, public UserNotificationCenterDelegate
{
    Q_OBJECT

public:
    // Opens a web address, as QDesktopServices::openUrl does; true when it did.
    using URLOpener = std::function<bool(const QUrl&)>;

    // The settings store must outlive the feed. Only http and https addresses ever reach the
    // opener.
    BulletinFeed(QSettings* settings, URLOpener opener, QObject* parent = nullptr);
    ~BulletinFeed() override;

    // Checks now, then every updateInterval seconds (at least 60). startupNotification is the user
    // information of the application's launch: when it holds
    // ApplicationLaunchUserNotificationKey, a click on a notice started the application and the
    // stored address is opened. A notice that an earlier run left waiting waits again, or shows
    // at once if its date has passed and it is "anyway"; otherwise it is dropped.
    void trackURL(const QUrl& url, double updateInterval, const QVariantMap& startupNotification);
    void timerDing(QTimer* timer);
    void checkForUpdates();

    bool shouldPresentNotification(UserNotificationCenter* center,
                                   const UserNotification& notification) override;
    void didActivateNotification(UserNotificationCenter* center,
                                 const UserNotification& notification) override;

    void notificationAction();
    void removeAllNotifications();
    void scheduleNotification(const NotificationData& notification);
    void saveNotificationID(const std::optional<QString>& identifier, const QUrl& url);
    std::optional<QString> savedNotificationID() const;

    QUrl URL() const { return m_url; }
    double updateInterval() const { return m_updateInterval; }
    QTimer* timer() const { return m_timer.get(); }
    AsyncDataLoader* dataLoader() const { return m_dataLoader.get(); }
    // Where the application sets the name and desktop entry its notices carry.
    UserNotificationCenter* notificationCenter() const { return m_notificationCenter.get(); }

signals:
    // One check has ended, whatever it found.
    void checkFinished();

private:
    void decide(const std::optional<QByteArray>& data);
    void restorePendingNotice();
    void forgetPendingNotice();

    QSettings* m_settings;
    URLOpener m_opener;
    QUrl m_url;
    double m_updateInterval = 0;
    std::unique_ptr<UserNotificationCenter> m_notificationCenter;
    std::unique_ptr<AsyncDataLoader> m_dataLoader;
    std::unique_ptr<QTimer> m_timer;
};
