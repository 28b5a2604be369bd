// SPDX-License-Identifier: GPL-3.0-or-later
// The European Central Bank's daily rates against a server on 127.0.0.1 that serves them in the
// bank's format: when they are fetched (after each publication, once), what is kept in the cache
// and handed to the calculators, what a stale, weekend or incomplete day gives, every hostile
// answer refused with the rates in hand kept, the round trip through the cache across a
// restart without a network, and a Kalo with the rates off that contacts no one.
#include "AppDelegate.h"
#include "BoundedDownload.h"
#include "DockModeController.h"
#include "ExchangeRatesController.h"
#include "ExchangeRatesFeed.h"
#include "GuiTestMain.h"
#include "KaloWidget.h"
#include "MenuBarModeController.h"
#include "MoneyText.h"
#include "PreferenceKeys.h"
#include "PreferencesWindowController.h"
#include "RatesFile.h"
#include "ServiceSettings.h"
#include "TestHttpServer.h"
#include "UserDefaults.h"
#include "ui_PreferencesWindow.h"

#include <QComboBox>
#include <QFile>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

namespace
{

const QString path = QStringLiteral("/stats/eurofxref/eurofxref-daily.xml");

QDateTime frankfurt(const QDate& day, const QTime& time)
{
    return QDateTime(day, time, QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// A Tuesday, and the Friday and Sunday around it.
const QDate kTuesday(2025, 1, 7);
const QDate kFriday(2025, 1, 3);
const QDate kSunday(2025, 1, 5);

// The bank's file of one day, as the bank writes it; `edit` replaces one text in it.
QByteArray bankFile(const QDate& day, const QByteArray& from = {}, const QByteArray& to = {})
{
    QFile file(QStringLiteral(KALO_RATES_FIXTURES "/eurofxref-daily.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    data.replace("time='2025-01-03'", "time='" + day.toString(Qt::ISODate).toLatin1() + "'");
    if (!from.isEmpty())
        data.replace(from, to);
    return data;
}

ExchangeRatesFeed::Reading readRates(const QByteArray& data)
{
    const RatesReading reading = RatesFile::fromData(data, QString());
    return {reading ? reading.date : QDate(), reading.error};
}

QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

} // namespace

class TestExchangeRatesFeed : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fetchTimes_data();
    void fetchTimes();
    void currentRatesFetchedOnceAndKept();
    void aWeekendWaitsForMonday();
    void staleRatesAreMarked();
    void aMissingCurrencyHasNoRate();
    void hostileAnswers_data();
    void hostileAnswers();
    void roundTripThroughTheCacheWithoutNetwork();
    void offContactsNoOne();
    void theTableReachesTheCalculators();

private:
    std::unique_ptr<ExchangeRatesFeed> feedAt(const QDateTime& now, const QUrl& address = {});
    // Starts the feed and waits for its fetch to end; false when none ended.
    bool fetched(ExchangeRatesFeed& feed, bool* taken = nullptr);
    QString cacheFile() const { return m_home->path(u"cache"_qs) + u"/kalo/rates.xml"_qs; }

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<TestHttpServer> m_server;
};

void TestExchangeRatesFeed::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestExchangeRatesFeed::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    m_defaults = std::make_unique<UserDefaults>();
    m_server = std::make_unique<TestHttpServer>();
}

void TestExchangeRatesFeed::cleanup()
{
    m_server.reset();
    m_defaults.reset();
    m_home.reset();
}

std::unique_ptr<ExchangeRatesFeed> TestExchangeRatesFeed::feedAt(const QDateTime& now,
                                                                 const QUrl& address)
{
    auto feed = std::make_unique<ExchangeRatesFeed>(
        *m_defaults, address.isEmpty() ? m_server->url(path) : address, cacheFile(), readRates);
    feed->setClock([now] { return now.toUTC(); });
    feed->setPauseBeforeFetch(0ms);
    return feed;
}

bool TestExchangeRatesFeed::fetched(ExchangeRatesFeed& feed, bool* taken)
{
    QSignalSpy finished(&feed, &ExchangeRatesFeed::fetchFinished);
    feed.start();
    if (!finished.wait(20000))
        return false;
    if (taken)
        *taken = finished.first().first().toBool();
    return true;
}

void TestExchangeRatesFeed::fetchTimes_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("latest");
    QTest::addColumn<QDateTime>("next");

    const QTime fetch(16, 15);
    QTest::newRow("Tuesday morning")
        << frankfurt(kTuesday, QTime(9, 0)) << frankfurt(kTuesday.addDays(-1), fetch)
        << frankfurt(kTuesday, fetch);
    QTest::newRow("Tuesday evening")
        << frankfurt(kTuesday, QTime(18, 0)) << frankfurt(kTuesday, fetch)
        << frankfurt(kTuesday.addDays(1), fetch);
    QTest::newRow("on the minute") << frankfurt(kTuesday, fetch) << frankfurt(kTuesday, fetch)
                                   << frankfurt(kTuesday.addDays(1), fetch);
    QTest::newRow("Friday evening") << frankfurt(kFriday, QTime(20, 0)) << frankfurt(kFriday, fetch)
                                    << frankfurt(kFriday.addDays(3), fetch);
    QTest::newRow("Sunday") << frankfurt(kSunday, QTime(12, 0)) << frankfurt(kFriday, fetch)
                            << frankfurt(kSunday.addDays(1), fetch);
    QTest::newRow("Monday morning")
        << frankfurt(kSunday.addDays(1), QTime(8, 0)) << frankfurt(kFriday, fetch)
        << frankfurt(kSunday.addDays(1), fetch);
    // Summer time: 16:15 in Frankfurt is 14:15 UTC.
    QTest::newRow("in summer, from another zone")
        << QDateTime(QDate(2025, 7, 1), QTime(14, 30), QTimeZone::utc())
        << QDateTime(QDate(2025, 7, 1), QTime(14, 15), QTimeZone::utc())
        << QDateTime(QDate(2025, 7, 2), QTime(14, 15), QTimeZone::utc());
}

void TestExchangeRatesFeed::fetchTimes()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, latest);
    QFETCH(QDateTime, next);
    QCOMPARE(ExchangeRatesFeed::latestFetchTime(now), latest);
    QCOMPARE(ExchangeRatesFeed::nextFetchTime(now), next);
}

