// SPDX-License-Identifier: GPL-3.0-or-later
// Currencies where a text names them (codes, symbols, names in three languages, the dollar
// of the user's country), what is not a currency, and an amount's forms in the result column.

#include "Currency.h"
#include "CurrencyLookup.h"
#include "MoneyFormatter.h"

#include <QTest>

namespace
{

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

QString codes(std::span<const CurrencyCode> list)
{
    QStringList texts;
    for (const CurrencyCode code : list)
        texts.append(code.text());
    return texts.join(u' ');
}

} // namespace

class TestCurrencies : public QObject
{
    Q_OBJECT

private slots:
    void codesPack();
    void knownCurrencies_data();
    void knownCurrencies();
    void lookup_data();
    void lookup();
    void notACurrency_data();
    void notACurrency();
    void everyCodeAndNameOfEveryCurrency();
    void shownForm_data();
    void shownForm();
    void spokenAndRawForms_data();
    void spokenAndRawForms();
};

void TestCurrencies::codesPack()
{
    QCOMPARE(CurrencyCode::fromText(u"eur"), CurrencyCode::of("EUR"));
    QCOMPARE(CurrencyCode::of("ZZZ").text(), u"ZZZ"_qs);
    QCOMPARE(CurrencyCode::of("AAA").text(), u"AAA"_qs);
    QCOMPARE(CurrencyCode::fromPacked(CurrencyCode::of("USD").packed()), CurrencyCode::of("USD"));
    QVERIFY(!CurrencyCode::fromText(u"EU"));
    QVERIFY(!CurrencyCode::fromText(u"EURO"));
    QVERIFY(!CurrencyCode::fromText(u"E1R"));
    QVERIFY(!CurrencyCode::fromText(u"ÉUR"));
    QVERIFY(!CurrencyCode().isValid());
    QVERIFY(CurrencyCode().text().isEmpty());
}

void TestCurrencies::knownCurrencies_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("fractionDigits");

    QTest::newRow("euro") << "EUR" << true << 2;
    QTest::newRow("yen") << "JPY" << true << 0;
    QTest::newRow("Kuwaiti dinar") << "KWD" << true << 3;
    // Gone, but convertible at its fixed rate.
    QTest::newRow("Deutsche Mark") << "DEM" << true << 2;
    QTest::newRow("Italian lira") << "ITL" << true << 0;
    QTest::newRow("Croatian kuna") << "HRK" << true << 2;
    // Gone and never part of the euro.
    QTest::newRow("Soviet rouble") << "SUR" << false << 2;
    QTest::newRow("the test code") << "XTS" << false << 2;
    QTest::newRow("no currency") << "XXX" << false << 2;
    QTest::newRow("letters only") << "ABC" << false << 2;
}

void TestCurrencies::knownCurrencies()
{
    QFETCH(QString, code);
    QFETCH(bool, known);
    QFETCH(int, fractionDigits);
    const CurrencyCode currency = *CurrencyCode::fromText(code);
    QCOMPARE(Currency::isKnown(currency), known);
    QCOMPARE(Currency::fractionDigits(currency), fractionDigits);
    const auto all = Currency::all();
    QCOMPARE(std::binary_search(all.begin(), all.end(), currency), known);
}

