// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class BoundedDownload;
struct DownloadResult;
class QTimer;
class UserDefaults;

// The European Central Bank's daily reference rates, for a Kalo whose user turned them on.
// The bank publishes them on working days around 16:00 in Frankfurt; the feed fetches them once
// after each publication (from 16:15, Frankfurt time, on weekdays) and at most once for each:
// at the start when the last fetch came before the latest publication, else after the next
// one, whether the last fetch failed or not. Each fetch goes through the bounded download (its
// size limit and deadline), follows no redirect to another origin, and its answer is read with
// the reader the feed is given; an answer that reads, and is no older than the rates in hand,
// is kept in Kalo's cache directory as it came, with the day in it. At the start the kept file
// is handed over first, so Kalo converts with the last rates it had without any network.
class ExchangeRatesFeed : public QObject
{
    Q_OBJECT
public:
    // What the bytes of an answer or of the kept file are: the day of their rates, or why they
    // are none.
    struct Reading {
        QDate date;
        QString error;
        bool accepted() const { return date.isValid(); }
    };
    using Reader = std::function<Reading(const QByteArray& data)>;
    using Clock = std::function<QDateTime()>;

    ExchangeRatesFeed(UserDefaults& defaults, const QUrl& address, const QString& cacheFile,
                      Reader reader, QObject* parent = nullptr);
    ~ExchangeRatesFeed() override;

    // Where the bank publishes its daily rates.
    static QUrl bankAddress();
    // "$XDG_CACHE_HOME/com.quellmark.kalo2/eurofxref-daily.xml".
    static QString defaultCacheFile();
    // The latest moment at or before `now`, and the first after it, from which the day's rates
    // are fetched: 16:15 in Frankfurt, Monday to Friday.
    static QDateTime latestFetchTime(const QDateTime& now);
    static QDateTime nextFetchTime(const QDateTime& now);

    const QUrl& address() const { return m_address; }
    const QString& cacheFile() const { return m_cacheFile; }
    // The day of the rates handed over last; none before any.
    const QDate& ratesDate() const { return m_ratesDate; }

    // Hands over the kept rates, if any, and fetches when due.
    void start();
    // What a fetch waits for once due, so that the start never waits on the network.
    void setPauseBeforeFetch(std::chrono::milliseconds pause) { m_pause = pause; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    BoundedDownload* download() const { return m_download; }
    QTimer* timer() const { return m_timer; }

signals:
    // Rates to convert with: the kept ones at the start, then each fetch's that was taken.
    void ratesChanged(const QByteArray& data);
    // A fetch ended: taken, or why not (for the log, in English).
    void fetchFinished(bool taken, const QString& reason);

private:
    bool _isDue(const QDateTime& now) const;
    void _schedule();
    void _tick();
    void _fetch();
    void _finished(const DownloadResult& result);
    void _refuse(const QString& reason);
    void _keep(const QByteArray& data);

    UserDefaults& m_defaults;
    QUrl m_address;
    QString m_cacheFile;
    Reader m_reader;
    Clock m_clock;
    std::chrono::milliseconds m_pause;
    QDate m_ratesDate;
    BoundedDownload* m_download = nullptr;
    QTimer* m_timer = nullptr;
};