// The day's rates, fetched after the bank published them, kept, and not fetched again at the
// next start on the same evening.
void TestExchangeRatesFeed::currentRatesFetchedOnceAndKept()
{
    const QByteArray day = bankFile(kTuesday);
    m_server->setFeed(path, day);
    const QDateTime evening = frankfurt(kTuesday, QTime(17, 0));
    {
        const auto feed = feedAt(evening);
        QSignalSpy changed(feed.get(), &ExchangeRatesFeed::ratesChanged);
        bool taken = false;
        QVERIFY(fetched(*feed, &taken));
        QVERIFY(taken);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toByteArray(), day);
        QCOMPARE(feed->ratesDate(), kTuesday);
        QCOMPARE(readFile(cacheFile()), day);
        // Nothing more before Wednesday's publication.
        QVERIFY(feed->timer()->isActive());
        QVERIFY(feed->timer()->remainingTime() <= 3600 * 1000);
    }
    const auto restarted = feedAt(evening.addSecs(3600));
    QSignalSpy changed(restarted.get(), &ExchangeRatesFeed::ratesChanged);
    QSignalSpy finished(restarted.get(), &ExchangeRatesFeed::fetchFinished);
    restarted->start();
    // The kept rates at once, from the cache.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toByteArray(), day);
    QVERIFY(!finished.wait(500));
    QCOMPARE(m_server->requestCount(path), 1);
}

// Friday's rates fetched on Friday evening do for the weekend; Monday's come on Monday.
void TestExchangeRatesFeed::aWeekendWaitsForMonday()
{
    m_server->setFeed(path, bankFile(kFriday));
    QVERIFY(fetched(*feedAt(frankfurt(kFriday, QTime(18, 0)))));
    QCOMPARE(m_server->requestCount(path), 1);

    const auto sunday = feedAt(frankfurt(kSunday, QTime(12, 0)));
    QSignalSpy finished(sunday.get(), &ExchangeRatesFeed::fetchFinished);
    sunday->start();
    QCOMPARE(sunday->ratesDate(), kFriday);
    QVERIFY(!finished.wait(500));
    QCOMPARE(m_server->requestCount(path), 1);
    // It looks again within the hour, as a sleeping computer's timer stands still.
    QVERIFY(sunday->timer()->isActive() && sunday->timer()->remainingTime() <= 3600 * 1000);

    m_server->setFeed(path, bankFile(kSunday.addDays(1)));
    sunday->setClock([] { return frankfurt(kSunday.addDays(1), QTime(16, 20)).toUTC(); });
    sunday->timer()->start(0);
    QVERIFY(finished.wait(20000));
    QCOMPARE(m_server->requestCount(path), 2);
    QCOMPARE(sunday->ratesDate(), kSunday.addDays(1));
}

