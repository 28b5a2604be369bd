// SPDX-License-Identifier: GPL-3.0-or-later
// Table tests of the Decimal type: reading and writing text, comparison, the rounding modes,
// the range limits, conversions, the routines behind the power operator, and the functions of
// the line calculator.

#include "Decimal.h"
#include "DecimalFunctions.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <map>

namespace
{

Decimal D(const QString& text)
{
    return Decimal::decimalNumberWithString(QStringView(text));
}

// For failure messages: the value as plain text.
QByteArray show(const Decimal& d)
{
    return d.stringValue().toLatin1();
}

// Numeric equality, with both values in the message when it fails.
#define COMPARE_DECIMAL(actual, expected)                                                          \
    do {                                                                                           \
        const Decimal a_ = (actual);                                                               \
        const Decimal e_ = (expected);                                                             \
        QVERIFY2(a_.isEqual(e_), ("got " + show(a_) + ", expected " + show(e_)).constData());      \
    } while (false)

unsigned __int128 parseCoefficient(const QByteArray& digits)
{
    unsigned __int128 v = 0;
    for (char c : digits)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

QByteArray coefficientText(unsigned __int128 v)
{
    QByteArray text;
    do {
        text.prepend(char('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return text;
}

// Agreement to `digits` significant digits:
// |actual - expected| < 10^(adjusted exponent of expected - digits + 1).
bool agrees(const Decimal& actual, const Decimal& expected, int digits)
{
    if (actual.isNaN())
        return false;
    const int adjusted =
        expected.exponent() + static_cast<int>(coefficientText(expected.coefficient()).size()) - 1;
    const Decimal difference =
        DecimalAbsolute(DecimalSubtract(actual, expected, RoundingMode::RoundBankers));
    return DecimalCompare(difference, Decimal::fromMantissa(1, adjusted - digits + 1, false)) ==
           ComparisonResult::OrderedAscending;
}

template<typename T> auto bits(T value)
{
    if constexpr (sizeof(T) == 8)
        return std::bit_cast<quint64>(value);
    else
        return std::bit_cast<quint32>(value);
}

} // namespace

class TestDecimal : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseLongText_data();
    void parseLongText();
    void fromMantissa_data();
    void fromMantissa();
    void stringValue_data();
    void stringValue();
    void compare_data();
    void compare();
    void arithmetic_data();
    void arithmetic();
    void defaultBehaviourRoundsHalfAwayFromZero();
    void exactQuotientKeepsNoExtraZeros_data();
    void exactQuotientKeepsNoExtraZeros();
    void handler_data();
    void handler();
    void round_data();
    void round();
    void power_data();
    void power();
    void doubleValue_data();
    void doubleValue();
    void floatValue_data();
    void floatValue();
    void unsignedIntegerValue_data();
    void unsignedIntegerValue();
    void fromDouble_data();
    void fromDouble();
    void raiseToPower_data();
    void raiseToPower();
    void nthRoot_data();
    void nthRoot();
    void nearlyEqual_data();
    void nearlyEqual();
    void absolute_data();
    void absolute();
    void multiplyingByPowerOf10_data();
    void multiplyingByPowerOf10();
    void functions_data();
    void functions();
};

void TestDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString smallest = QStringLiteral("0.") + QString(127, u'0') + u'1';
    QTest::newRow("integer") << "42"
                             << "42";
    QTest::newRow("negative") << "-42"
                              << "-42";
    QTest::newRow("explicit plus") << "+7"
                                   << "7";
    QTest::newRow("minus zero") << "-0"
                                << "0";
    QTest::newRow("trailing fraction zeros") << "1.50"
                                             << "1.5";
    QTest::newRow("leading zeros") << "0007.2500"
                                   << "7.25";
    QTest::newRow("no integer digits") << ".5"
                                       << "0.5";
    QTest::newRow("no fraction digits") << "5."
                                        << "5";
    QTest::newRow("exponent") << "1e3"
                              << "1000";
    QTest::newRow("capital exponent, negative") << "1E-3"
                                                << "0.001";
    QTest::newRow("exponent with plus") << "-12.5e+2"
                                        << "-1250";
    QTest::newRow("exponent with leading zeros") << "1e0000000000000000000000000002"
                                                 << "100";
    QTest::newRow("exponent cancels fraction digits") << "0.000001e6"
                                                      << "1";
    QTest::newRow("38 digits kept") << "12345678901234567890123456789012345678"
                                    << "12345678901234567890123456789012345678";
    QTest::newRow("39th digit 5 rounds away from zero")
        << "123456789012345678901234567890123456785"
        << "123456789012345678901234567890123456790";
    QTest::newRow("negative 39th digit 5 rounds away from zero")
        << "-123456789012345678901234567890123456785"
        << "-123456789012345678901234567890123456790";
    QTest::newRow("39th digit 4 rounds down") << "123456789012345678901234567890123456784"
                                              << "123456789012345678901234567890123456780";
    QTest::newRow("digits after the 39th do not lift a 4")
        << "12345678901234567890123456789012345678.4999999999999"
        << "12345678901234567890123456789012345678";
    QTest::newRow("nines carry into a new digit") << "99999999999999999999999999999999999999.5"
                                                  << "100000000000000000000000000000000000000";
    QTest::newRow("fraction digits rounded") << "0.123456789012345678901234567890123456785"
                                             << "0.12345678901234567890123456789012345679";
    QTest::newRow("largest value")
        << "9.9999999999999999999999999999999999999e164" << QString(38, u'9') + QString(127, u'0');
    QTest::newRow("overflow") << "1e165"
                              << "NaN";
    QTest::newRow("rounds up into overflow") << "9.99999999999999999999999999999999999995e164"
                                             << "NaN";
    QTest::newRow("exponent beyond 127 padded") << "1e130"
                                                << "1" + QString(130, u'0');
    QTest::newRow("smallest value") << "1e-128" << smallest;
    QTest::newRow("below the smallest value") << "1e-129"
                                              << "0";
    QTest::newRow("half the smallest value rounds away") << "5e-129" << smallest;
    QTest::newRow("digits lost below the range")
        << "1.5e-128" << QStringLiteral("0.") + QString(127, u'0') + u'2';
    QTest::newRow("huge exponent") << "1e99999999999999999999999"
                                   << "NaN";
    QTest::newRow("huge exponent of zero") << "0e99999999999999999999"
                                           << "0";
    QTest::newRow("huge negative exponent") << "1e-99999999999999999999"
                                            << "0";
    QTest::newRow("empty") << ""
                           << "NaN";
    QTest::newRow("the word NaN") << "NaN"
                                  << "NaN";
    QTest::newRow("leading space") << " 1"
                                   << "NaN";
    QTest::newRow("trailing space") << "1 "
                                    << "NaN";
    QTest::newRow("two points") << "1.2.3"
                                << "NaN";
    QTest::newRow("exponent only") << "e5"
                                   << "NaN";
    QTest::newRow("point only") << "."
                                << "NaN";
    QTest::newRow("sign only") << "-"
                               << "NaN";
    QTest::newRow("exponent without digits") << "1e"
                                             << "NaN";
    QTest::newRow("exponent sign without digits") << "1e+"
                                                  << "NaN";
    QTest::newRow("two signs") << "--1"
                               << "NaN";
    QTest::newRow("comma") << "1,5"
                           << "NaN";
    QTest::newRow("hexadecimal") << "0x10"
                                 << "NaN";
    QTest::newRow("infinity") << "inf"
                              << "NaN";
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\xEF\xBC\x91") << "NaN";
    QTest::newRow("no-break space after digits") << QString::fromUtf8("1\xC2\xA0") << "NaN";
}

void TestDecimal::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(Decimal::decimalNumberWithString(QStringView(text)).stringValue(), expected);
    QCOMPARE(Decimal::decimalNumberWithString(std::string_view(utf8.constData(), utf8.size()))
                 .stringValue(),
             expected);
}

// A quadratic reader would not finish these within the test's time limit.
void TestDecimal::parseLongText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const int n = 1'000'000;
    QTest::newRow("a million digits overflow") << "1" + QString(n, u'0') << "NaN";
    QTest::newRow("a million fraction zeros underflow") << "0." + QString(n, u'0') + "1"
                                                        << "0";
    QTest::newRow("a million digits balanced by the exponent")
        << "1" + QString(n, u'0') + "e-1000000"
        << "1";
    QTest::newRow("a million nines round up") << "0." + QString(n, u'9') << "1";
    QTest::newRow("a million leading zeros") << QString(n, u'0') + "12.5"
                                             << "12.5";
}