void TestCurrencies::lookup_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // The code, or the candidates after "?" where the text is ambiguous.
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("length");

    QTest::newRow("code") << "en_US"
                          << "USD 5"
                          << "USD" << 3;
    QTest::newRow("code in lower case") << "en_US"
                                        << "eur"
                                        << "EUR" << 3;
    QTest::newRow("code before digits") << "en_US"
                                        << "CHF5"
                                        << "CHF" << 3;
    QTest::newRow("a word-like code in capitals") << "en_US"
                                                  << "CUP"
                                                  << "CUP" << 3;
    QTest::newRow("TRY") << "en_US"
                         << "TRY)"
                         << "TRY" << 3;

    QTest::newRow("$ in the US") << "en_US"
                                 << "$5"
                                 << "USD" << 1;
    QTest::newRow("$ in Canada") << "en_CA"
                                 << "$"
                                 << "CAD" << 1;
    QTest::newRow("$ in French Canada") << "fr_CA"
                                        << "$"
                                        << "CAD" << 1;
    QTest::newRow("$ in Australia") << "en_AU"
                                    << "$"
                                    << "AUD" << 1;
    QTest::newRow("$ in Mexico") << "es_MX"
                                 << "$"
                                 << "MXN" << 1;
    QTest::newRow("$ in Germany") << "de_DE"
                                  << "$"
                                  << "USD" << 1;
    QTest::newRow("$ in Britain") << "en_GB"
                                  << "$ "
                                  << "USD" << 1;
    QTest::newRow("€") << "de_DE"
                       << "€"
                       << "EUR" << 1;
    QTest::newRow("£") << "en_US"
                       << "£"
                       << "GBP" << 1;
    QTest::newRow("¥ in the US") << "en_US"
                                 << "¥"
                                 << "JPY" << 1;
    QTest::newRow("¥ in China") << "zh_CN"
                                << "¥"
                                << "CNY" << 1;
    QTest::newRow("₹") << "en_US"
                       << "₹"
                       << "INR" << 1;
    QTest::newRow("CHF") << "de_CH"
                         << "CHF"
                         << "CHF" << 3;
    QTest::newRow("US$") << "en_US"
                         << "US$"
                         << "USD" << 3;
    QTest::newRow("CA$") << "en_US"
                         << "CA$"
                         << "CAD" << 3;
    QTest::newRow("R$") << "en_US"
                        << "R$"
                        << "BRL" << 2;
    QTest::newRow("zł") << "en_US"
                        << "zł"
                        << "PLN" << 2;
    QTest::newRow("Ft") << "de_DE"
                        << "Ft"
                        << "HUF" << 2;
    QTest::newRow("₽") << "fr_FR"
                         << "₽"
                         << "RUB" << 1;
    QTest::newRow("DM, the Deutsche Mark") << "en_US"
                                           << "DM"
                                           << "DEM" << 2;
    QTest::newRow("kr in Sweden") << "sv_SE"
                                  << "kr"
                                  << "SEK" << 2;
    QTest::newRow("kr in Norway") << "nb_NO"
                                  << "kr"
                                  << "NOK" << 2;
    QTest::newRow("kr in Denmark") << "da_DK"
                                   << "kr"
                                   << "DKK" << 2;
    QTest::newRow("kr. in Denmark") << "da_DK"
                                    << "kr."
                                    << "DKK" << 3;
    QTest::newRow("kr elsewhere") << "en_US"
                                  << "kr"
                                  << "? DKK ISK NOK SEK" << 2;

    QTest::newRow("euros") << "fr_FR"
                           << "euros"
                           << "EUR" << 5;
    QTest::newRow("Euro") << "de_DE"
                          << "Euro."
                          << "EUR" << 4;
    QTest::newRow("EURO in capitals") << "en_US"
                                      << "EURO"
                                      << "EUR" << 4;
    QTest::newRow("Dollar in the US") << "de_DE"
                                      << "Dollar"
                                      << "USD" << 6;
    QTest::newRow("dollars in Canada") << "en_CA"
                                       << "dollars"
                                       << "CAD" << 7;
    QTest::newRow("US dollars") << "en_US"
                                << "US dollars"
                                << "USD" << 10;
    QTest::newRow("US-Dollar") << "de_DE"
                               << "US-Dollar"
                               << "USD" << 9;
    QTest::newRow("dollars des États-Unis") << "fr_FR"
                                            << "dollars des États-Unis"
                                            << "USD" << 22;
    QTest::newRow("francs suisses") << "fr_FR"
                                    << "francs suisses"
                                    << "CHF" << 14;
    QTest::newRow("francs with blanks between") << "fr_FR"
                                                << "francs \t suisses"
                                                << "CHF" << 16;
    QTest::newRow("FRANCS SUISSES") << "fr_FR"
                                    << "FRANCS SUISSES"
                                    << "CHF" << 14;
    QTest::newRow("Schweizer Franken") << "de_DE"
                                       << "Schweizer Franken"
                                       << "CHF" << 17;
    QTest::newRow("Franken") << "de_DE"
                             << "Franken"
                             << "CHF" << 7;
    QTest::newRow("Swiss francs") << "en_US"
                                  << "Swiss francs"
                                  << "CHF" << 12;
    QTest::newRow("yen") << "zh_CN"
                         << "yen"
                         << "JPY" << 3;
    QTest::newRow("rupees") << "en_IN"
                            << "rupees"
                            << "INR" << 6;
    QTest::newRow("Deutsche Mark") << "de_DE"
                                   << "Deutsche Mark"
                                   << "DEM" << 13;
    QTest::newRow("German marks") << "en_US"
                                  << "German marks"
                                  << "DEM" << 12;
    QTest::newRow("francs français") << "fr_FR"
                                     << "francs français"
                                     << "FRF" << 15;
}

