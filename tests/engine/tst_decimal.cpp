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
    void absolute_data();
    void absolute();
    void multiplyingByPowerOf10_data();
    void multiplyingByPowerOf10();
    void functions_data();
    void functions();
    void exactAngles_data();
    void exactAngles();
    void constants();
};

void TestDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString smallest = QStringLiteral("0.") + QString(10035, u'0') + u'1';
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
    QTest::newRow("largest value") << "9.9999999999999999999999999999999999999e9999"
                                   << QString(38, u'9') + QString(9962, u'0');
    QTest::newRow("overflow") << "1e10000"
                              << "NaN";
    QTest::newRow("rounds up into overflow") << "9.99999999999999999999999999999999999995e9999"
                                             << "NaN";
    QTest::newRow("exponent beyond 9962 padded") << "1e9970"
                                                 << "1" + QString(9970, u'0');
    QTest::newRow("smallest value") << "1e-10036" << smallest;
    QTest::newRow("below the smallest value") << "1e-10037"
                                              << "0";
    QTest::newRow("half the smallest value rounds away") << "5e-10037" << smallest;
    QTest::newRow("digits lost below the range")
        << "1.5e-10036" << QStringLiteral("0.") + QString(10035, u'0') + u'2';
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
    QTest::newRow("exponent beyond 9962 padded")
        << QByteArray("12") << 9965 << false << QByteArray("12000") << 9962;
    QTest::newRow("overflow") << QByteArray("1") << 10000 << false << QByteArray("NaN") << 0;
    QTest::newRow("underflow") << QByteArray("1") << -10100 << true << QByteArray("0") << 0;
    QTest::newRow("below the range rounds")
        << QByteArray("15") << -10037 << false << QByteArray("2") << -10036;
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
        << QByteArray("1") << 9962 << false << "1" + QString(9962, u'0');
    QTest::newRow("smallest exponent")
        << QByteArray("1") << -10036 << true << "-0." + QString(10035, u'0') + "1";
    QTest::newRow("38 digits at the smallest exponent")
        << QByteArray(38, '9') << -10036 << false << "0." + QString(9998, u'0') + QString(38, u'9');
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
        << "+" << RoundingMode::RoundPlain << "9.9999999999999999999999999999999999999e9999"
        << "1e9962"
        << "NaN";
    QTest::newRow("add overflows in mode down")
        << "+" << RoundingMode::RoundDown << "9.9999999999999999999999999999999999999e9999"
        << "1e9962"
        << "NaN";
    QTest::newRow("add rounds up to overflow")
        << "+" << RoundingMode::RoundPlain << "9.9999999999999999999999999999999999999e9999"
        << "5e9961"
        << "NaN";
    QTest::newRow("add below overflow in mode down")
        << "+" << RoundingMode::RoundDown << "9.9999999999999999999999999999999999999e9999"
        << "5e9961"
        << "99999999999999999999999999999999999999e9962";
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
    QTest::newRow("multiply underflows to zero") << "*" << RoundingMode::RoundPlain << "1e-5100"
                                                 << "1e-5100"
                                                 << "0";
    QTest::newRow("multiply underflows negative in mode down")
        << "*" << RoundingMode::RoundDown << "-1e-5100"
        << "1e-5100"
        << "-1e-10036";
    QTest::newRow("multiply loses digits below the range")
        << "*" << RoundingMode::RoundPlain << "1.234e-5018"
        << "1e-5018"
        << "1e-10036";
    QTest::newRow("multiply below the range half rounds up")
        << "*" << RoundingMode::RoundPlain << "1.5e-5018"
        << "1e-5018"
        << "2e-10036";
    QTest::newRow("multiply below the range half to even")
        << "*" << RoundingMode::RoundBankers << "2.5e-5018"
        << "1e-5018"
        << "2e-10036";
    QTest::newRow("multiply below the range in mode down")
        << "*" << RoundingMode::RoundDown << "-1.234e-5018"
        << "1e-5018"
        << "-2e-10036";
    QTest::newRow("multiply overflows") << "*" << RoundingMode::RoundPlain << "1e5000"
                                        << "1e5000"
                                        << "NaN";
    QTest::newRow("multiply pads the coefficient") << "*" << RoundingMode::RoundPlain << "1e9900"
                                                   << "1e70"
                                                   << "1e9970";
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
    QTest::newRow("divide below the range") << "/" << RoundingMode::RoundPlain << "1e-10028"
                                            << "3e7"
                                            << "3e-10036";
    // Quotients whose 38 digits end exactly at half (or at zero) of the smallest unit while the
    // remainder is not zero: the remainder must still count.
    QTest::newRow("divide below the range, just above half")
        << "/" << RoundingMode::RoundBankers << "5.0000000000000000000000000000000000006e-9999"
        << "1.0000000000000000000000000000000000001e38"
        << "1e-10036";
    QTest::newRow("divide below the range, just beyond a unit, down")
        << "/" << RoundingMode::RoundDown << "-1.0000000000000000000000000000000000002e-9999"
        << "1.0000000000000000000000000000000000001e37"
        << "-2e-10036";
    QTest::newRow("divide far below the range") << "/" << RoundingMode::RoundPlain << "1e-10000"
                                                << "3e70"
                                                << "0";
    QTest::newRow("divide overflows") << "/" << RoundingMode::RoundPlain << "1e9999"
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
    QVERIFY(D("1e5000").decimalNumberByMultiplyingBy(D("1e5000")).isNaN());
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
                              << "1e5000"
                              << "1e5000" << plain << fifteen << "NaN";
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
        << "9.9999999999999999999999999999999999999e9999" << -10000 << RoundingMode::RoundPlain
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
    QTest::newRow("ten to the 9999th")
        << "10" << Q_UINT64_C(9999) << RoundingMode::RoundPlain << "1e9999";
    QTest::newRow("ten to the 10000th overflows")
        << "10" << Q_UINT64_C(10000) << RoundingMode::RoundPlain << "NaN";
    QTest::newRow("two to the 1000th") << "2" << Q_UINT64_C(1000) << RoundingMode::RoundPlain
                                       << "1.0715086071862673209484250490600018106e301";
    QTest::newRow("tenth to the 10036th")
        << "0.1" << Q_UINT64_C(10036) << RoundingMode::RoundPlain << "1e-10036";
    QTest::newRow("tenth to the 10037th underflows")
        << "0.1" << Q_UINT64_C(10037) << RoundingMode::RoundPlain << "0";
    QTest::newRow("negative tenth to the 10037th down")
        << "-0.1" << Q_UINT64_C(10037) << RoundingMode::RoundDown << "-1e-10036";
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
        << "-0.5" << Q_UINT64_C(18446744073709551615) << RoundingMode::RoundDown << "-1e-10036";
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
    QTest::newRow("beyond the double range") << "1e400" << std::numeric_limits<double>::infinity();
    QTest::newRow("below the double range") << "1e-400" << 0.0;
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
    QTest::newRow("beyond the old range") << 1e200 << "1" + QString(200, u'0');
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << "17976931348623157" + QString(292, u'0');
    QTest::newRow("small") << 1e-130 << "0." + QString(129, u'0') + "1";
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << "0." + QString(323, u'0') + "5";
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

