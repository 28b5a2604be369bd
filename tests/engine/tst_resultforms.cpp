// SPDX-License-Identifier: GPL-3.0-or-later
// The forms a result takes, where room is short and where it goes, and numbers written in every
// locale ICU knows read back as the same value.

#include "LocaleNumberFormatter.h"
#include "ResultText.h"
#include "TextCalculator.h"

#include <QTest>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

namespace
{

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

// The line's value, or not a number when it has none.
Decimal readBack(const QLocale& locale, const QString& text)
{
    return TextCalculator(locale).calculateResultInText(text).magnitude();
}

QString icuFormatted(const icu::Locale& locale, const Decimal& value)
{
    const std::string digits = value.toStdString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        icu::number::NumberFormatter::withLocale(locale)
            .formatDecimal(icu::StringPiece(digits.data(), int32_t(digits.size())), status)
            .toString(status);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

class TestResultForms : public QObject
{
    Q_OBJECT

private slots:
    void widestForm_data();
    void widestForm();
    void formsFromWidestToNarrowest_data();
    void formsFromWidestToNarrowest();
    void notANumberHasNoForm();
    void kinds_data();
    void kinds();
    void rawForm_data();
    void rawForm();
    void spokenForm_data();
    void spokenForm();
    void everyIcuLocaleReadsBack_data();
    void everyIcuLocaleReadsBack();
};

void TestResultForms::widestForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("integerPart");

    QTest::newRow("plain") << "en_US" << 2 << "1234567.891"
                           << "1,234,567.89"
                           << "1,234,567";
    QTest::newRow("zero") << "en_US" << 2 << "0"
                          << "0"
                          << "0";
    // A number that two fraction digits would show as 0 takes the digits it needs.
    QTest::newRow("small, in plain digits") << "en_US" << 2 << "0.0000001"
                                            << "0.0000001"
                                            << "0";
    QTest::newRow("small negative") << "en_US" << 2 << "-0.001"
                                    << "-0.001"
                                    << "-0";
    QTest::newRow("a tie that rounds to 0") << "en_US" << 2 << "0.005"
                                            << "0.005"
                                            << "0";
    QTest::newRow("one more digit than chosen") << "en_US" << 2 << "0.001963495408494"
                                                << "0.00196"
                                                << "0";
    QTest::newRow("just enough to show") << "en_US" << 2 << "0.0051"
                                         << "0.01"
                                         << "0";
    QTest::newRow("small with the chosen digits") << "en_US" << 2 << "0.000000123456"
                                                  << "0.000000123"
                                                  << "0";
    QTest::newRow("too small for plain digits") << "en_US" << 2 << "0.00000000000000000001"
                                                << "1E-20"
                                                << "1";
    QTest::newRow("no fraction digits") << "en_US" << 0 << "0.4"
                                        << "0.4"
                                        << "0";
    QTest::newRow("no fraction digits, shown") << "en_US" << 0 << "0.6"
                                               << "1"
                                               << "1";
    QTest::newRow("integer part beyond 64 bits") << "en_US" << 2 << "100000000000000000000.5"
                                                 << "100,000,000,000,000,000,000.5"
                                                 << "100,000,000,000,000,000,000";
    QTest::newRow("more integer digits than a Decimal holds")
        << "en_US" << 2 << "2.0397882081197443358640281739902897356E46"
        << "2.04E46"
        << "2";
    QTest::newRow("German comma") << "de_DE" << 2 << "0.000000125"
                                  << "0,000000125"
                                  << "0";
    QTest::newRow("Swedish minus signs")
        << "sv_SE" << 2 << "-1E-20" << u"\u22121E\u221220"_qs << u"\u22121"_qs;
    QTest::newRow("French grouping")
        << "fr_FR" << 1 << "1234.5" << u"1\u202F234,5"_qs << u"1\u202F234"_qs;
    QTest::newRow("Arabic digits") << "ar_EG" << 2 << "1.2E-20" << u"١٫٢E\u061C-٢٠"_qs << u"١"_qs;
}

void TestResultForms::widestForm()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, integerPart);
    const ResultText resultText(QLocale(locale), digits);
    const std::optional<ResultForm> form =
        resultText.shownForm(Value::number(Decimal::decimalNumberWithString(QStringView(value))));
    QVERIFY(form);
    QCOMPARE(form->text, text);
    QCOMPARE(form->integerPart().toString(), integerPart);
}

// What a column is offered, in order, when nothing fits.
void TestResultForms::formsFromWidestToNarrowest_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("forms");

    QTest::newRow("2^64") << "18446744073709551616"
                          << QStringList{"18,446,744,073,709,551,616", "1.84E19", "1.8E19", "2E19"};
    QTest::newRow("a power of ten offers its form once")
        << "10000000000000000000" << QStringList{"10,000,000,000,000,000,000", "1E19"};
    QTest::newRow("rounding up to the next power") << "999999" << QStringList{"999,999", "1E6"};
    QTest::newRow("small, never as 0")
        << "-0.0000001234" << QStringList{"-0.000000123", "-1.23E-7", "-1.2E-7", "-1E-7"};
}