void TestCurrencies::lookup()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, currency);
    QFETCH(int, length);
    const std::optional<CurrencyMatch> match = CurrencyLookup::match(text, QLocale(locale));
    QVERIFY(match);
    QCOMPARE(match->length, length);
    if (currency.startsWith(u'?')) {
        QVERIFY(match->isAmbiguous());
        QCOMPARE(u"? "_qs + codes(match->candidates), currency);
    } else {
        QCOMPARE(match->code.text(), currency);
        QVERIFY(match->candidates.empty());
    }
}

void TestCurrencies::notACurrency_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("a word") << "apples";
    QTest::newRow("a number") << "5";
    QTest::newRow("an operator") << "+ 5";
    QTest::newRow("a word-like code in lower case") << "cup of tea";
    QTest::newRow("all") << "all";
    QTest::newRow("try") << "try";
    QTest::newRow("mixed case") << "Top";
    QTest::newRow("a code going on as a word") << "USDA";
    QTest::newRow("a name going on as a word") << "euroland";
    QTest::newRow("kr going on") << "kre";
    QTest::newRow("a single Latin letter") << "R";
    QTest::newRow("K") << "K";
    QTest::newRow("kilometres in capitals") << "KM";
    // Cape Verde's escudo is written with a zero-width space, which no one types.
    QTest::newRow("a zero-width space") << u"\u200B5"_qs;
    QTest::newRow("a code of no currency") << "ABC";
    QTest::newRow("the first word of a name") << "Swiss";
    QTest::newRow("a long word") << QString(200, u'a');
}

void TestCurrencies::notACurrency()
{
    QFETCH(QString, text);
    const std::optional<CurrencyMatch> match = CurrencyLookup::match(text, QLocale(u"en_US"_qs));
    QVERIFY2(!match, qPrintable(match ? match->code.text() : QString()));
}

// Whatever ICU calls a currency in the three languages, and its code, finds it again: the
// table leaves none out.
void TestCurrencies::everyCodeAndNameOfEveryCurrency()
{
    const CurrencyLookup& lookup = CurrencyLookup::forLocale(QLocale(u"en_US"_qs));
    int names = 0;
    for (const CurrencyCode code : Currency::all()) {
        const std::optional<CurrencyMatch> byCode = lookup.match(code.text());
        QVERIFY2(byCode && byCode->code == code && byCode->length == 3, qPrintable(code.text()));
        for (const char* language : {"en", "de", "fr"}) {
            const QString name = Currency::displayName(code, QLocale(QLatin1String(language)));
            if (name == code.text())
                continue;
            const std::optional<CurrencyMatch> byName = lookup.match(name);
            QVERIFY2(byName && byName->length == name.size(), qPrintable(name));
            QVERIFY2(byName->code == code ||
                         std::find(byName->candidates.begin(), byName->candidates.end(), code) !=
                             byName->candidates.end(),
                     qPrintable(name));
            ++names;
        }
    }
    QVERIFY(names > 400);
}