void TestDecimal::parseLongText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::string latin1 = text.toStdString();
    QCOMPARE(Decimal::decimalNumberWithString(QStringView(text)).stringValue(), expected);
    QCOMPARE(Decimal::decimalNumberWithString(std::string_view(latin1)).stringValue(), expected);
}

void TestDecimal::fromMantissa_data()
{
    QTest::addColumn<QByteArray>("mantissa");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QByteArray>("expectedCoefficient"); // "NaN" for not a number
    QTest::addColumn<int>("expectedExponent");

    QTest::newRow("in range") << QByteArray("125") << -1 << true << QByteArray("125") << -1;
    QTest::newRow("largest mantissa rounds to 38 digits")
        << QByteArray("340282366920938463463374607431768211455") << 0 << false
        << QByteArray("34028236692093846346337460743176821146") << 1;
    QTest::newRow("exponent beyond 127 padded")
        << QByteArray("12") << 130 << false << QByteArray("12000") << 127;
    QTest::newRow("overflow") << QByteArray("1") << 200 << false << QByteArray("NaN") << 0;
    QTest::newRow("underflow") << QByteArray("1") << -200 << true << QByteArray("0") << 0;
    QTest::newRow("below the range rounds")
        << QByteArray("15") << -129 << false << QByteArray("2") << -128;
    QTest::newRow("extreme exponent")
        << QByteArray("7") << std::numeric_limits<int>::min() << false << QByteArray("0") << 0;
}

void TestDecimal::fromMantissa()
{
    QFETCH(QByteArray, mantissa);
    QFETCH(int, exponent);
    QFETCH(bool, negative);
    QFETCH(QByteArray, expectedCoefficient);
    QFETCH(int, expectedExponent);

    const Decimal d = Decimal::fromMantissa(parseCoefficient(mantissa), exponent, negative);
    if (expectedCoefficient == "NaN") {
        QVERIFY(d.isNaN());
        return;
    }
    QVERIFY(!d.isNaN());
    QCOMPARE(coefficientText(d.coefficient()), expectedCoefficient);
    if (expectedCoefficient != "0") {
        QCOMPARE(d.exponent(), expectedExponent);
        QCOMPARE(d.isNegative(), negative);
    } else {
        QVERIFY(!d.isNegative());
    }
}

void TestDecimal::stringValue_data()
{
    QTest::addColumn<QByteArray>("coefficient"); // "NaN" for not a number
    QTest::addColumn<int>("exponent");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << QByteArray("100") << 0 << false << "100";
    QTest::newRow("trailing fraction zeros dropped") << QByteArray("150") << -2 << false << "1.5";
    QTest::newRow("all fraction digits zero") << QByteArray("1000") << -3 << false << "1";
    QTest::newRow("below one") << QByteArray("5") << -1 << false << "0.5";
    QTest::newRow("leading fraction zeros") << QByteArray("12345") << -7 << false << "0.0012345";
    QTest::newRow("negative") << QByteArray("12345") << -2 << true << "-123.45";
    QTest::newRow("zero with an exponent") << QByteArray("0") << -5 << false << "0";
    QTest::newRow("negative zero") << QByteArray("0") << 0 << true << "0";
    QTest::newRow("positive exponent") << QByteArray("25") << 3 << false << "25000";
    QTest::newRow("largest exponent")
        << QByteArray("1") << 127 << false << "1" + QString(127, u'0');
    QTest::newRow("smallest exponent")
        << QByteArray("1") << -128 << true << "-0." + QString(127, u'0') + "1";
    QTest::newRow("38 digits at the smallest exponent")
        << QByteArray(38, '9') << -128 << false << "0." + QString(90, u'0') + QString(38, u'9');
    QTest::newRow("38 digits, half of them fraction")
        << QByteArray("12345678901234567890123456789012345678") << -19 << false
        << "1234567890123456789.0123456789012345678";
    QTest::newRow("not a number") << QByteArray("NaN") << 0 << false << "NaN";
}

void TestDecimal::stringValue()
{
    QFETCH(QByteArray, coefficient);
    QFETCH(int, exponent);
    QFETCH(bool, negative);
    QFETCH(QString, expected);

    const Decimal d = coefficient == "NaN" ? Decimal::notANumber()
                                           : Decimal::fromMantissa(parseCoefficient(coefficient),
                                                                   exponent, negative);
    QCOMPARE(d.stringValue(), expected);
    QCOMPARE(QString::fromStdString(d.toStdString()), expected);
}

void TestDecimal::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // -1 ascending, 0 same, 1 descending

    QTest::newRow("same value, different exponents") << "1"
                                                     << "1.0" << 0;
    QTest::newRow("zero and minus zero") << "0"
                                         << "-0" << 0;
    QTest::newRow("zeros with different exponents") << "0e5"
                                                    << "0e-5" << 0;
    QTest::newRow("same value, wide and narrow coefficient")
        << "1.5e100"
        << "15000000000000000000000000000000000000e63" << 0;
    QTest::newRow("NaN and NaN") << "NaN"
                                 << "NaN" << 0;
    QTest::newRow("NaN below a negative value") << "NaN"
                                                << "-1e100" << -1;
    QTest::newRow("NaN below zero") << "NaN"
                                    << "0" << -1;
    QTest::newRow("negative below positive") << "-1"
                                             << "1" << -1;
    QTest::newRow("smallest value above zero") << "1e-128"
                                               << "0" << 1;
    QTest::newRow("negative magnitudes reversed") << "-2"
                                                  << "-10" << 1;
    QTest::newRow("same leading position") << "123"
                                           << "1.24e2" << -1;
    QTest::newRow("38 digits differing in the last")
        << "12345678901234567890123456789012345678"
        << "12345678901234567890123456789012345679" << -1;
    QTest::newRow("far apart exponents") << "1e127"
                                         << "9.9999999999999999999999999999999999999e126" << 1;
    QTest::newRow("tiny negative above large negative") << "-1e-128"
                                                        << "-1e127" << 1;
}