void TestResultForms::formsFromWidestToNarrowest()
{
    QFETCH(QString, value);
    QFETCH(QStringList, forms);
    const ResultText resultText(QLocale(u"en_US"_qs), 2);
    const Value number = Value::number(Decimal::decimalNumberWithString(QStringView(value)));
    QStringList offered;
    const auto nothingFits = [&offered](const ResultForm& form) {
        offered.append(form.text);
        return false;
    };
    QVERIFY(!resultText.fittingForm(number, nothingFits));
    QCOMPARE(offered, forms);

    // A column takes the first that fits: here, whatever has at most six characters.
    const auto sixCharacters = [](const ResultForm& form) { return form.text.size() <= 6; };
    const std::optional<ResultForm> chosen = resultText.fittingForm(number, sixCharacters);
    const auto expected = std::find_if(forms.cbegin(), forms.cend(),
                                       [](const QString& text) { return text.size() <= 6; });
    QCOMPARE(chosen.has_value(), expected != forms.cend());
    if (chosen)
        QCOMPARE(chosen->text, *expected);
}

void TestResultForms::notANumberHasNoForm()
{
    const ResultText resultText(QLocale(u"en_US"_qs), 2);
    bool asked = false;
    const Value none = Value::noResult(NoResultReason::DivisionByZero);
    QVERIFY(!resultText.fittingForm(none, [&asked](const ResultForm&) {
        asked = true;
        return true;
    }));
    QVERIFY(!asked);
    QVERIFY(!resultText.shownForm(none));
    QCOMPARE(resultText.copyForm(none), QString());
    QCOMPARE(ResultText::rawForm(none), QString());
}

// A percentage, a quantity and a based number show their signs where the locale puts them,
// and line up by the number; a unit has a place of its own after it.
void TestResultForms::kinds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("integerPart");
    QTest::addColumn<QString>("unitPart");

    QTest::newRow("English percent") << "en_US"
                                     << "12.5%"
                                     << "12.5%"
                                     << "12"
                                     << "";
    QTest::newRow("French percent") << "fr_FR"
                                    << "12,5%" << u"12,5\u00A0%"_qs << "12"
                                    << "";
    QTest::newRow("Turkish percent first") << "tr_TR"
                                           << "12,5%"
                                           << "%12,5"
                                           << "%12"
                                           << "";
    QTest::newRow("small percentage") << "en_US"
                                      << "0.001%"
                                      << "0.001%"
                                      << "0"
                                      << "";
    QTest::newRow("degrees") << "en_US"
                             << "30°"
                             << "30°"
                             << "30"
                             << "";
    QTest::newRow("quantity") << "en_US"
                              << "1234.5 km"
                              << "1,234.5 km"
                              << "1,234"
                              << " km";
    QTest::newRow("compound unit") << "de_DE"
                                   << "60 km / 45 min"
                                   << "80 km/h"
                                   << "80"
                                   << " km/h";
    QTest::newRow("temperature") << "fr_FR"
                                 << "20 °C in °F" << u"68 °F"_qs << "68" << u" °F"_qs;
    QTest::newRow("small quantity") << "en_US"
                                    << "0.0012 mm"
                                    << "0.0012 mm"
                                    << "0"
                                    << " mm";
    QTest::newRow("large quantity") << "en_US"
                                    << "2E40 m"
                                    << "2E40 m"
                                    << "2"
                                    << " m";
    QTest::newRow("hexadecimal") << "en_US"
                                 << "255 in hex"
                                 << "0xFF"
                                 << "0xFF"
                                 << "";
    QTest::newRow("negative binary") << "en_US"
                                     << "-5 in bin"
                                     << "-0b101"
                                     << "-0b101"
                                     << "";
}

void TestResultForms::kinds()
{
    QFETCH(QString, locale);
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(QString, integerPart);
    QFETCH(QString, unitPart);
    const ResultText resultText(QLocale(locale), 2);
    const std::optional<ResultForm> form =
        resultText.shownForm(TextCalculator(QLocale(locale)).calculateResultInText(line));
    QVERIFY(form);
    QCOMPARE(form->text, text);
    QCOMPARE(form->integerPart().toString(), integerPart);
    QCOMPARE(form->unitPart().toString(), unitPart);
}