void TestExchangeRatesFeed::staleRatesAreMarked()
{
    // A server still answering with the rates of ten days before.
    const QDate old = kTuesday.addDays(-10);
    m_server->setFeed(path, bankFile(old));
    const auto feed = feedAt(frankfurt(kTuesday, QTime(17, 0)));
    QSignalSpy changed(feed.get(), &ExchangeRatesFeed::ratesChanged);
    bool taken = false;
    QVERIFY(fetched(*feed, &taken));
    QVERIFY(taken);
    const RatesReading reading =
        RatesFile::fromData(changed.first().first().toByteArray(), QString());
    const Conversion conversion =
        *reading.rates->convert(D("100"), CurrencyCode::of("USD"), CurrencyCode::of("EUR"));
    QVERIFY(ExchangeRates::isOlderThanAWeek(conversion, kTuesday));
    QCOMPARE(MoneyText::age(conversion, kTuesday), u"These rates are 10 days old."_qs);
    QVERIFY(!ExchangeRates::isOlderThanAWeek(conversion, old.addDays(3)));
}

void TestExchangeRatesFeed::aMissingCurrencyHasNoRate()
{
    m_server->setFeed(path, bankFile(kTuesday, "<Cube currency='USD' rate='1.0299'/>", ""));
    const auto feed = feedAt(frankfurt(kTuesday, QTime(17, 0)));
    QSignalSpy changed(feed.get(), &ExchangeRatesFeed::ratesChanged);
    QVERIFY(fetched(*feed));
    const RatesReading reading =
        RatesFile::fromData(changed.first().first().toByteArray(), QString());
    QCOMPARE(reading.rates->bankRateCount(), 29);
    QVERIFY(!reading.rates->convert(D("1"), CurrencyCode::of("USD"), CurrencyCode::of("EUR")));
    QVERIFY(reading.rates->convert(D("1"), CurrencyCode::of("GBP"), CurrencyCode::of("EUR")));
    QCOMPARE(MoneyText::noRate(CurrencyCode::of("USD"), CurrencyCode::of("EUR")),
             u"no rate for USD to EUR: add a line 1 USD = … EUR, or turn on exchange rates in "
             u"Preferences"_qs);
}

void TestExchangeRatesFeed::hostileAnswers_data()
{
    QTest::addColumn<TestHttpServer::Response>("response");
    QTest::addColumn<QString>("reason");

    const auto served = [](const QByteArray& body) {
        TestHttpServer::Response response;
        response.body = body;
        return response;
    };
    const auto edited = [&](const QByteArray& from, const QByteArray& to) {
        return served(bankFile(kTuesday, from, to));
    };
    QTest::newRow("huge") << served(bankFile(kTuesday) + QByteArray(RatesFile::maximumSize, ' '))
                          << "Response larger than the limit";
    TestHttpServer::Response endless = served("<Cube currency='USD' rate='1.0299'/>");
    endless.endless = true;
    endless.sendContentLength = false;
    QTest::newRow("endless") << endless << "Response larger than the limit";
    QTest::newRow("markup")
        << served("<html><body><h1>We moved!</h1><a href='http://evil/'>here</a></body></html>")
        << "not the European Central Bank's reference rates";
    QTest::newRow("negative") << edited("rate='1.0299'", "rate='-1.0299'")
                              << "the rate of USD: “-1.0299” is below zero";
    QTest::newRow("zero") << edited("rate='1.0299'", "rate='0'")
                          << "the rate of USD: “0” is not above zero";
    QTest::newRow("more than 38 digits")
        << edited("rate='1.0299'", "rate='1.02990000000000000000000000000000000001'")
        << "has more than 38 digits";
    QTest::newRow("an unknown currency")
        << edited("currency='USD'", "currency='XAU'") << "“XAU” is no currency";
    QTest::newRow("a currency twice")
        << edited("currency='GBP'", "currency='USD'") << "USD has two rates";
    QTest::newRow("an external entity")
        << served("<!DOCTYPE e [<!ENTITY r SYSTEM 'file:///etc/passwd'>]>" +
                  bankFile(kTuesday, "rate='1.0299'", "rate='&r;'").sliced(39))
        << "not XML";
    QTest::newRow("older than the rates in hand")
        << served(bankFile(kFriday))
        << "rates of 2025-01-03, older than those of 2025-01-06 in hand";
    TestHttpServer::Response error = served(bankFile(kTuesday));
    error.status = 503;
    QTest::newRow("a server error") << error << "HTTP status 503";
    QTest::newRow("away to another origin")
        << TestHttpServer::redirect(u"http://localhost:1/"_qs + path)
        << "Redirected to an address that is not followed";
}