// Correctly rounded, so every expectation is exact; the oracle test adds random cases.
void TestDecimal::raiseToPower_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("exponent");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, const char* base, const char* exponent,
                        const char* expected) {
        QTest::newRow(name) << base << exponent << expected;
    };
    row("2^10", "2", "10", "1024");
    row("2^-2", "2", "-2", "0.25");
    row("5^0", "5", "0", "1");
    row("0^0", "0", "0", "1");
    row("0^-1 divides by zero", "0", "-1", "NaN");
    row("0^-0.5 divides by zero", "0", "-0.5", "NaN");
    row("0^0.5", "0", "0.5", "0");
    row("10^10000 overflows", "10", "10000", "NaN");
    row("2^1000", "2", "1000", "1.0715086071862673209484250490600018106e301");
    row("-2^3", "-2", "3", "-8");
    row("-2^-3", "-2", "-3", "-0.125");
    row("integer exponent written with a point", "3", "2.0", "9");
    // One rounding of the exact reciprocal power, where 1 / 2^150 rounded twice was one unit off.
    row("2^-150", "2", "-150", "7.0064923216240853546186479164495806564e-46");
    row("3^-100", "3", "-100", "1.9403252174826328375885060288046503812e-48");
    row("0.5^-1e30 overflows", "0.5", "-1e30", "NaN");
    // Exact wherever the exact power is a Decimal.
    row("4^0.5", "4", "0.5", "2");
    row("9^0.5", "9", "0.5", "3");
    row("100^0.5", "100", "0.5", "10");
    row("16^0.25", "16", "0.25", "2");
    row("1024^0.1", "1024", "0.1", "2");
    row("8^1.5", "8", "1.5", "22.627416997969520780827019587355169257");
    row("4^1.5", "4", "1.5", "8");
    row("4^-1.5", "4", "-1.5", "0.125");
    row("1e150^0.1", "1e150", "0.1", "1e15");
    row("1e9000^0.5", "1e9000", "0.5", "1e4500");
    row("0.0625^0.75", "0.0625", "0.75", "0.125");
    // An exact power with 39 digits, a tie between two Decimals: to even.
    row("25000000000050000000000025^1.5", "25000000000050000000000025", "1.5",
        "125000000000375000000000375000000000120");
    // Through the logarithm, correctly rounded.
    row("2^0.5", "2", "0.5", "1.4142135623730950488016887242096980786");
    row("3^0.5", "3", "0.5", "1.7320508075688772935274463415058723669");
    row("2^1.5", "2", "1.5", "2.8284271247461900976033774484193961571");
    row("1.5^2.5", "1.5", "2.5", "2.7556759606310753604719445840441278160");
    row("27^0.2", "27", "0.2", "1.9331820449317627515248789432661681461");
    row("2e-100^0.1", "2e-100", "0.1", "1.0717734625362931642130063250233420229e-10");
    row("10^0.3", "10", "0.3", "1.9952623149688796013524553967395355580");
    // 1/3 to 38 digits is not one third, yet its cube root of 8 rounds to 2.
    row("8^(1/3)", "8", "0.33333333333333333333333333333333333333", "2");
    row("1e9999^1.001 overflows", "1e9999", "1.001", "NaN");
    row("1e-9999^1.5 underflows", "1e-9999", "1.5", "0");
    row("-8^0.3", "-8", "0.3", "NaN");
    row("-8^(1/3)", "-8", "0.33333333333333333333333333333333333333", "NaN");
    row("1^0.5", "1", "0.5", "1");
    row("NaN base", "NaN", "2", "NaN");
    row("NaN exponent", "2", "NaN", "NaN");
    // Integer exponents beyond 64 bits.
    row("2^1e30 overflows", "2", "1e30", "NaN");
    row("0.5^1e30 underflows", "0.5", "1e30", "0");
    row("1^1e100", "1", "1e100", "1");
    row("-1^1e30, even", "-1", "1e30", "1");
    row("-1^(2^64), even", "-1", "18446744073709551616", "1");
    row("-1^(2^64 + 1), odd", "-1", "18446744073709551617", "-1");
    row("-1^-(2^64 + 1), odd", "-1", "-18446744073709551617", "-1");
    row("-1^(2^64 + 1) written with a fraction", "-1", "18446744073709551617.000", "-1");
}

