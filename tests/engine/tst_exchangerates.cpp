// SPDX-License-Identifier: GPL-3.0-or-later
// Exchange rates: the euro's fixed rates against the official figures, cross rates through the
// euro rounded once to 38 digits (the expected digits from Python's decimal module), which rate
// wins, the age of a bank's rates, and the sentences a result tells its rates with.

#include "ExchangeRates.h"
#include "FixedEuroRates.h"
#include "MoneyText.h"

#include <QTest>

namespace
{

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

CurrencyCode C(const char (&code)[4])
{
    return CurrencyCode::of(code);
}

const QDate kBankDay(2025, 1, 3);

// Two currencies of a bank's day, as the European Central Bank published them.
ExchangeRates bankRates()
{
    ExchangeRates rates;
    rates.setEuroRate(C("USD"), D("1.0299"), RateSource::bank(kBankDay));
    rates.setEuroRate(C("GBP"), D("0.82960"), RateSource::bank(kBankDay));
    rates.setEuroRate(C("JPY"), D("161.13"), RateSource::bank(kBankDay));
    return rates;
}

} // namespace

class TestExchangeRates : public QObject
{
    Q_OBJECT

private slots:
    void fixedEuroRates_data();
    void fixedEuroRates();
    void conversions_data();
    void conversions();
    void whichRateWins_data();
    void whichRateWins();
    void documentRatesAreCopies();
    void refusedRates();
    void noRate();
    void age();
    void sentences();
};

// The figures of Council Regulation (EC) No 2866/98 and its amendments, written out from
// the regulations.
void TestExchangeRates::fixedEuroRates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("unitsPerEuro");
    QTest::addColumn<QDate>("since");

    const QDate start(1999, 1, 1);
    QTest::newRow("DEM") << "DEM"
                         << "1.95583" << start;
    QTest::newRow("FRF") << "FRF"
                         << "6.55957" << start;
    QTest::newRow("ITL") << "ITL"
                         << "1936.27" << start;
    QTest::newRow("ESP") << "ESP"
                         << "166.386" << start;
    QTest::newRow("NLG") << "NLG"
                         << "2.20371" << start;
    QTest::newRow("BEF") << "BEF"
                         << "40.3399" << start;
    QTest::newRow("LUF") << "LUF"
                         << "40.3399" << start;
    QTest::newRow("ATS") << "ATS"
                         << "13.7603" << start;
    QTest::newRow("PTE") << "PTE"
                         << "200.482" << start;
    QTest::newRow("FIM") << "FIM"
                         << "5.94573" << start;
    QTest::newRow("IEP") << "IEP"
                         << "0.787564" << start;
    QTest::newRow("GRD") << "GRD"
                         << "340.750" << QDate(2001, 1, 1);
    QTest::newRow("SIT") << "SIT"
                         << "239.640" << QDate(2007, 1, 1);
    QTest::newRow("CYP") << "CYP"
                         << "0.585274" << QDate(2008, 1, 1);
    QTest::newRow("MTL") << "MTL"
                         << "0.429300" << QDate(2008, 1, 1);
    QTest::newRow("SKK") << "SKK"
                         << "30.1260" << QDate(2009, 1, 1);
    QTest::newRow("EEK") << "EEK"
                         << "15.6466" << QDate(2011, 1, 1);
    QTest::newRow("LVL") << "LVL"
                         << "0.702804" << QDate(2014, 1, 1);
    QTest::newRow("LTL") << "LTL"
                         << "3.45280" << QDate(2015, 1, 1);
    QTest::newRow("HRK") << "HRK"
                         << "7.53450" << QDate(2023, 1, 1);
}

void TestExchangeRates::fixedEuroRates()
{
    QFETCH(QString, code);
    QFETCH(QString, unitsPerEuro);
    QFETCH(QDate, since);
    const CurrencyCode currency = *CurrencyCode::fromText(code);
    // Without any download.
    const ExchangeRates rates;
    const std::optional<Conversion> oneEuro = rates.convert(Decimal::one(), C("EUR"), currency);
    QVERIFY(oneEuro);
    QCOMPARE(oneEuro->amount, D(qPrintable(unitsPerEuro)));
    QCOMPARE(oneEuro->sources.size(), std::size_t(1));
    QCOMPARE(oneEuro->sources.front().kind, RateSource::Kind::FixedEuro);
    QCOMPARE(oneEuro->sources.front().date, since);
    // The written figure, digit for digit: "340.750" keeps its zero.
    QCOMPARE(QString::fromLatin1(FixedEuroRates::find(currency)->unitsPerEuro), unitsPerEuro);
    QCOMPARE(FixedEuroRates::all().size(), std::size_t(20));
}

