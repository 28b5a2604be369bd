// SPDX-License-Identifier: GPL-3.0-or-later
// Files of exchange rates: the bank's daily XML and rate lines read into a table whose rates
// and sources are those the file gives, and every hostile or broken file refused whole, with
// a reason that names what is wrong.

#include "BankReferenceRates.h"
#include "RateLines.h"
#include "RatesFile.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

const QDate kToday(2025, 1, 4);

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(KALO_RATES_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bank's envelope around days of rates: each day "2025-01-03: USD=1.0299 GBP=0.8296".
QByteArray envelope(const QStringList& days)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
                     "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
                     "<gesmes:subject>Reference rates</gesmes:subject><Cube>\n";
    for (const QString& day : days) {
        const QStringList parts = day.split(u' ', Qt::SkipEmptyParts);
        xml += "<Cube time='" + parts.front().chopped(1).toUtf8() + "'>\n";
        for (const QString& rate : parts.mid(1)) {
            const QStringList pair = rate.split(u'=');
            xml += "<Cube currency='" + pair[0].toUtf8() + "' rate='" + pair[1].toUtf8() + "'/>\n";
        }
        xml += "</Cube>\n";
    }
    return xml + "</Cube></gesmes:Envelope>\n";
}

Decimal converted(const RatesReading& reading, const char* amount, const char (&from)[4],
                  const char (&to)[4])
{
    const std::optional<Conversion> conversion =
        reading.rates->convert(D(amount), CurrencyCode::of(from), CurrencyCode::of(to));
    return conversion ? conversion->amount : Decimal::notANumber();
}

} // namespace

class TestRatesFiles : public QObject
{
    Q_OBJECT

private slots:
    void theBanksDailyFile();
    void theLatestOfSeveralDays();
    void refusedBankFiles_data();
    void refusedBankFiles();
    void rateLines();
    void refusedRateLines_data();
    void refusedRateLines();
    void files();
};

void TestRatesFiles::theBanksDailyFile()
{
    const RatesReading reading =
        RatesFile::fromData(fixture("eurofxref-daily.xml"), u"x"_qs, kToday);
    QVERIFY2(reading, qPrintable(reading.error));
    QCOMPARE(reading.date, QDate(2025, 1, 3));
    QCOMPARE(reading.rates->bankRateCount(), 30);
    QCOMPARE(converted(reading, "1", "EUR", "USD"), D("1.0299"));
    QCOMPARE(converted(reading, "1", "EUR", "IDR"), D("16746.30"));
    const Conversion cross =
        *reading.rates->convert(D("100"), CurrencyCode::of("USD"), CurrencyCode::of("GBP"));
    QCOMPARE(cross.amount.stringValue(), u"80.551509855325759782503155646179240703"_qs);
    QCOMPARE(cross.sources, (std::vector<RateSource>(2, RateSource::bank(QDate(2025, 1, 3)))));
    // The fixed rates come along.
    QCOMPARE(converted(reading, "1", "EUR", "DEM"), D("1.95583"));
    // And a day's rates with a byte-order mark before them.
    QVERIFY(BankReferenceRates::read("\xEF\xBB\xBF" + fixture("eurofxref-daily.xml"), kToday));
}

void TestRatesFiles::theLatestOfSeveralDays()
{
    const RatesReading reading = BankReferenceRates::read(
        envelope({"2025-01-03: USD=1.0299", "2025-01-02: USD=1.0321 GBP=0.8299"}), kToday);
    QVERIFY2(reading, qPrintable(reading.error));
    QCOMPARE(reading.date, QDate(2025, 1, 3));
    QCOMPARE(reading.rates->bankRateCount(), 1);
    QCOMPARE(converted(reading, "1", "EUR", "USD"), D("1.0299"));
}

