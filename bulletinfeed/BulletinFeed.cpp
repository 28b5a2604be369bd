// SPDX-License-Identifier: GPL-3.0-or-later
#include "BulletinFeed.h"

#include "AsyncDataLoader.h"
#include "BulletinFeedLogging.h"
#include "WebAddress.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSettings>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <climits>

Q_LOGGING_CATEGORY(lcBulletinFeed, "kalo.bulletinfeed")

namespace
{

// Checking more often than this would only load the maker's server; a zero or negative
// interval would otherwise turn the timer into a busy loop.
constexpr double shortestIntervalSeconds = 60.0;

// The JSON reader takes UTF-8 only. A feed in UTF-16 or UTF-32 is recognised by its byte order
// mark or, without one, by the zero bytes that its first two (ASCII) characters carry.
std::optional<QByteArray> jsonAsUtf8(const QByteArray& data)
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(data);
    if (!encoding && data.size() >= 4) {
        const bool z0 = data[0] == 0, z1 = data[1] == 0, z2 = data[2] == 0, z3 = data[3] == 0;
        if (z0 && z1 && z2 && !z3)
            encoding = QStringConverter::Utf32BE;
        else if (z0 && !z1 && z2 && !z3)
            encoding = QStringConverter::Utf16BE;
        else if (!z0 && z1 && z2 && z3)
            encoding = QStringConverter::Utf32LE;
        else if (!z0 && z1 && !z2 && z3)
            encoding = QStringConverter::Utf16LE;
    }
    if (!encoding || *encoding == QStringConverter::Utf8) {
        if (data.startsWith("\xEF\xBB\xBF"))
            return data.mid(3);
        return data;
    }
    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8();
}

QString describeTopLevel(const QJsonDocument& document)
{
    if (document.isArray())
        return QStringLiteral("the feed is a JSON array, not an object");
    return QStringLiteral("the feed is not a JSON object");
}

} // namespace

BulletinFeed::BulletinFeed(QSettings* settings, URLOpener opener, QObject* parent)
    : QObject(parent), m_settings(settings), m_opener(std::move(opener)),
      m_notificationCenter(std::make_unique<UserNotificationCenter>()),
      m_dataLoader(std::make_unique<AsyncDataLoader>())
{
    Q_ASSERT(m_settings);
    m_notificationCenter->setDelegate(this);
    // Only one notice waits at a time, and a newer one withdraws it first: whatever the
    // centre shows is the waiting notice or comes after it.
    connect(m_notificationCenter.get(), &UserNotificationCenter::notificationDelivered, this,
            [this] { forgetPendingNotice(); });
}

BulletinFeed::~BulletinFeed()
{
    if (m_timer)
        m_timer->stop();
    m_notificationCenter->setDelegate(nullptr);
}

void BulletinFeed::trackURL(const QUrl& url, double updateInterval,
                            const QVariantMap& startupNotification)
{
    if (startupNotification.contains(ApplicationLaunchUserNotificationKey))
        notificationAction();

    m_url = url;
    // Written so that NaN, too, falls back to the shortest interval.
    m_updateInterval =
        updateInterval >= shortestIntervalSeconds ? updateInterval : shortestIntervalSeconds;
    if (!WebAddress::isWebAddress(url))
        qCWarning(lcBulletinFeed,
                  "Not fetching the notice feed: only http and https addresses are fetched");

    restorePendingNotice();
    checkForUpdates();

    m_timer = std::make_unique<QTimer>();
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timer.get(), &QTimer::timeout, this, [this]() { timerDing(m_timer.get()); });
    m_timer->start(int(std::min(m_updateInterval * 1000.0, double(INT_MAX))));
}

void BulletinFeed::timerDing(QTimer* timer)
{
    Q_UNUSED(timer);
    if (!m_dataLoader->loading())
        checkForUpdates();
}

void BulletinFeed::checkForUpdates()
{
    m_dataLoader->dataFromURL(
        m_url, [this](const std::optional<QByteArray>& data, const std::optional<QString>&) {
            // A failed download ends the check silently; the next tick tries again.
            decide(data);
            emit checkFinished();
        });
}