void TestExchangeRates::conversions_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("rate");

    QTest::newRow("50 DEM in EUR") << "50"
                                   << "DEM"
                                   << "EUR"
                                   << "25.564594059810924262333638404155780410"
                                   << "0.51129188119621848524667276808311560821";
    QTest::newRow("fixed through the euro") << "100"
                                            << "FRF"
                                            << "DEM"
                                            << "29.816436138344434162605170765766658485"
                                            << "0.29816436138344434162605170765766658485";
    QTest::newRow("1 ITL in EUR") << "1"
                                  << "ITL"
                                  << "EUR"
                                  << "0.00051645689908948648690523532358607012452"
                                  << "0.00051645689908948648690523532358607012452";
    QTest::newRow("bank, from the euro") << "2"
                                         << "EUR"
                                         << "USD"
                                         << "2.0598"
                                         << "1.0299";
    QTest::newRow("bank cross rate") << "100"
                                     << "USD"
                                     << "GBP"
                                     << "80.551509855325759782503155646179240703"
                                     << "0.80551509855325759782503155646179240703";
    QTest::newRow("bank cross rate to yen") << "100"
                                            << "USD"
                                            << "JPY"
                                            << "15645.208272647829886396737547334692689"
                                            << "156.45208272647829886396737547334692689";
    QTest::newRow("fixed and bank") << "1000"
                                    << "DEM"
                                    << "USD"
                                    << "526.57950844398541795554828384880076489"
                                    << "0.52657950844398541795554828384880076489";
    QTest::newRow("negative") << "-100"
                              << "USD"
                              << "GBP"
                              << "-80.551509855325759782503155646179240703"
                              << "0.80551509855325759782503155646179240703";
    QTest::newRow("zero") << "0"
                          << "USD"
                          << "GBP"
                          << "0"
                          << "0.80551509855325759782503155646179240703";
    QTest::newRow("a currency in itself") << "12.5"
                                          << "GBP"
                                          << "GBP"
                                          << "12.5"
                                          << "1";
}

void TestExchangeRates::conversions()
{
    QFETCH(QString, amount);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    QFETCH(QString, rate);
    const std::optional<Conversion> conversion = bankRates().convert(
        D(qPrintable(amount)), *CurrencyCode::fromText(from), *CurrencyCode::fromText(to));
    QVERIFY(conversion);
    QCOMPARE(conversion->amount.stringValue(), D(qPrintable(expected)).stringValue());
    QCOMPARE(conversion->rate.stringValue(), D(qPrintable(rate)).stringValue());
}

void TestExchangeRates::whichRateWins_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    // The kinds of the sources, in order: b bank, f file, d document, x fixed.
    QTest::addColumn<QString>("sources");

    // Lines are "kind amount FROM = amount TO", kind d (document) or f (rates file).
    QTest::newRow("the bank alone") << ""
                                    << "100"
                                    << "USD"
                                    << "EUR"
                                    << "97.096805515098553257597825031556461792"
                                    << "b";
    QTest::newRow("a document's rate over the bank's") << "d 1 USD = 0.92 EUR"
                                                       << "100"
                                                       << "USD"
                                                       << "EUR"
                                                       << "92"
                                                       << "d";
    QTest::newRow("the other way round") << "d 1 EUR = 1.08 USD"
                                         << "108"
                                         << "USD"
                                         << "EUR"
                                         << "100"
                                         << "d";
    QTest::newRow("a document's leg with the bank's") << "d 1 USD = 0.92 EUR"
                                                      << "100"
                                                      << "USD"
                                                      << "GBP"
                                                      << "76.3232"
                                                      << "db";
    QTest::newRow("a document's leg over a file's direct rate")
        << "f 1 USD = 0.5 GBP\nd 1 USD = 0.92 EUR"
        << "100"
        << "USD"
        << "GBP"
        << "76.3232"
        << "db";
    QTest::newRow("a file's direct rate over the bank's way") << "f 1 USD = 0.5 GBP"
                                                              << "100"
                                                              << "USD"
                                                              << "GBP"
                                                              << "50"
                                                              << "f";
    QTest::newRow("a document's rate over a file's") << "f 1 USD = 0.5 EUR\nd 1 USD = 0.92 EUR"
                                                     << "100"
                                                     << "USD"
                                                     << "EUR"
                                                     << "92"
                                                     << "d";
    QTest::newRow("the later document line") << "d 1 USD = 0.92 EUR\nd 1 USD = 0.95 EUR"
                                             << "100"
                                             << "USD"
                                             << "EUR"
                                             << "95"
                                             << "d";
    QTest::newRow("a document over a fixed rate") << "d 2 DEM = 1 EUR"
                                                  << "100"
                                                  << "DEM"
                                                  << "EUR"
                                                  << "50"
                                                  << "d";
    QTest::newRow("fixed over the bank") << ""
                                         << "1"
                                         << "EUR"
                                         << "DEM"
                                         << "1.95583"
                                         << "x";
    QTest::newRow("a rate between two others") << "d 1 USD = 150 JPY"
                                               << "3"
                                               << "USD"
                                               << "JPY"
                                               << "450"
                                               << "d";
    // Rounding the rate first would give ...330.
    QTest::newRow("rounded once") << "d 11.8177 USD = 32.8031 GBP"
                                  << "2475.15"
                                  << "USD"
                                  << "GBP"
                                  << "6870.4225834976349035768381326315611329"
                                  << "d";
}

