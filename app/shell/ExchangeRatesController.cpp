// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeRatesController.h"

#include "BoundedDownload.h"
#include "ExchangeRatesFeed.h"
#include "PreferenceKeys.h"
#include "RatesFile.h"
#include "UserDefaults.h"
#include "WebAddress.h"

#include <QLoggingCategory>
#include <QUrl>

namespace
{

Q_LOGGING_CATEGORY(lcApp, "kalo.app")

RatesReading readBankRates(const QByteArray& data)
{
    return RatesFile::fromData(data, QString());
}

} // namespace

const QString ExchangeRatesController::off = QStringLiteral("off");
const QString ExchangeRatesController::europeanCentralBank = QStringLiteral("ecb");

ExchangeRatesController::ExchangeRatesController(UserDefaults& defaults, RatesHandler handler,
                                                 QObject* parent)
    : QObject(parent), m_defaults(defaults), m_handler(std::move(handler)),
      m_cacheFile(ExchangeRatesFeed::defaultCacheFile())
{
}

ExchangeRatesController::~ExchangeRatesController() = default;

void ExchangeRatesController::apply()
{
    const bool on = m_defaults.stringForKey(PreferenceKeys::exchangeRates) == europeanCentralBank;
    const QUrl address(m_defaults.stringForKey(PreferenceKeys::exchangeRatesURL), QUrl::StrictMode);
    if (on && !WebAddress::isWebAddress(address)) {
        qCWarning(lcApp, "The exchange rates' address is not an http or https address: %s",
                  qUtf8Printable(address.toString()));
    }
    if (on && WebAddress::isWebAddress(address)) {
        if (m_feed && m_feed->address() == address)
            return;
        m_feed = std::make_unique<ExchangeRatesFeed>(
            m_defaults, address, m_cacheFile, [](const QByteArray& data) {
                const RatesReading reading = readBankRates(data);
                return ExchangeRatesFeed::Reading{reading ? reading.date : QDate(), reading.error};
            });
        m_feed->download()->setMaximumSize(RatesFile::maximumSize);
        if (m_pause)
            m_feed->setPauseBeforeFetch(*m_pause);
        connect(m_feed.get(), &ExchangeRatesFeed::ratesChanged, this,
                &ExchangeRatesController::_use);
        m_feed->start();
        return;
    }
    m_feed.reset();
    if (m_rates) {
        m_rates.reset();
        if (m_handler)
            m_handler(nullptr);
    }
}

void ExchangeRatesController::_use(const QByteArray& data)
{
    // The feed took these bytes only once they read.
    const RatesReading reading = readBankRates(data);
    if (!reading)
        return;
    m_rates = reading.rates;
    if (m_handler)
        m_handler(m_rates);
}