void BulletinFeed::decide(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return;
    const std::optional<QByteArray> json = jsonAsUtf8(*data);
    if (!json)
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return;

    // A feed of the wrong shape is logged and changes nothing: everything that could be
    // wrong with it is found here, before anything is removed or stored.
    if (!document.isObject()) {
        qCWarning(lcBulletinFeed, "Exception: %s", qUtf8Printable(describeTopLevel(document)));
        return;
    }
    QString problem;
    std::optional<NotificationData> notice =
        NotificationData::notificationDataFromDictionary(document.object(), &problem);
    if (!notice) {
        qCWarning(lcBulletinFeed, "Exception: %s", qUtf8Printable(problem));
        return;
    }

    if (!notice->title() || notice->title()->isEmpty() || !notice->message() ||
        notice->message()->isEmpty())
        return;
    const std::optional<QString> saved = savedNotificationID();
    if (notice->identifier() && saved && *notice->identifier() == *saved)
        return;
    // Nothing is stored for an inactive notice, so it is looked at again at every check.
    if (!notice->active())
        return;

    removeAllNotifications();
    // From here on the notice counts as seen, whether or not it is shown.
    saveNotificationID(notice->identifier(), notice->url());

    if (notice->date().isValid() && notice->date() < QDateTime::currentDateTimeUtc()) {
        if (!notice->showAnyway())
            return;
        notice->setDate(QDateTime());
    }
    scheduleNotification(*notice);
}

bool BulletinFeed::shouldPresentNotification(UserNotificationCenter*, const UserNotification&)
{
    return true;
}

void BulletinFeed::didActivateNotification(UserNotificationCenter*, const UserNotification&)
{
    notificationAction();
}

void BulletinFeed::notificationAction()
{
    const QVariant stored = m_settings->value(BulletinFeedsURLKey);
    if (!stored.isValid())
        return;
    // The address comes from the network: never hand anything but a web page to the opener.
    const QUrl url(stored.toString(), QUrl::StrictMode);
    if (!WebAddress::isWebAddress(url)) {
        qCWarning(lcBulletinFeed,
                  "Not opening the notice's address: only http and https addresses are opened");
        return;
    }
    if (m_opener && !m_opener(url))
        qCWarning(lcBulletinFeed, "Can't open the notice's address");
}

void BulletinFeed::removeAllNotifications()
{
    m_notificationCenter->removeAllScheduledNotifications();
    forgetPendingNotice();
}

void BulletinFeed::scheduleNotification(const NotificationData& notification)
{
    UserNotification shown;
    shown.title = notification.title().value_or(QString());
    shown.informativeText = notification.message().value_or(QString());
    shown.soundName = UserNotificationDefaultSoundName;
    shown.hasActionButton = true;
    shown.actionButtonTitle = notification.button().value_or(QString());
    shown.deliveryDate = notification.date();
    // The centre keeps it only while Kalo runs: the settings keep it until it is shown.
    if (shown.deliveryDate.isValid() && shown.deliveryDate > QDateTime::currentDateTimeUtc()) {
        m_settings->setValue(
            BulletinFeedsPendingKey,
            QString::fromUtf8(
                QJsonDocument(notification.dictionary()).toJson(QJsonDocument::Compact)));
        m_settings->sync();
    }
    m_notificationCenter->scheduleNotification(shown);
}

void BulletinFeed::restorePendingNotice()
{
    const QVariant stored = m_settings->value(BulletinFeedsPendingKey);
    // A notice the centre holds already is on its way.
    if (!stored.isValid() || !m_notificationCenter->scheduledNotifications().isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    std::optional<NotificationData> notice;
    if (document.isObject())
        notice = NotificationData::notificationDataFromDictionary(document.object());
    if (!notice || !notice->date().isValid()) {
        forgetPendingNotice();
        return;
    }
    // Its time came while Kalo was not running: as for any notice past its date, only
    // "anyway" shows it now.
    if (notice->date() <= QDateTime::currentDateTimeUtc()) {
        if (!notice->showAnyway()) {
            forgetPendingNotice();
            return;
        }
        notice->setDate(QDateTime());
    }
    scheduleNotification(*notice);
}

void BulletinFeed::forgetPendingNotice()
{
    if (!m_settings->contains(BulletinFeedsPendingKey))
        return;
    m_settings->remove(BulletinFeedsPendingKey);
    m_settings->sync();
}

void BulletinFeed::saveNotificationID(const std::optional<QString>& identifier, const QUrl& url)
{
    if (identifier)
        m_settings->setValue(BulletinFeedsIDKey, *identifier);
    else
        m_settings->remove(BulletinFeedsIDKey);
    if (url.isEmpty())
        m_settings->remove(BulletinFeedsURLKey);
    else
        m_settings->setValue(BulletinFeedsURLKey, url.toString(QUrl::FullyEncoded));
    // Written at once: a notice must stay seen even if the application does not end cleanly.
    m_settings->sync();
}

std::optional<QString> BulletinFeed::savedNotificationID() const
{
    const QVariant stored = m_settings->value(BulletinFeedsIDKey);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}