void TestExchangeRates::whichRateWins()
{
    QFETCH(QString, lines);
    QFETCH(QString, amount);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    QFETCH(QString, sources);
    ExchangeRates rates = bankRates();
    // A bank table that claims a fixed currency changes nothing.
    rates.setEuroRate(C("DEM"), D("2"), RateSource::bank(kBankDay));
    int line = 0;
    for (const QString& text : lines.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList w = text.split(u' ');
        ++line;
        const RateSource source =
            w[0] == u"d" ? RateSource::documentLine(line) : RateSource::ratesFile(u"r"_qs, line);
        QVERIFY(rates.setRate(D(qPrintable(w[1])), *CurrencyCode::fromText(w[2]),
                              D(qPrintable(w[4])), *CurrencyCode::fromText(w[5]), source));
    }
    const std::optional<Conversion> conversion = rates.convert(
        D(qPrintable(amount)), *CurrencyCode::fromText(from), *CurrencyCode::fromText(to));
    QVERIFY(conversion);
    QCOMPARE(conversion->amount.stringValue(), D(qPrintable(expected)).stringValue());
    QString kinds;
    for (const RateSource& source : conversion->sources) {
        switch (source.kind) {
        case RateSource::Kind::Bank:
            kinds += u'b';
            break;
        case RateSource::Kind::RatesFile:
            kinds += u'f';
            break;
        case RateSource::Kind::Document:
            kinds += u'd';
            break;
        case RateSource::Kind::FixedEuro:
            kinds += u'x';
            break;
        }
    }
    QCOMPARE(kinds, sources);
}

void TestExchangeRates::documentRatesAreCopies()
{
    const ExchangeRates bank = bankRates();
    const ExchangeRates below = bank.withDocumentRate(D("1"), C("USD"), D("0.92"), C("EUR"), 4);
    QCOMPARE(below.convert(D("100"), C("USD"), C("EUR"))->amount, D("92"));
    QCOMPARE(below.convert(D("100"), C("USD"), C("EUR"))->sources.front(),
             RateSource::documentLine(4));
    // The table above the line keeps the bank's rate.
    QCOMPARE(bank.convert(D("100"), C("USD"), C("EUR"))->sources.front().kind,
             RateSource::Kind::Bank);
}

void TestExchangeRates::refusedRates()
{
    ExchangeRates rates;
    const RateSource source = RateSource::bank(kBankDay);
    QVERIFY(!rates.setEuroRate(C("USD"), D("0"), source));
    QVERIFY(!rates.setEuroRate(C("USD"), D("-1.03"), source));
    QVERIFY(!rates.setEuroRate(C("USD"), Decimal::notANumber(), source));
    QVERIFY(!rates.setEuroRate(C("EUR"), D("1"), source));
    QVERIFY(!rates.setEuroRate(C("ABC"), D("1"), source));
    QVERIFY(!rates.setRate(D("1"), C("USD"), D("1"), C("USD"), RateSource::documentLine(1)));
    QVERIFY(!rates.setRate(D("0"), C("USD"), D("1"), C("GBP"), RateSource::documentLine(1)));
    QVERIFY(!rates.setRate(D("1"), C("USD"), D("1"), C("QQQ"), RateSource::documentLine(1)));
    QCOMPARE(rates.bankRateCount(), 0);
    QVERIFY(!rates.bankSource());
}