void TestRatesFiles::refusedBankFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    const QByteArray good = fixture("eurofxref-daily.xml");
    QTest::newRow("not XML") << QByteArray("<Cube time='2025-01-03'>") << "not XML";
    QTest::newRow("markup of an error page")
        << QByteArray("<html><body><h1>Service unavailable</h1></body></html>")
        << "not the European Central Bank's reference rates";
    QTest::newRow("cut short") << good.left(good.size() / 2) << "not XML";
    QTest::newRow("an entity declared")
        << QByteArray("<?xml version='1.0'?><!DOCTYPE e [<!ENTITY r '1.0299'>]>") +
               envelope({"2025-01-03: USD=&r;"}).sliced(39)
        << "not XML: declarations in its document type";
    QTest::newRow("an external entity")
        << QByteArray("<!DOCTYPE e [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><gesmes:Envelope "
                      "xmlns:gesmes='g'><Cube time='2025-01-03'><Cube currency='USD' "
                      "rate='&x;'/></Cube></gesmes:Envelope>")
        << "not XML";
    QTest::newRow("no day") << QByteArray("<Envelope><Cube/></Envelope>")
                            << "no day of reference rates";
    QTest::newRow("no rates") << envelope({"2025-01-03:"}) << "no rate for any currency";
    QTest::newRow("a day that is none")
        << envelope({"2025-13-01: USD=1.0299"}) << "“2025-13-01” is not a day";
    QTest::newRow("a day still to come")
        << envelope({"2025-01-06: USD=1.0299"}) << "rates of 2025-01-06, a day still to come";
    QTest::newRow("an unknown currency")
        << envelope({"2025-01-03: XYZ=1.5"}) << "“XYZ” is no currency Kalo knows a rate of";
    QTest::newRow("a code in lower case")
        << envelope({"2025-01-03: usd=1.0299"}) << "“usd” is no currency";
    QTest::newRow("the euro in euros") << envelope({"2025-01-03: EUR=1"}) << "“EUR” is no currency";
    QTest::newRow("markup as a currency")
        << envelope({"2025-01-03: &lt;b&gt;USD&lt;/b&gt;=1.0299"}) << "“<b>USD</b>” is no currency";
    QTest::newRow("a currency twice")
        << envelope({"2025-01-03: USD=1.0299 USD=1.1"}) << "USD has two rates";
    QTest::newRow("negative") << envelope({"2025-01-03: USD=-1.0299"})
                              << "the rate of USD: “-1.0299” is below zero";
    QTest::newRow("zero") << envelope({"2025-01-03: USD=0.0000"})
                          << "the rate of USD: “0.0000” is not above zero";
    QTest::newRow("more than 38 digits")
        << envelope({"2025-01-03: USD=1.02990000000000000000000000000000000001"})
        << "the rate of USD: “1.0299000000000000000000…” has more than 38 digits";
    QTest::newRow("an exponent") << envelope({"2025-01-03: USD=1e3"}) << "is not a number";
    QTest::newRow("a decimal comma") << envelope({"2025-01-03: USD=1,0299"}) << "is not a number";
    QTest::newRow("empty") << envelope({"2025-01-03: USD="}) << "is not a number";
    QTest::newRow("without its rate")
        << QByteArray("<Envelope><Cube time='2025-01-03'><Cube currency='USD'/></Cube></Envelope>")
        << "a rate without its currency or number";
    QTest::newRow("huge") << good + QByteArray(RatesFile::maximumSize, ' ')
                          << "larger than 1024 kB";
}

void TestRatesFiles::refusedBankFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const RatesReading reading = RatesFile::fromData(data, u"x"_qs, kToday);
    QVERIFY(!reading);
    QVERIFY(!reading.rates);
    QVERIFY2(reading.error.contains(reason), qPrintable(reading.error));
}