void TestDecimal::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);

    QCOMPARE(static_cast<int>(DecimalCompare(D(a), D(b))), expected);
    QCOMPARE(static_cast<int>(DecimalCompare(D(b), D(a))), -expected);
    QCOMPARE(D(a).isEqual(D(b)), expected == 0);
    QCOMPARE(D(b) == D(a), expected == 0);
}

void TestDecimal::arithmetic_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<RoundingMode>("mode");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");

    QTest::newRow("add small values") << "+" << RoundingMode::RoundPlain << "12.5"
                                      << "3.75"
                                      << "16.25";
    QTest::newRow("subtract to zero") << "-" << RoundingMode::RoundPlain << "1.5"
                                      << "1.50"
                                      << "0";
    QTest::newRow("subtract negative result") << "-" << RoundingMode::RoundPlain << "3.75"
                                              << "12.5"
                                              << "-8.75";
    QTest::newRow("add carries into a 39th digit")
        << "+" << RoundingMode::RoundPlain << "99999999999999999999999999999999999999"
        << "1"
        << "100000000000000000000000000000000000000";
    QTest::newRow("add tie plain rounds away")
        << "+" << RoundingMode::RoundPlain << "10000000000000000000000000000000000000"
        << "0.5"
        << "10000000000000000000000000000000000001";
    QTest::newRow("add tie bankers keeps even")
        << "+" << RoundingMode::RoundBankers << "10000000000000000000000000000000000000"
        << "0.5"
        << "10000000000000000000000000000000000000";
    QTest::newRow("add tie bankers rounds odd up")
        << "+" << RoundingMode::RoundBankers << "10000000000000000000000000000000000001"
        << "0.5"
        << "10000000000000000000000000000000000002";
    QTest::newRow("add tie down truncates positive")
        << "+" << RoundingMode::RoundDown << "10000000000000000000000000000000000000"
        << "0.5"
        << "10000000000000000000000000000000000000";
    QTest::newRow("subtract tie plain negative")
        << "-" << RoundingMode::RoundPlain << "-10000000000000000000000000000000000000"
        << "0.5"
        << "-10000000000000000000000000000000000001";
    QTest::newRow("subtract tie down negative")
        << "-" << RoundingMode::RoundDown << "-10000000000000000000000000000000000000"
        << "0.5"
        << "-10000000000000000000000000000000000001";
    QTest::newRow("add far apart plain") << "+" << RoundingMode::RoundPlain << "1e100"
                                         << "1e-100"
                                         << "1e100";
    QTest::newRow("subtract far apart plain") << "-" << RoundingMode::RoundPlain << "1e100"
                                              << "1e-100"
                                              << "1e100";
    QTest::newRow("subtract far apart down") << "-" << RoundingMode::RoundDown << "1e100"
                                             << "1e-100"
                                             << "99999999999999999999999999999999999999e62";
    QTest::newRow("subtract far apart down negative")
        << "-" << RoundingMode::RoundDown << "-1e100"
        << "1e-100"
        << "-10000000000000000000000000000000000001e63";
    QTest::newRow("add just below a tie far apart")
        << "+" << RoundingMode::RoundPlain << "12345678901234567890123456789012345678"
        << "0.49999999999999999999"
        << "12345678901234567890123456789012345678";
    QTest::newRow("add just above a tie far apart")
        << "+" << RoundingMode::RoundBankers << "12345678901234567890123456789012345678"
        << "0.50000000000000000001"
        << "12345678901234567890123456789012345679";
    QTest::newRow("subtract just below a tie far apart")
        << "-" << RoundingMode::RoundPlain << "12345678901234567890123456789012345678"
        << "0.50000000000000000001"
        << "12345678901234567890123456789012345677";
    QTest::newRow("subtract a tiny amount down")
        << "-" << RoundingMode::RoundDown << "12345678901234567890123456789012345678"
        << "0.00000000000000000001"
        << "12345678901234567890123456789012345677";
    QTest::newRow("add overflows")
        << "+" << RoundingMode::RoundPlain << "9.9999999999999999999999999999999999999e164"
        << "1e127"
        << "NaN";
    QTest::newRow("add overflows in mode down")
        << "+" << RoundingMode::RoundDown << "9.9999999999999999999999999999999999999e164"
        << "1e127"
        << "NaN";
    QTest::newRow("add rounds up to overflow")
        << "+" << RoundingMode::RoundPlain << "9.9999999999999999999999999999999999999e164"
        << "5e126"
        << "NaN";
    QTest::newRow("add below overflow in mode down")
        << "+" << RoundingMode::RoundDown << "9.9999999999999999999999999999999999999e164"
        << "5e126"
        << "99999999999999999999999999999999999999e127";
    QTest::newRow("add NaN") << "+" << RoundingMode::RoundPlain << "NaN"
                             << "1"
                             << "NaN";
    QTest::newRow("subtract from NaN") << "-" << RoundingMode::RoundPlain << "1"
                                       << "NaN"
                                       << "NaN";
    QTest::newRow("multiply small values") << "*" << RoundingMode::RoundPlain << "12.5"
                                           << "3.75"
                                           << "46.875";
    QTest::newRow("multiply tie plain")
        << "*" << RoundingMode::RoundPlain << "12345678901234567890123456789012345665"
        << "9"
        << "111111110111111111011111111101111110990";
    QTest::newRow("multiply tie bankers")
        << "*" << RoundingMode::RoundBankers << "12345678901234567890123456789012345665"
        << "9"
        << "111111110111111111011111111101111110980";
    QTest::newRow("multiply 38-digit operands")
        << "*" << RoundingMode::RoundPlain << "12345678901234567890123456789012345678"
        << "98765432109876543210987654321098765432"
        << "12193263113702179522618503273386678859e38";
    QTest::newRow("multiply beyond 128 bits")
        << "*" << RoundingMode::RoundPlain << "27670116110564327424"
        << "18446744073709551615"
        << "5.1042355038140769516739179503708798976e38";
    QTest::newRow("multiply negative by zero") << "*" << RoundingMode::RoundPlain << "-7"
                                               << "0"
                                               << "0";
    QTest::newRow("multiply underflows to zero") << "*" << RoundingMode::RoundPlain << "1e-100"
                                                 << "1e-100"
                                                 << "0";
    QTest::newRow("multiply underflows negative in mode down")
        << "*" << RoundingMode::RoundDown << "-1e-100"
        << "1e-100"
        << "-1e-128";
    QTest::newRow("multiply loses digits below the range")
        << "*" << RoundingMode::RoundPlain << "1.234e-64"
        << "1e-64"
        << "1e-128";
    QTest::newRow("multiply below the range half rounds up")
        << "*" << RoundingMode::RoundPlain << "1.5e-64"
        << "1e-64"
        << "2e-128";
    QTest::newRow("multiply below the range half to even")
        << "*" << RoundingMode::RoundBankers << "2.5e-64"
        << "1e-64"
        << "2e-128";
    QTest::newRow("multiply below the range in mode down")
        << "*" << RoundingMode::RoundDown << "-1.234e-64"
        << "1e-64"
        << "-2e-128";
    QTest::newRow("multiply overflows") << "*" << RoundingMode::RoundPlain << "1e100"
                                        << "1e100"
                                        << "NaN";
    QTest::newRow("multiply pads the coefficient") << "*" << RoundingMode::RoundPlain << "1e100"
                                                   << "1e30"
                                                   << "1e130";
    QTest::newRow("multiply NaN") << "*" << RoundingMode::RoundPlain << "NaN"
                                  << "NaN"
                                  << "NaN";
    QTest::newRow("divide small values") << "/" << RoundingMode::RoundPlain << "12.5"
                                         << "3.75"
                                         << "3.3333333333333333333333333333333333333";
    QTest::newRow("divide exactly") << "/" << RoundingMode::RoundPlain << "10"
                                    << "4"
                                    << "2.5";
    QTest::newRow("divide to a quarter") << "/" << RoundingMode::RoundPlain << "1"
                                         << "4"
                                         << "0.25";
    QTest::newRow("divide two thirds plain") << "/" << RoundingMode::RoundPlain << "2"
                                             << "3"
                                             << "0.66666666666666666666666666666666666667";
    QTest::newRow("divide two thirds down") << "/" << RoundingMode::RoundDown << "2"
                                            << "3"
                                            << "0.66666666666666666666666666666666666666";
    QTest::newRow("divide minus two thirds down") << "/" << RoundingMode::RoundDown << "-2"
                                                  << "3"
                                                  << "-0.66666666666666666666666666666666666667";
    QTest::newRow("divide tie plain")
        << "/" << RoundingMode::RoundPlain << "3.0000000000000000000000000000000000001"
        << "2"
        << "1.5000000000000000000000000000000000001";
    QTest::newRow("divide tie bankers")
        << "/" << RoundingMode::RoundBankers << "3.0000000000000000000000000000000000001"
        << "2"
        << "1.5";
    QTest::newRow("divide by a 38-digit divisor") << "/" << RoundingMode::RoundPlain << "1"
                                                  << "3.0000000000000000000000000000000000001"
                                                  << "0.33333333333333333333333333333333333332";
    QTest::newRow("divide 38 digits by 38 digits")
        << "/" << RoundingMode::RoundBankers << "98765432109876543210987654321098765432"
        << "12345678901234567890123456789012345678"
        << "8.0000000729000006633900060368490549359";
    QTest::newRow("divide exactly by a wide divisor")
        << "/" << RoundingMode::RoundPlain << "24691357802469135780246913578024691356"
        << "12345678901234567890123456789012345678"
        << "2";
    QTest::newRow("divide below the range") << "/" << RoundingMode::RoundPlain << "1e-120"
                                            << "3e7"
                                            << "3e-128";
    // Quotients whose 38 digits end exactly at half (or at zero) of the smallest unit while the
    // remainder is not zero: the remainder must still count.
    QTest::newRow("divide below the range, just above half")
        << "/" << RoundingMode::RoundBankers << "5.0000000000000000000000000000000000006e-91"
        << "1.0000000000000000000000000000000000001e38"
        << "1e-128";
    QTest::newRow("divide below the range, just beyond a unit, down")
        << "/" << RoundingMode::RoundDown << "-1.0000000000000000000000000000000000002e-91"
        << "1.0000000000000000000000000000000000001e37"
        << "-2e-128";
    QTest::newRow("divide far below the range") << "/" << RoundingMode::RoundPlain << "1e-120"
                                                << "3e70"
                                                << "0";
    QTest::newRow("divide overflows") << "/" << RoundingMode::RoundPlain << "1e164"
                                      << "1e-10"
                                      << "NaN";
    QTest::newRow("divide by zero") << "/" << RoundingMode::RoundPlain << "1"
                                    << "0"
                                    << "NaN";
    QTest::newRow("divide zero by zero") << "/" << RoundingMode::RoundPlain << "0"
                                         << "0"
                                         << "NaN";
    QTest::newRow("divide zero") << "/" << RoundingMode::RoundPlain << "0"
                                 << "5"
                                 << "0";
    QTest::newRow("divide by NaN") << "/" << RoundingMode::RoundPlain << "1"
                                   << "NaN"
                                   << "NaN";
}

