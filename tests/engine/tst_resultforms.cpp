// SPDX-License-Identifier: GPL-3.0-or-later
// The forms a result takes where room is short, and numbers written in every locale ICU knows
// read back as the same value.

#include "FittingResultFormatter.h"
#include "LocaleNumberFormatter.h"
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
    return TextCalculator(locale).calculateResultInText(text).value_or(Decimal::notANumber());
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
    QTest::newRow("shown as 0 otherwise") << "en_US" << 2 << "0.0000001"
                                          << "1E-7"
                                          << "1";
    QTest::newRow("negative shown as -0 otherwise") << "en_US" << 2 << "-0.001"
                                                    << "-1E-3"
                                                    << "-1";
    QTest::newRow("a tie that rounds to 0") << "en_US" << 2 << "0.005"
                                            << "5E-3"
                                            << "5";
    QTest::newRow("just enough to show") << "en_US" << 2 << "0.0051"
                                         << "0.01"
                                         << "0";
    QTest::newRow("mantissa with the chosen digits") << "en_US" << 2 << "0.000000123456"
                                                     << "1.23E-7"
                                                     << "1";
    QTest::newRow("no fraction digits") << "en_US" << 0 << "0.4"
                                        << "4E-1"
                                        << "4";
    QTest::newRow("no fraction digits, shown") << "en_US" << 0 << "0.6"
                                               << "1"
                                               << "1";
    QTest::newRow("integer part beyond 64 bits") << "en_US" << 2 << "100000000000000000000.5"
                                                 << "100,000,000,000,000,000,000.5"
                                                 << "100,000,000,000,000,000,000";
    QTest::newRow("German comma") << "de_DE" << 2 << "0.000000125"
                                  << "1,25E-7"
                                  << "1";
    QTest::newRow("Swedish minus signs")
        << "sv_SE" << 2 << "-0.0000001" << u"\u22121E\u22127"_qs << u"\u22121"_qs;
    QTest::newRow("French grouping")
        << "fr_FR" << 1 << "1234.5" << u"1\u202F234,5"_qs << u"1\u202F234"_qs;
    QTest::newRow("Arabic digits") << "ar_EG" << 2 << "0.00000012" << u"١٫٢E\u061C-٧"_qs << u"١"_qs;
}

void TestResultForms::widestForm()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, integerPart);
    const FittingResultFormatter formatter(QLocale(locale), digits);
    const std::optional<ResultForm> form =
        formatter.widestForm(Decimal::decimalNumberWithString(QStringView(value)));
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
        << "-0.0000001234" << QStringList{"-1.23E-7", "-1.2E-7", "-1E-7"};
}

void TestResultForms::formsFromWidestToNarrowest()
{
    QFETCH(QString, value);
    QFETCH(QStringList, forms);
    const FittingResultFormatter formatter(QLocale(u"en_US"_qs), 2);
    QStringList offered;
    const auto nothingFits = [&offered](const ResultForm& form) {
        offered.append(form.text);
        return false;
    };
    QVERIFY(
        !formatter.fittingForm(Decimal::decimalNumberWithString(QStringView(value)), nothingFits));
    QCOMPARE(offered, forms);

    // A column takes the first that fits: here, whatever has at most six characters.
    const auto sixCharacters = [](const ResultForm& form) { return form.text.size() <= 6; };
    const std::optional<ResultForm> chosen =
        formatter.fittingForm(Decimal::decimalNumberWithString(QStringView(value)), sixCharacters);
    const auto expected = std::find_if(forms.cbegin(), forms.cend(),
                                       [](const QString& text) { return text.size() <= 6; });
    QCOMPARE(chosen.has_value(), expected != forms.cend());
    if (chosen)
        QCOMPARE(chosen->text, *expected);
}

void TestResultForms::notANumberHasNoForm()
{
    const FittingResultFormatter formatter(QLocale(u"en_US"_qs), 2);
    bool asked = false;
    QVERIFY(!formatter.fittingForm(Decimal::notANumber(), [&asked](const ResultForm&) {
        asked = true;
        return true;
    }));
    QVERIFY(!asked);
    QVERIFY(!formatter.widestForm(Decimal::notANumber()));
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

    const FittingResultFormatter forms(qtLocale, 3);
    const auto scientificOnly = [](const ResultForm& form) { return form.scientific; };
    for (const char* number : {"0.0000001234", "-0.0000001234", "1.234e23", "-5e-100"}) {
        const Decimal value = D(number);
        const std::optional<ResultForm> form = forms.fittingForm(value, scientificOnly);
        QVERIFY(form);
        QVERIFY2(readBack(qtLocale, form->text).isEqual(value), qPrintable(form->text));
    }
}

QTEST_APPLESS_MAIN(TestResultForms)
#include "tst_resultforms.moc"
