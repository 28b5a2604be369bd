// SPDX-License-Identifier: GPL-3.0-or-later
// Compares Decimal arithmetic and the correctly rounded functions with the results Python's
// decimal module gives at 38 digits, case by case, from the files of gen_decimal_oracle.py: the
// arithmetic generated at build time, the functions committed.

#include "Decimal.h"
#include "DecimalFunctions.h"

#include <QFile>
#include <QHash>
#include <QTest>

#include <charconv>

namespace
{

struct Mismatch {
    QByteArray line;
    QString got;
};

bool readMode(const QByteArray& text, RoundingMode& mode)
{
    if (text == "P")
        mode = RoundingMode::RoundPlain;
    else if (text == "B")
        mode = RoundingMode::RoundBankers;
    else if (text == "D")
        mode = RoundingMode::RoundDown;
    else
        return false;
    return true;
}

// The functions of one argument, by their name in the file.
Decimal (*unaryFunction(const QByteArray& op))(const Decimal&)
{
    if (op == "ln")
        return DecimalLn;
    if (op == "log10")
        return DecimalLog10;
    if (op == "log2")
        return DecimalLog2;
    if (op == "exp")
        return DecimalExp;
    if (op == "sqrt")
        return DecimalSquareRoot;
    static const QHash<QByteArray, Decimal (*)(const Decimal&)> more{
        {"sin", DecimalSin},           {"cos", DecimalCos},           {"tan", DecimalTan},
        {"asin", DecimalAsin},         {"acos", DecimalAcos},         {"atan", DecimalAtan},
        {"sind", DecimalSinDegrees},   {"cosd", DecimalCosDegrees},   {"tand", DecimalTanDegrees},
        {"asind", DecimalAsinDegrees}, {"acosd", DecimalAcosDegrees}, {"atand", DecimalAtanDegrees},
        {"sinh", DecimalSinh},         {"cosh", DecimalCosh},         {"tanh", DecimalTanh},
        {"asinh", DecimalAsinh},       {"acosh", DecimalAcosh},       {"atanh", DecimalAtanh},
        {"fact", DecimalFactorial}};
    return more.value(op, nullptr);
}

template<typename T> bool readInteger(const QByteArray& text, T& value)
{
    const auto result = std::from_chars(text.constData(), text.constData() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.constData() + text.size();
}

Decimal parse(const QByteArray& text)
{
    return Decimal::decimalNumberWithString(std::string_view(text.constData(), text.size()));
}

// Every finite result must be in canonical range, whatever its value.
bool wellFormed(const Decimal& d)
{
    if (d.isNaN())
        return true;
    const unsigned __int128 limit = [] {
        unsigned __int128 v = 1;
        for (int i = 0; i < Decimal::kMaxDigits; ++i)
            v *= 10;
        return v;
    }();
    return d.coefficient() < limit && d.exponent() >= Decimal::kMinExponent &&
           d.exponent() <= Decimal::kMaxExponent && !(d.isZero() && d.isNegative());
}

} // namespace

class TestDecimalOracle : public QObject
{
    Q_OBJECT

private slots:
    void matchesPythonDecimal();
};

void TestDecimalOracle::matchesPythonDecimal()
{
    int cases = 0;
    int functionCases = 0;
    int mismatches = 0;
    QList<Mismatch> firstMismatches;
    for (const char* name : {KALO_DECIMAL_ORACLE_FILE, KALO_DECIMAL_FUNCTIONS_ORACLE_FILE}) {
        QFile file(QString::fromLocal8Bit(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty())
                continue;
            const QList<QByteArray> f = line.split(' ');
            QVERIFY2(f.size() == 6, line.constData());
            const QByteArray& op = f[0];
            RoundingMode mode = RoundingMode::RoundPlain;
            QVERIFY2(readMode(f[1], mode), line.constData());
            const Decimal a = parse(f[2]);
            const Decimal expected = parse(f[5]);
            QVERIFY2(!a.isNaN() && (f[5] == "NaN" || !expected.isNaN()), line.constData());

            Decimal got;
            if (const auto function = unaryFunction(op)) {
                got = function(a);
                ++functionCases;
            } else if (op == "round") {
                int scale = 0;
                QVERIFY2(readInteger(f[4], scale), line.constData());
                got = DecimalRound(a, scale, mode);
            } else if (op == "rpow") {
                const Decimal b = parse(f[3]);
                QVERIFY2(!b.isNaN(), line.constData());
                got = DecimalRaiseToPower(a, b);
                ++functionCases;
            } else if (op == "pow") {
                std::uint64_t n = 0;
                QVERIFY2(readInteger(f[3], n), line.constData());
                got = DecimalPower(a, n, mode);
            } else {
                const Decimal b = parse(f[3]);
                QVERIFY2(!b.isNaN(), line.constData());
                if (op == "add") {
                    got = DecimalAdd(a, b, mode);
                } else if (op == "sub") {
                    got = DecimalSubtract(a, b, mode);
                } else if (op == "mul") {
                    got = DecimalMultiply(a, b, mode);
                } else if (op == "div") {
                    got = DecimalDivide(a, b, mode);
                } else if (op == "hmul" || op == "hdiv") {
                    int scale = 0;
                    QVERIFY2(readInteger(f[4], scale), line.constData());
                    const DecimalNumberHandler handler{mode, scale};
                    got = op == "hmul" ? a.decimalNumberByMultiplyingBy(b, handler)
                                       : a.decimalNumberByDividingBy(b, handler);
                } else {
                    QFAIL(line.constData());
                }
            }
            ++cases;
            if (!got.isEqual(expected) || !wellFormed(got)) {
                if (firstMismatches.size() < 25)
                    firstMismatches.append({line, got.stringValue()});
                ++mismatches;
            }
        }
    }
    // A missing or truncated data file must not pass as "no mismatches".
    QVERIFY2(cases > 10000 && functionCases > 5000,
             qPrintable(QStringLiteral("only %1 cases read").arg(cases)));
    for (const Mismatch& m : firstMismatches) {
        const QList<QByteArray> f = m.line.split(' ');
        qWarning("%s %s: a=%s b=%s scale=%s expected=%s got=%s", f[0].constData(), f[1].constData(),
                 f[2].constData(), f[3].constData(), f[4].constData(), f[5].constData(),
                 qPrintable(m.got));
    }
    QVERIFY2(mismatches == 0,
             qPrintable(QStringLiteral("%1 of %2 cases differ").arg(mismatches).arg(cases)));
}

QTEST_APPLESS_MAIN(TestDecimalOracle)
#include "tst_decimal_oracle.moc"