void TestDecimal::arithmetic()
{
    QFETCH(QString, op);
    QFETCH(RoundingMode, mode);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);

    Decimal result;
    if (op == "+")
        result = DecimalAdd(D(a), D(b), mode);
    else if (op == "-")
        result = DecimalSubtract(D(a), D(b), mode);
    else if (op == "*")
        result = DecimalMultiply(D(a), D(b), mode);
    else
        result = DecimalDivide(D(a), D(b), mode);
    COMPARE_DECIMAL(result, D(expected));
    QVERIFY(!(result.isZero() && result.isNegative()));
}

void TestDecimal::defaultBehaviourRoundsHalfAwayFromZero()
{
    const Decimal big = D("10000000000000000000000000000000000000");
    const Decimal half = D("0.5");
    COMPARE_DECIMAL(big.decimalNumberByAdding(half), D("10000000000000000000000000000000000001"));
    COMPARE_DECIMAL(big.decimalNumberBySubtracting(D("-0.5")),
                    D("10000000000000000000000000000000000001"));
    COMPARE_DECIMAL(
        D("12345678901234567890123456789012345665").decimalNumberByMultiplyingBy(D("9")),
        D("111111110111111111011111111101111110990"));
    COMPARE_DECIMAL(D("3.0000000000000000000000000000000000001").decimalNumberByDividingBy(D("2")),
                    D("1.5000000000000000000000000000000000001"));
    QVERIFY(D("1").decimalNumberByDividingBy(D("0")).isNaN());
    QVERIFY(D("1e100").decimalNumberByMultiplyingBy(D("1e100")).isNaN());
}

// An exact quotient is stored like Python's decimal stores it, without trailing zeros below
// the exponent difference of the operands, so that later operations stay on short
// coefficients.
void TestDecimal::exactQuotientKeepsNoExtraZeros_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QByteArray>("coefficient");
    QTest::addColumn<int>("exponent");

    QTest::newRow("a quarter") << "1"
                               << "4" << QByteArray("25") << -2;
    QTest::newRow("two and a half") << "10"
                                    << "4" << QByteArray("25") << -1;
    QTest::newRow("an eighth") << "1"
                               << "8" << QByteArray("125") << -3;
    QTest::newRow("integer quotient keeps its zeros") << "100"
                                                      << "4" << QByteArray("25") << 0;
    QTest::newRow("down to the exponent difference") << "7.50"
                                                     << "2.5" << QByteArray("30") << -1;
    QTest::newRow("wide divisor") << "24691357802469135780246913578024691356"
                                  << "12345678901234567890123456789012345678" << QByteArray("2")
                                  << 0;
    QTest::newRow("wide divisor, fraction")
        << "1"
        << "1024000000000000000000000000000000" << QByteArray("9765625") << -40;
    QTest::newRow("wide divisor with fraction zeros")
        << "3"
        << "1.5000000000000000000000" << QByteArray("2") << 0;
}

void TestDecimal::exactQuotientKeepsNoExtraZeros()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QByteArray, coefficient);
    QFETCH(int, exponent);

    const Decimal q = DecimalDivide(D(a), D(b), RoundingMode::RoundPlain);
    QCOMPARE(coefficientText(q.coefficient()), coefficient);
    QCOMPARE(q.exponent(), exponent);
}