// The rates in hand (Monday's) stay, in the cache and in use, whatever the answer.
void TestExchangeRatesFeed::hostileAnswers()
{
    QFETCH(TestHttpServer::Response, response);
    QFETCH(QString, reason);
    const QByteArray monday = bankFile(kTuesday.addDays(-1));
    QDir().mkpath(QFileInfo(cacheFile()).absolutePath());
    QFile kept(cacheFile());
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write(monday);
    kept.close();

    m_server->setResponse(path, response);
    const auto feed = feedAt(frankfurt(kTuesday, QTime(17, 0)));
    QSignalSpy changed(feed.get(), &ExchangeRatesFeed::ratesChanged);
    QSignalSpy finished(feed.get(), &ExchangeRatesFeed::fetchFinished);
    feed->start();
    QCOMPARE(changed.size(), 1); // the kept ones
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    const QString said = finished.first().at(1).toString();
    QVERIFY2(said.contains(reason), qPrintable(said));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(feed->ratesDate(), kTuesday.addDays(-1));
    QCOMPARE(readFile(cacheFile()), monday);
    // And it is not asked again before the next publication.
    const auto restarted = feedAt(frankfurt(kTuesday, QTime(17, 30)));
    QSignalSpy again(restarted.get(), &ExchangeRatesFeed::fetchFinished);
    restarted->start();
    QVERIFY(!again.wait(300));
}

