// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeRatesFeed.h"

#include "BoundedDownload.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

namespace
{

Q_LOGGING_CATEGORY(lcRates, "kalo.rates")

const QString lastFetchKey = QStringLiteral("exchangeRatesLastFetch");
// The bank publishes around 16:00; a quarter of an hour later the day's file is there.
const QTime fetchTime(16, 15);
constexpr std::chrono::milliseconds defaultPause = std::chrono::seconds(10);
// Timers stand still while the computer sleeps, and the clock may be set: the feed looks again
// at least this often.
constexpr std::chrono::milliseconds longestWait = std::chrono::hours(1);
constexpr int daysInAWeek = 7;

QTimeZone frankfurt()
{
    static const QTimeZone zone = [] {
        const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
        // Central European Time, without its summer time, where the system has no zones.
        return berlin.isValid() ? berlin : QTimeZone(3600);
    }();
    return zone;
}

bool isWorkingDay(const QDate& day)
{
    return day.dayOfWeek() <= 5;
}

} // namespace

ExchangeRatesFeed::ExchangeRatesFeed(UserDefaults& defaults, const QUrl& address,
                                     const QString& cacheFile, Reader reader, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_address(address), m_cacheFile(cacheFile),
      m_reader(std::move(reader)), m_clock([] { return QDateTime::currentDateTimeUtc(); }),
      m_pause(defaultPause), m_download(new BoundedDownload(this)), m_timer(new QTimer(this))
{
    // Only the bank's own site answers for the bank.
    m_download->setFollowsRedirectsAcrossOrigins(false);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &ExchangeRatesFeed::_tick);
}

ExchangeRatesFeed::~ExchangeRatesFeed() = default;

QUrl ExchangeRatesFeed::bankAddress()
{
    return QUrl(QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml"));
}

QString ExchangeRatesFeed::defaultCacheFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/com.quellmark.kalo2/eurofxref-daily.xml");
}

QDateTime ExchangeRatesFeed::latestFetchTime(const QDateTime& now)
{
    const QDate today = now.toTimeZone(frankfurt()).date();
    for (int back = 0; back <= daysInAWeek; ++back) {
        const QDate day = today.addDays(-back);
        const QDateTime at(day, fetchTime, frankfurt());
        if (isWorkingDay(day) && at <= now)
            return at;
    }
    return {};
}

QDateTime ExchangeRatesFeed::nextFetchTime(const QDateTime& now)
{
    const QDate today = now.toTimeZone(frankfurt()).date();
    for (int ahead = 0; ahead <= daysInAWeek; ++ahead) {
        const QDate day = today.addDays(ahead);
        const QDateTime at(day, fetchTime, frankfurt());
        if (isWorkingDay(day) && at > now)
            return at;
    }
    return {};
}

void ExchangeRatesFeed::start()
{
    QFile kept(m_cacheFile);
    if (kept.open(QIODevice::ReadOnly)) {
        const QByteArray data = kept.read(m_download->maximumSize() + 1);
        const Reading reading = m_reader(data);
        if (reading.accepted()) {
            m_ratesDate = reading.date;
            emit ratesChanged(data);
        } else {
            qCWarning(lcRates, "The kept exchange rates in %s are not used: %s",
                      qUtf8Printable(m_cacheFile), qUtf8Printable(reading.error));
        }
    }
    _schedule();
}

bool ExchangeRatesFeed::_isDue(const QDateTime& now) const
{
    const QDateTime last = m_defaults.objectForKey(lastFetchKey).toDateTime();
    // A last fetch after now means the clock was set back: that fetch tells nothing.
    return !last.isValid() || last > now || last < latestFetchTime(now);
}

void ExchangeRatesFeed::_schedule()
{
    const QDateTime now = m_clock();
    if (_isDue(now)) {
        m_timer->start(m_pause);
        return;
    }
    const auto untilNext = std::chrono::milliseconds(now.msecsTo(nextFetchTime(now)));
    m_timer->start(std::clamp(untilNext, std::chrono::milliseconds(0), longestWait));
}

void ExchangeRatesFeed::_tick()
{
    if (_isDue(m_clock()))
        _fetch();
    else
        _schedule();
}

void ExchangeRatesFeed::_fetch()
{
    if (m_download->running())
        return;
    m_download->get(QNetworkRequest(m_address),
                    [this](const DownloadResult& result) { _finished(result); });
}

void ExchangeRatesFeed::_finished(const DownloadResult& result)
{
    // Failed ones count too: a server that is down is asked again after the next publication,
    // not at every start.
    m_defaults.setObject(m_clock(), lastFetchKey);
    if (!result.succeeded()) {
        _refuse(result.description());
        return;
    }
    const Reading reading = m_reader(result.data);
    if (!reading.accepted()) {
        _refuse(reading.error);
        return;
    }
    if (m_ratesDate.isValid() && reading.date < m_ratesDate) {
        _refuse(QStringLiteral("rates of %1, older than those of %2 in hand")
                    .arg(reading.date.toString(Qt::ISODate), m_ratesDate.toString(Qt::ISODate)));
        return;
    }
    _keep(result.data);
    m_ratesDate = reading.date;
    qCInfo(lcRates, "Exchange rates of %s fetched",
           qUtf8Printable(reading.date.toString(Qt::ISODate)));
    emit ratesChanged(result.data);
    emit fetchFinished(true, QString());
    _schedule();
}

void ExchangeRatesFeed::_refuse(const QString& reason)
{
    // The address is the user's own setting; what the server said stays out of the log.
    qCWarning(lcRates, "The exchange rates were not fetched: %s", qUtf8Printable(reason));
    emit fetchFinished(false, reason);
    _schedule();
}

void ExchangeRatesFeed::_keep(const QByteArray& data)
{
    if (!QDir().mkpath(QFileInfo(m_cacheFile).absolutePath())) {
        qCWarning(lcRates, "Can't make the folder of %s", qUtf8Printable(m_cacheFile));
        return;
    }
    QSaveFile file(m_cacheFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(data) != data.size() || !file.commit())
        qCWarning(lcRates, "Can't write to %s: %s", qUtf8Printable(m_cacheFile),
                  qUtf8Printable(file.errorString()));
}