void TestDecimal::raiseToPower()
{
    QFETCH(QString, base);
    QFETCH(QString, exponent);
    QFETCH(QString, expected);
    COMPARE_DECIMAL(DecimalRaiseToPower(D(base), D(exponent)), D(expected));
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
    QTest::newRow("to the smallest") << "1" << -10036LL << "1e-10036";
    QTest::newRow("below the smallest rounds") << "16" << -10037LL << "2e-10036";
    QTest::newRow("far below is zero") << "7" << -1000000000LL << "0";
    QTest::newRow("largest power of ten") << "1" << 9999LL << "1e9999";
    QTest::newRow("beyond the range") << "1" << 10000LL << "NaN";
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

namespace
{

const std::map<QString, Decimal (*)(const Decimal&)>& functionsByName()
{
    static const std::map<QString, Decimal (*)(const Decimal&)> functions{
        {u"sqrt"_qs, DecimalSquareRoot},   {u"ln"_qs, DecimalLn},
        {u"log10"_qs, DecimalLog10},       {u"log2"_qs, DecimalLog2},
        {u"exp"_qs, DecimalExp},           {u"factorial"_qs, DecimalFactorial},
        {u"sin"_qs, DecimalSin},           {u"cos"_qs, DecimalCos},
        {u"tan"_qs, DecimalTan},           {u"asin"_qs, DecimalAsin},
        {u"acos"_qs, DecimalAcos},         {u"atan"_qs, DecimalAtan},
        {u"sind"_qs, DecimalSinDegrees},   {u"cosd"_qs, DecimalCosDegrees},
        {u"tand"_qs, DecimalTanDegrees},   {u"asind"_qs, DecimalAsinDegrees},
        {u"acosd"_qs, DecimalAcosDegrees}, {u"atand"_qs, DecimalAtanDegrees},
        {u"sinh"_qs, DecimalSinh},         {u"cosh"_qs, DecimalCosh},
        {u"tanh"_qs, DecimalTanh},         {u"asinh"_qs, DecimalAsinh},
        {u"acosh"_qs, DecimalAcosh},       {u"atanh"_qs, DecimalAtanh}};
    return functions;
}

void addFunctionRow(const char* name, const char* function, const QString& argument,
                    const char* expected)
{
    QTest::newRow(name) << QString::fromLatin1(function) << argument
                        << QString::fromLatin1(expected);
}

QString text(const Decimal& d)
{
    return d.stringValue();
}

// Multiples of π computed as a line computes them: from the 38-digit π, each step rounded.
QString piTimes(int numerator, int denominator)
{
    const Decimal product = DecimalMultiply(DecimalPi(), Decimal::fromMantissa(numerator, 0, false),
                                            RoundingMode::RoundPlain);
    return text(DecimalDivide(product, Decimal::fromMantissa(denominator, 0, false),
                              RoundingMode::RoundPlain));
}

} // namespace

// Exact expectations at the edges of each function; the oracle test compares thousands of
// random arguments with Python.
void TestDecimal::functions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    const QString largest = QString(38, u'9') + u"e9962"_qs;
    const auto row = [](const char* name, const char* function, const char* argument,
                        const char* expected) {
        addFunctionRow(name, function, QString::fromLatin1(argument), expected);
    };
    row("sqrt of a square", "sqrt", "0.0144", "0.12");
    row("sqrt 2", "sqrt", "2", "1.4142135623730950488016887242096980786");
    addFunctionRow("sqrt of the largest", "sqrt", largest,
                   "9.9999999999999999999999999999999999999e4999");
    row("sqrt of an odd power of ten", "sqrt", "1e-10035",
        "3.1622776601683793319988935444327185337e-5018");
    row("sqrt 0", "sqrt", "0", "0");
    row("sqrt of a negative", "sqrt", "-1e-100", "NaN");
    row("ln 1", "ln", "1", "0");
    row("ln of the smallest", "ln", "1e-10036", "-23108.743993288242484804562239212279187");
    addFunctionRow("ln of the largest", "ln", largest, "23025.850929940456840179914546843642076");
    addFunctionRow("ln just below 1", "ln", u"0."_qs + QString(38, u'9'),
                   "-1.0000000000000000000000000000000000000e-38");
    row("ln 0", "ln", "0", "NaN");
    row("ln of a negative", "ln", "-2", "NaN");
    row("log of a power of ten", "log10", "1e9999", "9999");
    row("log of a small power of ten", "log10", "0.001", "-3");
    addFunctionRow("log of the largest rounds to 10000", "log10", largest, "10000");
    row("log 1", "log10", "1", "0");
    row("log2 of a power of two", "log2", "85070591730234615865843651857942052864", "126");
    row("log2 of an eighth", "log2", "0.125", "-3");
    row("log2 of 0", "log2", "0", "NaN");
    row("exp 0", "exp", "0", "1");
    row("exp of a tiny argument", "exp", "-1e-100", "1");
    row("exp 1000", "exp", "1000", "1.9700711140170469938888793522433231253e434");
    row("exp -300", "exp", "-300", "5.1482002224120137811548619210671309981e-131");
    row("exp near the top", "exp", "23025.85", "9.9907049180378385699514942370679385224e9999");
    row("exp with fewer digits near the bottom", "exp", "-23070", "6.703513556356124e-10020");
    row("exp beyond the range", "exp", "23026", "NaN");
    row("exp below the range", "exp", "-23110", "0");
    row("0!", "factorial", "0", "1");
    row("5!", "factorial", "5.0", "120");
    row("38!", "factorial", "38", "523022617466601111760007224100074291200000000");
    row("39! rounded to 38 digits", "factorial", "39",
        "2.0397882081197443358640281739902897357e46");
    row("100!", "factorial", "100", "9.3326215443944152681699238856266700491e157");
    row("3000!", "factorial", "3000", "4.1493596034378540855568670930866121710e9130");
    row("3248!, the largest in range", "factorial", "3248",
        "1.9736342530860425312047080034031433577e9997");
    row("3249! overflows", "factorial", "3249", "NaN");
    row("factorial of a fraction", "factorial", "2.5", "NaN");
    row("factorial of a negative", "factorial", "-1", "NaN");
    row("factorial of a huge number", "factorial", "1e30", "NaN");

    // Trigonometry and hyperbolic functions at ordinary arguments.
    row("sin 2", "sin", "2", "0.9092974268256816953960198659117448427");
    row("cos 2", "cos", "2", "-0.41614683654714238699756822950076218977");
    row("tan 2", "tan", "2", "-2.1850398632615189916433061023136825434");
    row("sin 1e22, reduced exactly", "sin", "1e22", "-0.85220084976718880177270589375302936826");
    row("sin of a tiny angle", "sin", "1e-15", "9.9999999999999999999999999999983333333e-16");
    row("cos of a tiny angle", "cos", "1e-30", "1");
    row("asin 0.5 in radians", "asin", "0.5", "0.52359877559829887307710723054658381403");
    row("acos 0.5 in radians", "acos", "0.5", "1.0471975511965977461542144610931676281");
    row("atan 1 in radians", "atan", "1", "0.78539816339744830961566084581987572105");
    row("asin 1 in radians", "asin", "1", "1.5707963267948966192313216916397514421");
    row("acos -1 in radians", "acos", "-1", "3.1415926535897932384626433832795028842");
    row("atan of a huge argument", "atan", "1e9000", "1.5707963267948966192313216916397514421");
    row("sin 1 degree", "sind", "1", "0.017452406437283512819418978516316192472");
    row("tan 89 degrees", "tand", "89", "57.28996163075942468727814753711257798");
    row("sin of a tiny angle in degrees", "sind", "1e-30",
        "1.7453292519943295769236907684886127134e-32");
    row("cos 1e30 degrees, reduced exactly", "cosd", "1e30",
        "0.173648177666930348851716626769314796");
    row("asin 0.1 in degrees", "asind", "0.1", "5.7391704772667863125149089039303925257");
    row("atan of a tiny argument in degrees", "atand", "1e-30",
        "5.7295779513082320876798154814105170332e-29");
    row("sinh 1", "sinh", "1", "1.1752011936438014568823818505956008152");
    row("cosh 1", "cosh", "1", "1.5430806348152437784779056207570616826");
    row("tanh 1", "tanh", "1", "0.76159415595576488811945828260479359041");
    row("tanh 20", "tanh", "20", "0.99999999999999999150329148941682204544");
    row("tanh 100 rounds to 1", "tanh", "-100", "-1");
    row("asinh 1", "asinh", "1", "0.88137358701954302523260932497979230903");
    row("acosh 2", "acosh", "2", "1.316957896924816708625046347307968444");
    row("atanh 0.5", "atanh", "0.5", "0.54930614433405484569762261846126285232");
    row("cosh near the top of the range", "cosh", "23000",
        "2.9651985503476851154837557810997602713e9988");
    row("asinh of a huge argument", "asinh", "1e50", "115.82240183026222951031680485567638695");
    row("acosh 1", "acosh", "1", "0");

    // Domains.
    row("asin above 1", "asin", "1.0000000000000000000000000000000000001", "NaN");
    row("acos below -1", "acos", "-2", "NaN");
    row("asin in degrees above 1", "asind", "1.5", "NaN");
    row("acosh below 1", "acosh", "0.99999999999999999999999999999999999999", "NaN");
    row("atanh at 1", "atanh", "1", "NaN");
    row("atanh beyond -1", "atanh", "-3", "NaN");
    row("sinh beyond the range", "sinh", "23100", "NaN");
    row("cosh beyond the range", "cosh", "-23100", "NaN");
    for (const char* function :
         {"sqrt",  "ln",    "log10", "log2", "exp",  "factorial", "sin",   "cos",
          "tan",   "asin",  "acos",  "atan", "sind", "cosd",      "tand",  "asind",
          "acosd", "atand", "sinh",  "cosh", "tanh", "asinh",     "acosh", "atanh"})
        QTest::newRow(qPrintable(QStringLiteral("%1 of NaN").arg(QLatin1String(function))))
            << function << "NaN"
            << "NaN";
}