void TestResultForms::rawForm_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("unit");

    QTest::newRow("every digit") << "-1234.5678901234567890123456789012345678"
                                 << "-1234.5678901234567890123456789012345678"
                                 << "";
    QTest::newRow("small, plain") << "1.5E-100" << QString("0." + QString(99, u'0') + "15") << "";
    QTest::newRow("large, plain") << "1E100" << QString("1" + QString(100, u'0')) << "";
    QTest::newRow("beyond, scientific") << "1E400"
                                        << "1E400"
                                        << "";
    QTest::newRow("every digit of a large one") << "1.0715086071862673209484250490600018105E301"
                                                << "1.0715086071862673209484250490600018105E301"
                                                << "";
    QTest::newRow("tiny, scientific") << "-2.5E-400"
                                      << "-2.5E-400"
                                      << "";
    QTest::newRow("percentage") << "12.5%"
                                << "12.5%"
                                << "";
    QTest::newRow("angle") << "-30°"
                           << "-30°"
                           << "°";
    QTest::newRow("quantity") << "5 km in mi"
                              << "3.1068559611866698480871709218165911079 mi"
                              << "mi";
    QTest::newRow("compound") << "9.81 m/s^2"
                              << "9.81 m/s²"
                              << "m/s²";
    QTest::newRow("based") << "255 in hex"
                           << "0xFF"
                           << "";
}

void TestResultForms::rawForm()
{
    QFETCH(QString, line);
    QFETCH(QString, raw);
    QFETCH(QString, unit);
    const Value value = TextCalculator(QLocale(QLocale::English)).calculateResultInText(line);
    QVERIFY(value);
    QCOMPARE(ResultText::rawForm(value), raw);
    QCOMPARE(ResultText::unitSymbol(value), unit);
    // The raw form reads back as the same magnitude in the same unit.
    const Value readBack = TextCalculator(QLocale(QLocale::English)).calculateResultInText(raw);
    QCOMPARE(readBack.magnitude(), value.magnitude());
    QCOMPARE(readBack.unit(), value.unit());
}

// A screen reader hears the unit's name, in the user's language.
void TestResultForms::spokenForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("English miles") << "en_US"
                                   << "5 km in mi"
                                   << "3.11 miles";
    QTest::newRow("German miles") << "de_DE"
                                  << "5 km in mi"
                                  << "3,11 Meilen";
    QTest::newRow("French hours") << "fr_FR"
                                  << "90 min in h"
                                  << "1,5 heure";
    QTest::newRow("compound") << "en_US"
                              << "60 km / 45 min"
                              << "80 kilometers per hour";
    QTest::newRow("one") << "en_US"
                         << "1 kg"
                         << "1 kilogram";
    QTest::newRow("a plain number") << "en_US"
                                    << "1234.5"
                                    << "1,234.5";
}

void TestResultForms::spokenForm()
{
    QFETCH(QString, locale);
    QFETCH(QString, line);
    QFETCH(QString, spoken);
    const ResultText resultText(QLocale(locale), 2);
    QCOMPARE(resultText.spokenForm(TextCalculator(QLocale(locale)).calculateResultInText(line)),
             spoken);
}

void TestResultForms::everyIcuLocaleReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
        QTest::newRow(locales[i].getName()) << QString::fromLatin1(locales[i].getName());
}

// What Kalo's column, its scientific forms and ICU itself write for a locale reads back in that
// locale as the same value.
void TestResultForms::everyIcuLocaleReadsBack()
{
    QFETCH(QString, locale);
    const QLocale qtLocale(locale);
    if (qtLocale.language() == QLocale::C)
        QSKIP("Qt does not know this language, so Kalo never runs in it");

    const LocaleNumberFormatter column(qtLocale, 3);
    const ResultText forms(qtLocale, 3);
    for (const char* number : {"1234567.891", "-1234567.891", "0.5", "-0.25", "1000000", "0",
                               "123456789012345678901234.5"}) {
        const Decimal value = D(number);
        const QString shown = column.stringFromDecimal(value);
        QVERIFY2(readBack(qtLocale, shown).isEqual(value), qPrintable(shown));
        const QString copied = LocaleNumberFormatter::copyForm(shown);
        QVERIFY2(readBack(qtLocale, copied).isEqual(value), qPrintable(copied));
        const QString byIcu = icuFormatted(icu::Locale(locale.toLatin1().constData()), value);
        QVERIFY2(readBack(qtLocale, byIcu).isEqual(value), qPrintable(byIcu));
    }
    // What a click copies reads back too, small numbers in plain digits included.
    for (const char* number : {"-1234567.891", "0.00012", "-0.0000005"}) {
        const Decimal value = D(number);
        const QString copied = forms.copyForm(Value::number(value));
        QVERIFY2(readBack(qtLocale, copied).isEqual(value), qPrintable(copied));
    }

    const auto scientificOnly = [](const ResultForm& form) { return form.scientific; };
    for (const char* number : {"0.0000001234", "-0.0000001234", "1.234e23", "-5e-100"}) {
        const Decimal value = D(number);
        const std::optional<ResultForm> form =
            forms.fittingForm(Value::number(value), scientificOnly);
        QVERIFY(form);
        QVERIFY2(readBack(qtLocale, form->text).isEqual(value), qPrintable(form->text));
    }
}

QTEST_APPLESS_MAIN(TestResultForms)
#include "tst_resultforms.moc"