void TestCurrencies::shownForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integerLength");
    QTest::addColumn<int>("prefixLength");

    QTest::newRow("German") << "de_DE"
                            << "12.5"
                            << "EUR" << u"12,50\u00A0€"_qs << 2 << 0;
    QTest::newRow("Irish English") << "en_IE"
                                   << "12.5"
                                   << "EUR"
                                   << "€12.50" << 3 << 1;
    QTest::newRow("yen, no fraction") << "en_US"
                                      << "1000"
                                      << "JPY"
                                      << "¥1,000" << 6 << 1;
    QTest::newRow("yen rounded") << "en_US"
                                 << "999.5"
                                 << "JPY"
                                 << "¥1,000" << 6 << 1;
    QTest::newRow("three digits") << "en_US"
                                  << "1.23456"
                                  << "KWD" << u"KWD\u00A01.235"_qs << 5 << 4;
    QTest::newRow("negative") << "en_US"
                              << "-12.5"
                              << "EUR"
                              << "-€12.50" << 4 << 2;
    QTest::newRow("Swiss, sign after the code") << "de_CH"
                                                << "-1234.5"
                                                << "CHF" << u"CHF-1’234.50"_qs << 9 << 4;
    QTest::newRow("French") << "fr_FR"
                            << "-1234.5"
                            << "EUR" << u"-1\u202F234,50\u00A0€"_qs << 6 << 1;
    QTest::newRow("Indian grouping") << "en_IN"
                                     << "1234567.891"
                                     << "INR"
                                     << "₹12,34,567.89" << 10 << 1;
    QTest::newRow("a tie to even, down") << "en_US"
                                         << "12.345"
                                         << "USD"
                                         << "$12.34" << 3 << 1;
    QTest::newRow("a tie to even, up") << "en_US"
                                       << "12.355"
                                       << "USD"
                                       << "$12.36" << 3 << 1;
    QTest::newRow("zero") << "en_US"
                          << "0"
                          << "EUR"
                          << "€0.00" << 2 << 1;
    QTest::newRow("less than a cent") << "en_US"
                                      << "0.000057"
                                      << "EUR"
                                      << "€0.000057" << 2 << 1;
    QTest::newRow("half a cent") << "en_US"
                                 << "0.005"
                                 << "EUR"
                                 << "€0.005" << 2 << 1;
    QTest::newRow("tiny") << "en_US"
                          << "1.5E-20"
                          << "EUR"
                          << "€1.50E-20" << 2 << 1;
    QTest::newRow("huge") << "de_DE"
                          << "1.2345E40"
                          << "EUR" << u"1,23E40\u00A0€"_qs << 1 << 0;
}

void TestCurrencies::shownForm()
{
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    QFETCH(QString, currency);
    QFETCH(QString, text);
    QFETCH(int, integerLength);
    QFETCH(int, prefixLength);
    const MoneyFormatter formatter{QLocale(locale)};
    const std::optional<ResultForm> form =
        formatter.shownForm(D(qPrintable(amount)), *CurrencyCode::fromText(currency));
    QVERIFY(form);
    QCOMPARE(form->text, text);
    QCOMPARE(form->integerLength, integerLength);
    QCOMPARE(form->prefixLength, prefixLength);
    QVERIFY(!formatter.shownForm(Decimal::notANumber(), CurrencyCode::of("EUR")));
}

void TestCurrencies::spokenAndRawForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("raw");

    QTest::newRow("English") << "en_US"
                             << "12.5"
                             << "EUR"
                             << "12.50 euros"
                             << "12.5 EUR";
    QTest::newRow("German") << "de_DE"
                            << "12.5"
                            << "EUR"
                            << "12,50 Euro"
                            << "12.5 EUR";
    QTest::newRow("French") << "fr_FR"
                            << "2"
                            << "CHF" << u"2,00 francs suisses"_qs << "2 CHF";
    QTest::newRow("every digit") << "en_US"
                                 << "0.123456789"
                                 << "USD"
                                 << "0.12 US dollars"
                                 << "0.123456789 USD";
    QTest::newRow("far beyond") << "en_US"
                                << "1.5E200"
                                << "JPY"
                                << "1.50E200 Japanese yen"
                                << "1.5E200 JPY";
}

void TestCurrencies::spokenAndRawForms()
{
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    QFETCH(QString, currency);
    QFETCH(QString, spoken);
    QFETCH(QString, raw);
    const CurrencyCode code = *CurrencyCode::fromText(currency);
    const MoneyFormatter formatter{QLocale(locale)};
    QCOMPARE(formatter.spokenForm(D(qPrintable(amount)), code), spoken);
    QCOMPARE(MoneyFormatter::rawForm(D(qPrintable(amount)), code), raw);
}

QTEST_APPLESS_MAIN(TestCurrencies)
#include "tst_currencies.moc"