void TestDecimal::handler_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<RoundingMode>("mode");
    QTest::addColumn<std::optional<int>>("scale");
    QTest::addColumn<QString>("expected");

    const auto plain = RoundingMode::RoundPlain;
    const std::optional<int> fifteen = 15;
    QTest::newRow("one third to 15 places") << "/"
                                            << "1"
                                            << "3" << plain << fifteen << "0.333333333333333";
    QTest::newRow("two thirds to 15 places") << "/"
                                             << "2"
                                             << "3" << plain << fifteen << "0.666666666666667";
    QTest::newRow("quotient cut to zero") << "/"
                                          << "1"
                                          << "10000000000000000" << plain << fifteen << "0";
    QTest::newRow("smallest quotient at 15 places")
        << "/"
        << "1"
        << "1000000000000000" << plain << fifteen << "0.000000000000001";
    QTest::newRow("product to 15 places")
        << "*"
        << "1.0000000000000005"
        << "1.0000000000000005" << plain << fifteen << "1.000000000000001";
    // The 38-digit product is exactly 5e-16, which then rounds up; the exact product is below
    // that, so rounding it only once would give 0.
    QTest::newRow("rounded to 38 digits first, then to the scale")
        << "*"
        << "9.034836383523817095615175640e-8"
        << "5.5341345296724368720561176835393873911e-9" << plain << fifteen << "0.000000000000001";
    QTest::newRow("bankers to whole numbers, even")
        << "*"
        << "2.5"
        << "1" << RoundingMode::RoundBankers << std::optional<int>(0) << "2";
    QTest::newRow("bankers to whole numbers, odd")
        << "*"
        << "3.5"
        << "1" << RoundingMode::RoundBankers << std::optional<int>(0) << "4";
    QTest::newRow("down to whole numbers, negative")
        << "/"
        << "-7"
        << "2" << RoundingMode::RoundDown << std::optional<int>(0) << "-4";
    QTest::newRow("negative scale") << "*"
                                    << "1234"
                                    << "1" << plain << std::optional<int>(-2) << "1200";
    QTest::newRow("no scale") << "/"
                              << "2"
                              << "3" << plain << std::optional<int>()
                              << "0.66666666666666666666666666666666666667";
    QTest::newRow("division by zero") << "/"
                                      << "1"
                                      << "0" << plain << fifteen << "NaN";
    QTest::newRow("overflow") << "*"
                              << "1e100"
                              << "1e100" << plain << fifteen << "NaN";
    QTest::newRow("NaN operand") << "*"
                                 << "NaN"
                                 << "1" << plain << fifteen << "NaN";
}

void TestDecimal::handler()
{
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(RoundingMode, mode);
    QFETCH(std::optional<int>, scale);
    QFETCH(QString, expected);

    const DecimalNumberHandler behavior{mode, scale};
    const Decimal result = op == "*" ? D(a).decimalNumberByMultiplyingBy(D(b), behavior)
                                     : D(a).decimalNumberByDividingBy(D(b), behavior);
    COMPARE_DECIMAL(result, D(expected));
}

void TestDecimal::round_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<RoundingMode>("mode");
    QTest::addColumn<QString>("expected");

    // round
    QTest::newRow("half plain") << "2.5" << 0 << RoundingMode::RoundPlain << "3";
    QTest::newRow("half bankers") << "2.5" << 0 << RoundingMode::RoundBankers << "2";
    QTest::newRow("half down") << "2.5" << 0 << RoundingMode::RoundDown << "2";
    QTest::newRow("negative half plain") << "-2.5" << 0 << RoundingMode::RoundPlain << "-3";
    QTest::newRow("negative half bankers") << "-2.5" << 0 << RoundingMode::RoundBankers << "-2";
    QTest::newRow("negative half down") << "-2.5" << 0 << RoundingMode::RoundDown << "-3";
    QTest::newRow("odd half bankers") << "3.5" << 0 << RoundingMode::RoundBankers << "4";
    QTest::newRow("below half plain")
        << "2.4999999999999999999999999999999999999" << 0 << RoundingMode::RoundPlain << "2";
    QTest::newRow("two places plain") << "1.2345" << 2 << RoundingMode::RoundPlain << "1.23";
    QTest::newRow("two places tie plain") << "1.125" << 2 << RoundingMode::RoundPlain << "1.13";
    QTest::newRow("two places tie bankers") << "1.125" << 2 << RoundingMode::RoundBankers << "1.12";
    QTest::newRow("tiny negative down") << "-0.001" << 0 << RoundingMode::RoundDown << "-1";
    QTest::newRow("tiny positive down") << "0.001" << 0 << RoundingMode::RoundDown << "0";
    QTest::newRow("carry to a new digit") << "9.99" << 1 << RoundingMode::RoundPlain << "10";
    QTest::newRow("negative scale plain") << "1250" << -2 << RoundingMode::RoundPlain << "1300";
    QTest::newRow("negative scale bankers") << "1250" << -2 << RoundingMode::RoundBankers << "1200";
    QTest::newRow("negative scale bankers odd")
        << "1350" << -2 << RoundingMode::RoundBankers << "1400";
    QTest::newRow("scale above the digits leaves the value")
        << "1.5" << 200 << RoundingMode::RoundPlain << "1.5";
    QTest::newRow("smallest value to zero") << "1e-128" << 0 << RoundingMode::RoundPlain << "0";
    QTest::newRow("smallest value down negative")
        << "-1e-128" << 0 << RoundingMode::RoundDown << "-1";
    QTest::newRow("to tens of a 38-digit number")
        << "12345678901234567890123456789012345678" << -1 << RoundingMode::RoundPlain
        << "12345678901234567890123456789012345680";
    QTest::newRow("rounds up beyond 10^127")
        << "5e126" << -127 << RoundingMode::RoundPlain << "1e127";
    QTest::newRow("largest value rounded up overflows")
        << "9.9999999999999999999999999999999999999e164" << -165 << RoundingMode::RoundPlain
        << "NaN";
    QTest::newRow("NaN stays NaN") << "NaN" << 2 << RoundingMode::RoundPlain << "NaN";
    QTest::newRow("most negative scale")
        << "9e126" << std::numeric_limits<int>::min() << RoundingMode::RoundPlain << "0";
}

void TestDecimal::round()
{
    QFETCH(QString, value);
    QFETCH(int, scale);
    QFETCH(RoundingMode, mode);
    QFETCH(QString, expected);

    COMPARE_DECIMAL(DecimalRound(D(value), scale, mode), D(expected));
}