void TestDecimal::functions()
{
    QFETCH(QString, function);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    COMPARE_DECIMAL(functionsByName().at(function)(D(argument)), D(expected));
}

// The angles whose functions have exact values, in degrees and as the multiples of π a line
// computes; and the arguments near them that must keep their true values.
void TestDecimal::exactAngles_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    const QString halfSqrt2 = text(DecimalSquareRoot(D(u"0.5"_qs)));
    const QString halfSqrt3 = text(DecimalSquareRoot(D(u"0.75"_qs)));
    const QString sqrt3 = text(DecimalSquareRoot(D(u"3"_qs)));
    const char* thirdSqrt3 = "0.57735026918962576450914878050195745565";
    const auto row = [](const char* name, const char* function, const QString& argument,
                        const QString& expected) {
        QTest::newRow(name) << QString::fromLatin1(function) << argument << expected;
    };
    row("sin 30°", "sind", "30", "0.5");
    row("cos 60°", "cosd", "60", "0.5");
    row("cos 90°", "cosd", "90", "0");
    row("tan 45°", "tand", "45", "1");
    row("sin 45°", "sind", "45", halfSqrt2);
    row("cos 30°", "cosd", "30", halfSqrt3);
    row("tan 30°", "tand", "30", thirdSqrt3);
    row("tan 60°", "tand", "60", sqrt3);
    row("tan 90° is undefined", "tand", "90", "NaN");
    row("tan 270° is undefined", "tand", "270", "NaN");
    row("tan -90° is undefined", "tand", "-90", "NaN");
    row("sin 180°", "sind", "180", "0");
    row("cos 180°", "cosd", "180", "-1");
    row("sin 210°", "sind", "210", "-0.5");
    row("cos 135°", "cosd", "135", "-" + halfSqrt2);
    row("tan 135°", "tand", "135", "-1");
    row("tan 150°", "tand", "150", "-" + QString::fromLatin1(thirdSqrt3));
    row("sin -30°", "sind", "-30", "-0.5");
    row("cos -60°", "cosd", "-60", "0.5");
    row("sin 390°", "sind", "390", "0.5");
    row("sin 1e30 + 30° is sin 310°", "sind", "1000000000000000000000000000030",
        "-0.76604444311897803520239265055541667394");
    row("sin 1e30°", "sind", "1e30", "-0.98480775301220805936674302458952301367");
    row("cos 720.0°", "cosd", "720.0", "1");
    row("sin 15° is not exact", "sind", "15", "0.25881904510252076234889883762404832835");
    row("sin 30.000000001° is not 0.5", "sind", "30.000000001",
        "0.50000000001511499470187566106666987428");
    // Radians: the Decimals nearest the multiples of π/6 and π/4.
    row("sin(pi)", "sin", piTimes(1, 1), "0");
    row("cos(pi / 2)", "cos", piTimes(1, 2), "0");
    row("tan(pi / 2) is undefined", "tan", piTimes(1, 2), "NaN");
    row("sin(pi / 6)", "sin", piTimes(1, 6), "0.5");
    row("cos(pi / 3)", "cos", piTimes(1, 3), "0.5");
    row("tan(pi / 4)", "tan", piTimes(1, 4), "1");
    row("sin(pi / 4)", "sin", piTimes(1, 4), halfSqrt2);
    row("cos(-pi)", "cos", "-" + piTimes(1, 1), "-1");
    row("sin(5 pi / 6)", "sin", piTimes(5, 6), "0.5");
    row("tan(3 pi / 2) is undefined", "tan", piTimes(3, 2), "NaN");
    row("sin(2 pi)", "sin", piTimes(2, 1), "0");
    row("cos(1000 pi)", "cos", piTimes(1000, 1), "1");
    row("tan(-pi / 3)", "tan", "-" + piTimes(1, 3), "-" + sqrt3);
    // Honest arguments near those multiples keep their true values.
    row("sin 3.14159", "sin", "3.14159", "2.6535897932353484174726298024211452225e-6");
    row("cos 1.5708", "cos", "1.5708", "-3.6732051033725085976773671369635609391e-6");
    row("sin 0.5236", "sin", "0.5236", "0.50000106036260282265059309919643108686");
    row("tan 1.5707963", "tan", "1.5707963", "37320539.586716541320040642465408494112");
    row("sin of π plus 5 units of the 38th digit", "sin", "3.1415926535897932384626433832795028847",
        "-5.0283060062489417902505540769218359371e-37");
    row("sin(pi / 12) is not exact", "sin", piTimes(1, 12),
        "0.25881904510252076234889883762404832835");
    // Inverse functions in degrees.
    row("asin 0.5 = 30°", "asind", "0.5", "30");
    row("acos 0.5 = 60°", "acosd", "0.5", "60");
    row("atan 1 = 45°", "atand", "1", "45");
    row("asin 1 = 90°", "asind", "1", "90");
    row("asin -1 = -90°", "asind", "-1", "-90");
    row("acos -1 = 180°", "acosd", "-1", "180");
    row("acos 0 = 90°", "acosd", "0", "90");
    row("acos 1 = 0°", "acosd", "1", "0");
    row("acos -0.5 = 120°", "acosd", "-0.5", "120");
    row("atan -1 = -45°", "atand", "-1", "-45");
    row("asin of sin 45°", "asind", halfSqrt2, "45");
    row("asin of sin 60°", "asind", halfSqrt3, "60");
    row("acos of cos 30°", "acosd", halfSqrt3, "30");
    row("acos of -cos 45°", "acosd", "-" + halfSqrt2, "135");
    row("atan of tan 30°", "atand", thirdSqrt3, "30");
    row("atan of tan 60°", "atand", sqrt3, "60");
    row("atan of -tan 60°", "atand", "-" + sqrt3, "-60");
    row("asin 0.7071 is not 45°", "asind", "0.7071", "44.999450533474435851614541503510961496");
}

void TestDecimal::exactAngles()
{
    QFETCH(QString, function);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    COMPARE_DECIMAL(functionsByName().at(function)(D(argument)), D(expected));
}

void TestDecimal::constants()
{
    COMPARE_DECIMAL(DecimalPi(), D(u"3.1415926535897932384626433832795028842"_qs));
    COMPARE_DECIMAL(DecimalE(), D(u"2.7182818284590452353602874713526624978"_qs));
}

QTEST_APPLESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