void TestExchangeRates::noRate()
{
    const ExchangeRates fixedOnly;
    QVERIFY(!fixedOnly.convert(D("1"), C("USD"), C("EUR")));
    QVERIFY(!fixedOnly.hasRate(C("DEM"), C("USD")));
    QVERIFY(fixedOnly.hasRate(C("DEM"), C("FRF")));
    // A document's rate between two currencies says nothing of a third.
    const ExchangeRates document =
        fixedOnly.withDocumentRate(D("1"), C("USD"), D("150"), C("JPY"), 1);
    QVERIFY(!document.convert(D("1"), C("JPY"), C("EUR")));
    QVERIFY(!bankRates().convert(D("1"), C("USD"), C("CHF")));
    QVERIFY(!bankRates().convert(D("1"), C("USD"), C("ABC")));
    QVERIFY(!bankRates().convert(Decimal::notANumber(), C("USD"), C("GBP")));
}

void TestExchangeRates::age()
{
    const std::optional<Conversion> conversion = bankRates().convert(D("1"), C("USD"), C("GBP"));
    QVERIFY(!ExchangeRates::isOlderThanAWeek(*conversion, kBankDay));
    // A Friday's rates on the Monday after, and a week later.
    QVERIFY(!ExchangeRates::isOlderThanAWeek(*conversion, kBankDay.addDays(3)));
    QVERIFY(!ExchangeRates::isOlderThanAWeek(*conversion, kBankDay.addDays(7)));
    QVERIFY(ExchangeRates::isOlderThanAWeek(*conversion, kBankDay.addDays(8)));
    QVERIFY(!ExchangeRates::isOlderThanAWeek(*ExchangeRates().convert(D("1"), C("DEM"), C("EUR")),
                                             QDate(2030, 1, 1)));
    QVERIFY(!ExchangeRates::isOlderThanAWeek(RateSource::documentLine(2), QDate(2030, 1, 1)));
    QCOMPARE(bankRates().bankSource(), RateSource::bank(kBankDay));
}

void TestExchangeRates::sentences()
{
    const QLocale english(u"en_US"_qs);
    QCOMPARE(MoneyText::noRate(C("USD"), C("EUR")),
             u"no rate for USD to EUR: add a line 1 USD = … EUR, or turn on exchange rates in "
             u"Preferences"_qs);
    QCOMPARE(MoneyText::noRate(C("USD"), C("EUR"), MoneyText::RateAdvice::RatesOption),
             u"no rate for USD to EUR: add a line 1 USD = … EUR, or give a file of rates with "
             u"--rates"_qs);
    const CurrencyCode nordic[] = {C("DKK"), C("ISK"), C("NOK"), C("SEK")};
    QCOMPARE(MoneyText::ambiguousSymbol(u"kr"_qs, nordic, english),
             u"“kr” may be DKK, ISK, NOK, and SEK: write the code of the one you mean"_qs);

    // Two legs of the same day are one source.
    const Conversion crossed = *bankRates().convert(D("1"), C("USD"), C("GBP"));
    QCOMPARE(MoneyText::sources(crossed, english),
             u"European Central Bank reference rates of January 3, 2025"_qs);
    const Conversion mixed = *bankRates()
                                  .withDocumentRate(D("1"), C("USD"), D("0.92"), C("EUR"), 4)
                                  .convert(D("1"), C("USD"), C("DEM"));
    QCOMPARE(MoneyText::sources(mixed, english),
             u"The rate on line 4 and the fixed euro conversion rate since January 1, 1999"_qs);
    QCOMPARE(MoneyText::source(RateSource::ratesFile(u"rates.txt"_qs, 2), english),
             u"the rate on line 2 of rates.txt"_qs);
    QCOMPARE(MoneyText::source(RateSource::bank(kBankDay), QLocale(u"de_DE"_qs)),
             u"European Central Bank reference rates of 3. Januar 2025"_qs);
    QVERIFY(
        MoneyText::sources(*bankRates().convert(D("1"), C("EUR"), C("EUR")), english).isEmpty());

    QVERIFY(MoneyText::age(crossed, kBankDay.addDays(7)).isEmpty());
    QCOMPARE(MoneyText::age(crossed, kBankDay.addDays(10)), u"These rates are 10 days old."_qs);
}

QTEST_APPLESS_MAIN(TestExchangeRates)
#include "tst_exchangerates.moc"