// Expected values are the exact powers rounded once to 38 digits.
void TestDecimal::power_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<quint64>("n");
    QTest::addColumn<RoundingMode>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two to the tenth")
        << "2" << Q_UINT64_C(10) << RoundingMode::RoundPlain << "1024";
    QTest::newRow("zero power") << "2" << Q_UINT64_C(0) << RoundingMode::RoundPlain << "1";
    QTest::newRow("zero to the zero") << "0" << Q_UINT64_C(0) << RoundingMode::RoundPlain << "1";
    QTest::newRow("zero to the fifth") << "0" << Q_UINT64_C(5) << RoundingMode::RoundPlain << "0";
    QTest::newRow("negative odd") << "-2" << Q_UINT64_C(3) << RoundingMode::RoundPlain << "-8";
    QTest::newRow("negative even") << "-2" << Q_UINT64_C(4) << RoundingMode::RoundPlain << "16";
    QTest::newRow("three to the 80th bankers")
        << "3" << Q_UINT64_C(80) << RoundingMode::RoundBankers
        << "147808829414345923316083210206383297600";
    QTest::newRow("three to the 80th down") << "3" << Q_UINT64_C(80) << RoundingMode::RoundDown
                                            << "147808829414345923316083210206383297600";
    QTest::newRow("one and a half to the 100th")
        << "1.5" << Q_UINT64_C(100) << RoundingMode::RoundPlain
        << "406561177535215237.39727970756704167101";
    QTest::newRow("seven to the 45th down") << "7" << Q_UINT64_C(45) << RoundingMode::RoundDown
                                            << "107006904423598033356356300384937784800";
    QTest::newRow("ten to the 164th")
        << "10" << Q_UINT64_C(164) << RoundingMode::RoundPlain << "1e164";
    QTest::newRow("ten to the 165th overflows")
        << "10" << Q_UINT64_C(165) << RoundingMode::RoundPlain << "NaN";
    QTest::newRow("tenth to the 128th")
        << "0.1" << Q_UINT64_C(128) << RoundingMode::RoundPlain << "1e-128";
    QTest::newRow("tenth to the 129th underflows")
        << "0.1" << Q_UINT64_C(129) << RoundingMode::RoundPlain << "0";
    QTest::newRow("negative tenth to the 129th down")
        << "-0.1" << Q_UINT64_C(129) << RoundingMode::RoundDown << "-1e-128";
    QTest::newRow("38-digit base squared")
        << "12345678901234567890123456789012345678" << Q_UINT64_C(2) << RoundingMode::RoundPlain
        << "15241578753238836750495351562566681943e37";
    QTest::newRow("38-digit base to the 9th bankers")
        << "1.2345678901234567890123456789012345678" << Q_UINT64_C(9) << RoundingMode::RoundBankers
        << "6.6624627657161584941860935810320935052";
    QTest::newRow("largest exponent overflows")
        << "2" << Q_UINT64_C(18446744073709551615) << RoundingMode::RoundPlain << "NaN";
    QTest::newRow("largest exponent underflows")
        << "0.5" << Q_UINT64_C(18446744073709551615) << RoundingMode::RoundPlain << "0";
    QTest::newRow("largest exponent underflows negative down")
        << "-0.5" << Q_UINT64_C(18446744073709551615) << RoundingMode::RoundDown << "-1e-128";
    QTest::newRow("minus one to the largest odd exponent")
        << "-1" << Q_UINT64_C(18446744073709551615) << RoundingMode::RoundPlain << "-1";
    QTest::newRow("one with trailing zero to the largest exponent")
        << "1.0" << Q_UINT64_C(18446744073709551615) << RoundingMode::RoundPlain << "1";
    QTest::newRow("just above one to 10^18")
        << "1.0000000000000000000000000000000000001" << Q_UINT64_C(1000000000000000000)
        << RoundingMode::RoundPlain << "1.0000000000000000001";
    QTest::newRow("just below one to 10^18")
        << "0.99999999999999999999999999999999999999" << Q_UINT64_C(1000000000000000000)
        << RoundingMode::RoundPlain << "0.99999999999999999999";
    QTest::newRow("NaN to the zero") << "NaN" << Q_UINT64_C(0) << RoundingMode::RoundPlain << "NaN";
}

void TestDecimal::power()
{
    QFETCH(QString, base);
    QFETCH(quint64, n);
    QFETCH(RoundingMode, mode);
    QFETCH(QString, expected);

    COMPARE_DECIMAL(DecimalPower(D(base), n, mode), D(expected));
}

void TestDecimal::doubleValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("tenth") << "0.1" << 0.1;
    QTest::newRow("negative") << "-2.5" << -2.5;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("30 digits") << "123456789012345678901234567890"
                               << 123456789012345678901234567890.0;
    QTest::newRow("tie goes to even") << "9007199254740993" << 9007199254740992.0;
    QTest::newRow("just above a tie")
        << "9007199254740993.0000000000000000001" << 9007199254740994.0;
    QTest::newRow("negative exponent beyond 22") << "1.5e-30" << 1.5e-30;
    QTest::newRow("power of ten beyond 22") << "1e23" << 1e23;
    QTest::newRow("smallest value") << "1e-128" << 1e-128;
    QTest::newRow("largest value") << "9.9999999999999999999999999999999999999e164" << 1e165;
    QTest::newRow("not a number") << "NaN" << std::numeric_limits<double>::quiet_NaN();
}

void TestDecimal::doubleValue()
{
    QFETCH(QString, value);
    QFETCH(double, expected);

    const double got = D(value).doubleValue();
    if (std::isnan(expected)) {
        QVERIFY(std::isnan(got));
        return;
    }
    QVERIFY2(bits(got) == bits(expected), qPrintable(QString::number(got, 'g', 17)));
}

void TestDecimal::floatValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("expected");

    QTest::newRow("tenth") << "0.1" << 0.1f;
    QTest::newRow("negative") << "-3.75" << -3.75f;
    QTest::newRow("too small is zero") << "1e-50" << 0.0f;
    QTest::newRow("negative too small is minus zero") << "-1e-50" << -0.0f;
    QTest::newRow("tie goes to even") << "16777217" << 16777216.0f;
    QTest::newRow("just above a tie") << "16777217.000000000001" << 16777218.0f;
    QTest::newRow("coefficient beyond 24 bits") << "16777216.9" << 16777216.0f;
    // Via the nearest double this would be a tie and round down to 1.
    QTest::newRow("no double rounding")
        << "1.0000000596046447762579867379884035472" << 1.00000011920928955078125f;
    QTest::newRow("beyond the float range") << "1e39" << std::numeric_limits<float>::infinity();
    QTest::newRow("not a number") << "NaN" << std::numeric_limits<float>::quiet_NaN();
}

void TestDecimal::floatValue()
{
    QFETCH(QString, value);
    QFETCH(float, expected);

    const float got = D(value).floatValue();
    if (std::isnan(expected)) {
        QVERIFY(std::isnan(got));
        return;
    }
    QVERIFY2(bits(got) == bits(expected), qPrintable(QString::number(got, 'g', 9)));
}

void TestDecimal::unsignedIntegerValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<quint64>("expected");

    const quint64 max = std::numeric_limits<quint64>::max();
    QTest::newRow("whole") << "42" << Q_UINT64_C(42);
    QTest::newRow("fraction truncated") << "12.9" << Q_UINT64_C(12);
    QTest::newRow("magnitude of a negative") << "-12.9" << Q_UINT64_C(12);
    QTest::newRow("below one") << "0.5" << Q_UINT64_C(0);
    QTest::newRow("positive exponent") << "123e2" << Q_UINT64_C(12300);
    QTest::newRow("largest") << "18446744073709551615" << max;
    QTest::newRow("saturates") << "18446744073709551616" << max;
    QTest::newRow("largest power of ten") << "1e19" << Q_UINT64_C(10000000000000000000);
    QTest::newRow("saturates with an exponent") << "1e20" << max;
    QTest::newRow("largest with fraction digits")
        << "18446744073709551615.999999999999999999" << max;
    QTest::newRow("smallest value") << "1e-128" << Q_UINT64_C(0);
    QTest::newRow("not a number") << "NaN" << Q_UINT64_C(0);
}