void TestRatesFiles::rateLines()
{
    const RatesReading reading = RatesFile::fromData(fixture("rates.txt"), u"rates.txt"_qs, kToday);
    QVERIFY2(reading, qPrintable(reading.error));
    QVERIFY(!reading.date.isValid());
    QCOMPARE(converted(reading, "100", "USD", "EUR"), D("92"));
    QCOMPARE(converted(reading, "1", "GBP", "EUR").stringValue(),
             u"1.2048192771084337349397590361445783133"_qs);
    QCOMPARE(converted(reading, "1000", "JPY", "EUR"), D("6.2"));
    // Through the euro, each leg a line of the file.
    const Conversion cross =
        *reading.rates->convert(D("100"), CurrencyCode::of("USD"), CurrencyCode::of("GBP"));
    QCOMPARE(cross.amount, D("76.36"));
    QCOMPARE(cross.sources, (std::vector<RateSource>{RateSource::ratesFile(u"rates.txt"_qs, 2),
                                                     RateSource::ratesFile(u"rates.txt"_qs, 3)}));
    QVERIFY(RateLines::read("1 usd = 0.92 eur\r\n\t\r\n", u"r"_qs));
}

void TestRatesFiles::refusedRateLines_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    QTest::newRow("nothing") << QByteArray("# no rates yet\n\n") << "no rate in it";
    QTest::newRow("not a rate") << QByteArray("1 USD = 0.92 EUR\nUSD to EUR\n")
                                << "line 2: “USD to EUR” is not a rate such as 1 USD = 0.92 EUR";
    QTest::newRow("two equals signs")
        << QByteArray("1 USD == 0.92 EUR") << "line 1: “1 USD == 0.92 EUR” is not a rate";
    QTest::newRow("the wrong way round")
        << QByteArray("1 USD = EUR 0.92") << "line 1: “EUR” is not a number of digits";
    QTest::newRow("no currency") << QByteArray("1 USD = 0.92")
                                 << "line 1: “0.92” is no currency Kalo knows";
    QTest::newRow("an unknown currency")
        << QByteArray("1 XYZ = 1 EUR") << "line 1: “XYZ” is no currency Kalo knows";
    QTest::newRow("a symbol") << QByteArray("1 $ = 0.92 €") << "line 1: “$” is no currency";
    QTest::newRow("the same currency")
        << QByteArray("1 USD = 2 USD") << "line 1: USD on both sides";
    QTest::newRow("twice, the other way round") << QByteArray("1 USD = 0.92 EUR\n1 EUR = 1.1 USD")
                                                << "line 2: a second rate between EUR and USD";
    QTest::newRow("negative") << QByteArray("-1 USD = 0.92 EUR") << "line 1: “-1” is below zero";
    QTest::newRow("zero") << QByteArray("1 USD = 0 EUR") << "line 1: “0” is not above zero";
    QTest::newRow("more than 38 digits")
        << QByteArray("1 USD = 0.123456789012345678901234567890123456789 EUR")
        << "has more than 38 digits";
    QTest::newRow("grouping") << QByteArray("1 EUR = 1,000 KRW") << "is not a number of digits";
    QTest::newRow("not UTF-8") << QByteArray("1 USD = 0.92 EUR \xFF\n") << "not text in UTF-8";
    QTest::newRow("a zero byte") << QByteArray("1 USD = 0.92 EUR\0", 17) << "not text in UTF-8";
}

void TestRatesFiles::refusedRateLines()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const RatesReading reading = RatesFile::fromData(data, u"r"_qs, kToday);
    QVERIFY(!reading);
    QVERIFY2(reading.error.contains(reason), qPrintable(reading.error));
}

void TestRatesFiles::files()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"rates.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("EUR = 1.08 USD\n");
    file.close();
    const RatesReading reading = RatesFile::fromFile(path, kToday);
    QVERIFY2(reading, qPrintable(reading.error));
    QCOMPARE(reading.rates->convert(D("108"), CurrencyCode::of("USD"), CurrencyCode::of("EUR"))
                 ->sources.front(),
             RateSource::ratesFile(u"rates.txt"_qs, 1));

    QVERIFY(!RatesFile::fromFile(dir.filePath(u"missing"_qs), kToday));
    // A device without an end is read no further than the limit.
    const RatesReading endless = RatesFile::fromFile(u"/dev/zero"_qs, kToday);
    QVERIFY(!endless);
    QVERIFY2(endless.error.contains(u"larger than"_qs), qPrintable(endless.error));
}

KALO_TEST_GUILESS_MAIN(TestRatesFiles)
#include "tst_ratesfiles.moc"
