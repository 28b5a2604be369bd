// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ExchangeRates;
class ExchangeRatesFeed;
class UserDefaults;

// The exchange rates the calculators convert with besides a document's own: none while the
// setting is off, the default, so that Kalo contacts no one; the European Central Bank's daily
// rates, through ExchangeRatesFeed, once the user turns them on. Each table that arrives (the
// kept one at the start, then each fetched one) is read with the rates files' reader and
// handed to the calculators; turning the rates off takes them away again.
class ExchangeRatesController : public QObject
{
    Q_OBJECT
public:
    // Called with each new table, and with none when the rates are turned off.
    using RatesHandler = std::function<void(std::shared_ptr<const ExchangeRates> rates)>;

    // The values of the setting PreferenceKeys::exchangeRates.
    static const QString off;
    static const QString europeanCentralBank;

    ExchangeRatesController(UserDefaults& defaults, RatesHandler handler,
                            QObject* parent = nullptr);
    ~ExchangeRatesController() override;

    // Follows the settings: starts the feed when the rates are on (again, for another
    // address), ends it when they are off.
    void apply();

    // Where the fetched rates are kept; ExchangeRatesFeed::defaultCacheFile() unless set before
    // the first apply().
    void setCacheFile(const QString& path) { m_cacheFile = path; }
    // The feed's pause before a due fetch (see ExchangeRatesFeed), for feeds started after.
    void setPauseBeforeFetch(std::chrono::milliseconds pause) { m_pause = pause; }
    // The feed while the rates are on.
    ExchangeRatesFeed* feed() const { return m_feed.get(); }
    // The table the calculators have now; none without the bank's rates.
    const std::shared_ptr<const ExchangeRates>& rates() const { return m_rates; }

private:
    void _use(const QByteArray& data);

    UserDefaults& m_defaults;
    RatesHandler m_handler;
    QString m_cacheFile;
    std::optional<std::chrono::milliseconds> m_pause;
    std::unique_ptr<ExchangeRatesFeed> m_feed;
    std::shared_ptr<const ExchangeRates> m_rates;
};