void TestDecimal::unsignedIntegerValue()
{
    QFETCH(QString, value);
    QFETCH(quint64, expected);
    QCOMPARE(D(value).unsignedIntegerValue(), expected);
}

void TestDecimal::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("four") << 4.0 << "4";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("pi") << 3.141592653589793 << "3.141592653589793";
    QTest::newRow("square root of two") << std::sqrt(2.0) << "1.4142135623730951";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("small") << 1e-5 << "0.00001";
    QTest::newRow("negative") << -2.5e-3 << "-0.0025";
    QTest::newRow("large, within the range") << 1e160 << "1" + QString(160, u'0');
    QTest::newRow("beyond the range") << 1e200 << "NaN";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << "NaN";
    QTest::newRow("below the range") << 1e-130 << "0";
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << "0";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "NaN";
    QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << "NaN";
}

void TestDecimal::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(DecimalFromDouble(value).stringValue(), expected);
}

void TestDecimal::raiseToPower_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("exponent");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("digits"); // significant digits that must agree; 0: exactly equal

    QTest::newRow("2^10") << "2"
                          << "10"
                          << "1024" << 0;
    QTest::newRow("2^-2") << "2"
                          << "-2"
                          << "0.25" << 0;
    QTest::newRow("5^0") << "5"
                         << "0"
                         << "1" << 0;
    QTest::newRow("0^0") << "0"
                         << "0"
                         << "1" << 0;
    QTest::newRow("0^-1 divides by zero") << "0"
                                          << "-1"
                                          << "NaN" << 0;
    QTest::newRow("10^200 overflows") << "10"
                                      << "200"
                                      << "NaN" << 0;
    QTest::newRow("-2^3") << "-2"
                          << "3"
                          << "-8" << 0;
    QTest::newRow("-2^-3") << "-2"
                           << "-3"
                           << "-0.125" << 0;
    QTest::newRow("integer exponent written with a point") << "3"
                                                           << "2.0"
                                                           << "9" << 0;
    QTest::newRow("4^0.5 exactly") << "4"
                                   << "0.5"
                                   << "2" << 0;
    QTest::newRow("9^0.5") << "9"
                           << "0.5"
                           << "3" << 0;
    QTest::newRow("100^0.5") << "100"
                             << "0.5"
                             << "10" << 0;
    QTest::newRow("16^0.25") << "16"
                             << "0.25"
                             << "2" << 0;
    QTest::newRow("2^0.5") << "2"
                           << "0.5"
                           << "1.41421356237309504880168872420969807856967" << 36;
    QTest::newRow("27^0.2") << "27"
                            << "0.2"
                            << "1.93318204493176275152487894326616814606" << 30;
    QTest::newRow("1024^0.1") << "1024"
                              << "0.1"
                              << "2" << 0;
    QTest::newRow("a large number's tenth root") << "1e150"
                                                 << "0.1"
                                                 << "1000000000000000" << 0;
    QTest::newRow("a small number's tenth root")
        << "2e-100"
        << "0.1"
        << "0.00000000010717734625362931642130063250233420229" << 37;
    QTest::newRow("4^-0.5") << "4"
                            << "-0.5"
                            << "0.5" << 0;
    QTest::newRow("16^-0.25") << "16"
                              << "-0.25"
                              << "0.5" << 0;
    QTest::newRow("0^0.5") << "0"
                           << "0.5"
                           << "0" << 0;
    QTest::newRow("0^-0.5 divides by zero") << "0"
                                            << "-0.5"
                                            << "NaN" << 0;
    QTest::newRow("-8^(1/3) as a cube root") << "-8"
                                             << "0.33333333333333333333333333333333333333"
                                             << "-2" << 30;
    QTest::newRow("10^0.3 in double precision") << "10"
                                                << "0.3"
                                                << "1.9952623149688795" << 0;
    QTest::newRow("-8^0.3") << "-8"
                            << "0.3"
                            << "NaN" << 0;
    QTest::newRow("NaN base") << "NaN"
                              << "2"
                              << "NaN" << 0;
    QTest::newRow("NaN exponent") << "2"
                                  << "NaN"
                                  << "NaN" << 0;
    // Integer exponents beyond 64 bits.
    QTest::newRow("2^1e30 overflows") << "2"
                                      << "1e30"
                                      << "NaN" << 0;
    QTest::newRow("0.5^1e30 underflows") << "0.5"
                                         << "1e30"
                                         << "0" << 0;
    QTest::newRow("0.5^-1e30 divides by zero") << "0.5"
                                               << "-1e30"
                                               << "NaN" << 0;
    QTest::newRow("1^1e100") << "1"
                             << "1e100"
                             << "1" << 0;
    QTest::newRow("-1^1e30, even") << "-1"
                                   << "1e30"
                                   << "1" << 0;
    QTest::newRow("-1^(2^64), even") << "-1"
                                     << "18446744073709551616"
                                     << "1" << 0;
    QTest::newRow("-1^(2^64 + 1), odd") << "-1"
                                        << "18446744073709551617"
                                        << "-1" << 0;
    QTest::newRow("-1^-(2^64 + 1), odd") << "-1"
                                         << "-18446744073709551617"
                                         << "-1" << 0;
    QTest::newRow("-1^(2^64 + 1) written with a fraction") << "-1"
                                                           << "18446744073709551617.000"
                                                           << "-1" << 0;
}

void TestDecimal::raiseToPower()
{
    QFETCH(QString, base);
    QFETCH(QString, exponent);
    QFETCH(QString, expected);
    QFETCH(int, digits);

    const Decimal result = DecimalRaiseToPower(D(base), D(exponent));
    if (digits == 0)
        COMPARE_DECIMAL(result, D(expected));
    else
        QVERIFY2(agrees(result, D(expected), digits), show(result).constData());
}

void TestDecimal::nthRoot_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("digits");

    QTest::newRow("square root of 4") << "4"
                                      << "2"
                                      << "2" << 0;
    QTest::newRow("square root of 2") << "2"
                                      << "2"
                                      << "1.4142135623730950488016887242096980786" << 37;
    QTest::newRow("cube root of 27") << "27"
                                     << "3"
                                     << "3" << 37;
    QTest::newRow("odd root of a negative") << "-8"
                                            << "3"
                                            << "-2" << 37;
    QTest::newRow("root of zero") << "0"
                                  << "2"
                                  << "0" << 0;
    QTest::newRow("even root of a negative") << "-4"
                                             << "2"
                                             << "NaN" << 0;
    QTest::newRow("root of NaN") << "NaN"
                                 << "2"
                                 << "NaN" << 0;
}