// Fetched once; then, after a restart without a network, the kept rates are in use at once
// and stay when the fetch fails.
void TestExchangeRatesFeed::roundTripThroughTheCacheWithoutNetwork()
{
    const QByteArray day = bankFile(QDate::currentDate());
    m_server->setFeed(path, day);
    m_defaults->setObject(ExchangeRatesController::europeanCentralBank,
                          PreferenceKeys::exchangeRates);
    m_defaults->setObject(m_server->url(path).toString(), PreferenceKeys::exchangeRatesURL);
    QList<std::shared_ptr<const ExchangeRates>> handed;
    const auto record = [&handed](std::shared_ptr<const ExchangeRates> rates) {
        handed << std::move(rates);
    };
    {
        ExchangeRatesController first(*m_defaults, record);
        first.setCacheFile(cacheFile());
        first.setPauseBeforeFetch(0ms);
        first.apply();
        QVERIFY(first.feed());
        QSignalSpy finished(first.feed(), &ExchangeRatesFeed::fetchFinished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(handed.size(), 1);
        QVERIFY(handed.last());
    }
    QCOMPARE(readFile(cacheFile()), day);

    // No network now, and a fetch that is due again.
    m_server.reset();
    m_defaults->setObject(u"http://127.0.0.1:%1/rates.xml"_qs.arg(TestHttpServer::closedPort()),
                          PreferenceKeys::exchangeRatesURL);
    m_defaults->removeObjectForKey(u"exchangeRatesLastFetch"_qs);
    handed.clear();
    ExchangeRatesController restarted(*m_defaults, record);
    restarted.setCacheFile(cacheFile());
    restarted.setPauseBeforeFetch(0ms);
    restarted.apply();
    QCOMPARE(handed.size(), 1);
    QVERIFY(handed.first());
    QCOMPARE(handed.first()->bankSource()->date, QDate::currentDate());
    QCOMPARE(
        handed.first()->convert(D("1"), CurrencyCode::of("EUR"), CurrencyCode::of("USD"))->amount,
        D("1.0299"));
    QSignalSpy finished(restarted.feed(), &ExchangeRatesFeed::fetchFinished);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(handed.size(), 1);
    QCOMPARE(restarted.rates(), handed.first());
}

void TestExchangeRatesFeed::offContactsNoOne()
{
    m_server->setFeed(path, bankFile(QDate::currentDate()));
    m_defaults->setObject(m_server->url(path).toString(), PreferenceKeys::exchangeRatesURL);
    int calls = 0;
    std::shared_ptr<const ExchangeRates> last;
    ExchangeRatesController controller(*m_defaults,
                                       [&](std::shared_ptr<const ExchangeRates> rates) {
                                           ++calls;
                                           last = std::move(rates);
                                       });
    controller.setCacheFile(cacheFile());
    controller.setPauseBeforeFetch(0ms);
    // No setting at all is off, as is "off".
    controller.apply();
    m_defaults->setObject(ExchangeRatesController::off, PreferenceKeys::exchangeRates);
    controller.apply();
    QVERIFY(!controller.feed());
    QTest::qWait(300);
    QCOMPARE(m_server->requestCount(path), 0);
    QCOMPARE(calls, 0);

    m_defaults->setObject(ExchangeRatesController::europeanCentralBank,
                          PreferenceKeys::exchangeRates);
    controller.apply();
    QTRY_COMPARE(calls, 1);
    QVERIFY(last);
    // Applying the same settings again starts nothing new.
    controller.apply();
    QTest::qWait(200);
    QCOMPARE(m_server->requestCount(path), 1);

    m_defaults->setObject(ExchangeRatesController::off, PreferenceKeys::exchangeRates);
    controller.apply();
    QVERIFY(!controller.feed());
    QCOMPARE(calls, 2);
    QVERIFY(!last);
    QVERIFY(!controller.rates());
}

// In the application: off by default; turned on in Preferences, the kept rates reach both
// calculators' engines at once, and turned off they go again.
void TestExchangeRatesFeed::theTableReachesTheCalculators()
{
    // Kept rates from an earlier run, and an address where nothing answers.
    const QString kept = ExchangeRatesFeed::defaultCacheFile();
    QVERIFY(kept.startsWith(m_home->path(u"cache"_qs)));
    QDir().mkpath(QFileInfo(kept).absolutePath());
    QFile file(kept);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bankFile(kFriday));
    file.close();
    m_defaults->setObject(u"http://127.0.0.1:%1/rates.xml"_qs.arg(TestHttpServer::closedPort()),
                          PreferenceKeys::exchangeRatesURL);
    // No other service either.
    for (const QString& key : {ServiceSettings::noticeFeedURLKey, ServiceSettings::appcastURLKey})
        m_defaults->setObject(QString(), key);

    AppDelegate delegate(std::move(m_defaults));
    delegate.applicationDidFinishLaunching();
    QCOMPARE(delegate.defaults().stringForKey(PreferenceKeys::exchangeRates),
             ExchangeRatesController::off);
    QCOMPARE(delegate.defaults().stringForKey(PreferenceKeys::exchangeRatesURL).isEmpty(), false);
    QVERIFY(!delegate.exchangeRatesController()->feed());
    KaloEngine* dock = delegate.dockController()->widget()->engine();
    KaloEngine* panel = delegate.trayAnchor()->widget()->engine();
    QVERIFY(!dock->exchangeRates());

    PreferencesWindowController* preferences = delegate.preferencesWindowController();
    QComboBox* popUp = preferences->ui().exchangeRatesPopUp;
    QCOMPARE(popUp->currentIndex(), 0);
    QCOMPARE(popUp->count(), 2);
    popUp->setCurrentIndex(1);
    emit popUp->activated(1);
    QCOMPARE(delegate.defaults().stringForKey(PreferenceKeys::exchangeRates),
             ExchangeRatesController::europeanCentralBank);
    QVERIFY(delegate.exchangeRatesController()->feed());
    QVERIFY(dock->exchangeRates());
    QCOMPARE(dock->exchangeRates()->bankSource()->date, kFriday);
    QCOMPARE(panel->exchangeRates(), dock->exchangeRates());

    popUp->setCurrentIndex(0);
    emit popUp->activated(0);
    QVERIFY(!dock->exchangeRates());
    QVERIFY(!panel->exchangeRates());
    delegate.applicationWillTerminate();
}

KALO_TEST_MAIN(TestExchangeRatesFeed)
#include "tst_exchangeratesfeed.moc"