void TestDecimal::nthRoot()
{
    QFETCH(QString, x);
    QFETCH(QString, n);
    QFETCH(QString, expected);
    QFETCH(int, digits);

    const Decimal result = DecimalNthRoot(D(x), D(n));
    if (digits == 0)
        COMPARE_DECIMAL(result, D(expected));
    else
        QVERIFY2(agrees(result, D(expected), digits), show(result).constData());
}

void TestDecimal::nearlyEqual_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("expected");

    QTest::newRow("equal") << "2"
                           << "2" << true;
    QTest::newRow("differ in the 38th digit") << "2"
                                              << "2.0000000000000000000000000000000000001" << false;
    QTest::newRow("differ by less than the tolerance") << "1e-65"
                                                       << "0" << true;
    QTest::newRow("differ by less than the tolerance, negative") << "-1e-65"
                                                                 << "0" << true;
    QTest::newRow("differ by exactly the tolerance") << "1e-64"
                                                     << "0" << false;
    QTest::newRow("NaN counts as near") << "NaN"
                                        << "1" << true;
}

void TestDecimal::nearlyEqual()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, expected);
    QCOMPARE(DecimalNearlyEqual(D(a), D(b)), expected);
    QCOMPARE(DecimalNearlyEqual(D(b), D(a)), expected);
}

void TestDecimal::absolute_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("negative") << "-5.25"
                              << "5.25";
    QTest::newRow("positive") << "5.25"
                              << "5.25";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("smallest negative") << "-1e-128"
                                       << "1e-128";
    QTest::newRow("NaN") << "NaN"
                         << "NaN";
}

void TestDecimal::absolute()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const Decimal result = DecimalAbsolute(D(value));
    COMPARE_DECIMAL(result, D(expected));
    QVERIFY(!result.isNegative());
}

void TestDecimal::multiplyingByPowerOf10_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qlonglong>("power");
    QTest::addColumn<QString>("expected");

    QTest::newRow("up") << "1.5" << 3LL << "1500";
    QTest::newRow("down") << "-25" << -4LL << "-0.0025";
    QTest::newRow("to the smallest") << "1" << -128LL << "1e-128";
    QTest::newRow("below the smallest rounds") << "16" << -129LL << "2e-128";
    QTest::newRow("far below is zero") << "7" << -1000000000LL << "0";
    QTest::newRow("largest power of ten") << "1" << 164LL << "1e164";
    QTest::newRow("beyond the range") << "1" << 165LL << "NaN";
    QTest::newRow("zero stays zero") << "0" << 1000000LL << "0";
    QTest::newRow("not a number") << "NaN" << 2LL << "NaN";
}

void TestDecimal::multiplyingByPowerOf10()
{
    QFETCH(QString, value);
    QFETCH(qlonglong, power);
    QFETCH(QString, expected);
    COMPARE_DECIMAL(D(value).decimalNumberByMultiplyingByPowerOf10(power), D(expected));
}

// Exact expectations; the oracle test compares thousands of random arguments with Python.
void TestDecimal::functions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    const QString largest = QString(38, u'9') + u"e127"_qs;
    QTest::newRow("sqrt of a square") << "sqrt"
                                      << "0.0144"
                                      << "0.12";
    QTest::newRow("sqrt 2") << "sqrt"
                            << "2"
                            << "1.4142135623730950488016887242096980786";
    QTest::newRow("sqrt of the largest")
        << "sqrt" << largest << "3.1622776601683793319988935444327185337e82";
    QTest::newRow("sqrt of an odd power of ten") << "sqrt"
                                                 << "1e-127"
                                                 << "3.1622776601683793319988935444327185337e-64";
    QTest::newRow("sqrt 0") << "sqrt"
                            << "0"
                            << "0";
    QTest::newRow("sqrt of a negative") << "sqrt"
                                        << "-1e-100"
                                        << "NaN";
    QTest::newRow("ln 1") << "ln"
                          << "1"
                          << "0";
    QTest::newRow("ln of the smallest") << "ln"
                                        << "1e-128"
                                        << "-294.73089190323784755430290619959861857";
    QTest::newRow("ln of the largest")
        << "ln" << largest << "379.92654034401753786296859002292009425";
    QTest::newRow("ln just below 1")
        << "ln" << u"0."_qs + QString(38, u'9') << "-1.0000000000000000000000000000000000000e-38";
    QTest::newRow("ln 0") << "ln"
                          << "0"
                          << "NaN";
    QTest::newRow("ln of a negative") << "ln"
                                      << "-2"
                                      << "NaN";
    QTest::newRow("log of a power of ten") << "log10"
                                           << "1e127"
                                           << "127";
    QTest::newRow("log of a small power of ten") << "log10"
                                                 << "0.001"
                                                 << "-3";
    QTest::newRow("log 1") << "log10"
                           << "1"
                           << "0";
    QTest::newRow("log2 of a power of two") << "log2"
                                            << "85070591730234615865843651857942052864"
                                            << "126";
    QTest::newRow("log2 of an eighth") << "log2"
                                       << "0.125"
                                       << "-3";
    QTest::newRow("log2 of 0") << "log2"
                               << "0"
                               << "NaN";
    QTest::newRow("exp 0") << "exp"
                           << "0"
                           << "1";
    QTest::newRow("exp of a tiny argument") << "exp"
                                            << "-1e-100"
                                            << "1";
    QTest::newRow("exp near the top") << "exp"
                                      << "379.9"
                                      << "9.7380875568550156524602330358333621700e164";
    QTest::newRow("exp with fewer digits near the bottom") << "exp"
                                                           << "-250"
                                                           << "2.6691902155412763935e-109";
    QTest::newRow("exp beyond the range") << "exp"
                                          << "381"
                                          << "NaN";
    QTest::newRow("exp below the range") << "exp"
                                         << "-296"
                                         << "0";
    QTest::newRow("0!") << "factorial"
                        << "0"
                        << "1";
    QTest::newRow("5!") << "factorial"
                        << "5.0"
                        << "120";
    QTest::newRow("38!") << "factorial"
                         << "38"
                         << "523022617466601111760007224100074291200000000";
    QTest::newRow("39! has 39 significant digits") << "factorial"
                                                   << "39"
                                                   << "NaN";
    QTest::newRow("factorial of a fraction") << "factorial"
                                             << "2.5"
                                             << "NaN";
    QTest::newRow("factorial of a negative") << "factorial"
                                             << "-1"
                                             << "NaN";
    QTest::newRow("factorial of a huge number") << "factorial"
                                                << "1e30"
                                                << "NaN";
    for (const char* function : {"sqrt", "ln", "log10", "log2", "exp", "factorial"})
        QTest::newRow(qPrintable(QStringLiteral("%1 of NaN").arg(QLatin1String(function))))
            << function << "NaN"
            << "NaN";
}

void TestDecimal::functions()
{
    QFETCH(QString, function);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    const std::map<QString, Decimal (*)(const Decimal&)> functions{
        {u"sqrt"_qs, DecimalSquareRoot}, {u"ln"_qs, DecimalLn},
        {u"log10"_qs, DecimalLog10},     {u"log2"_qs, DecimalLog2},
        {u"exp"_qs, DecimalExp},         {u"factorial"_qs, DecimalFactorial}};
    COMPARE_DECIMAL(functions.at(function)(D(argument)), D(expected));
}

QTEST_APPLESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
