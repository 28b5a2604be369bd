// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArithmeticEvaluator.h"
#include "ArithmeticOrder.h"
#include "ArithmeticSequence.h"
#include "Filter.h"
#include "TextCalculator.h"

#include <QRandomGenerator>
#include <QtTest>

namespace
{

// "a=5;b=NaN", sorted by name, for comparing whole variable stacks.
QString describe(const VariableStack& stack)
{
    QStringList entries;
    for (auto it = stack.cbegin(); it != stack.cend(); ++it)
        entries.append(it.key() + u'=' + it.value().stringValue());
    entries.sort();
    return entries.join(u';');
}

// Empty for no result.
QString resultOf(const TextCalculator& calculator, const QString& line, VariableStack& stack)
{
    const std::optional<Decimal> value = calculator.calculateResultInText(line, stack);
    return value ? value->stringValue() : QString();
}

OperandExpressionResult operand(const QString& text, std::string_view value,
                                const QString& postfix = QString())
{
    static QStringList keepAlive; // the parts are views
    keepAlive.append(text);
    keepAlive.append(postfix);
    return OperandExpressionResult::operandExpressionValue(
        OperandExpression::operandExpressionWithPrefix(QString(), keepAlive[keepAlive.size() - 2],
                                                       keepAlive.last()),
        Decimal::decimalNumberWithString(value));
}

} // namespace

class TestTextCalculator : public QObject
{
    Q_OBJECT
private slots:
    void operands_data();
    void operands();
    void arithmetic_data();
    void arithmetic();
    void lines_data();
    void lines();
    void laterOperandsAreNotEvaluatedAfterAFailure();
    void filters_data();
    void filters();
    void nextOperation_data();
    void nextOperation();
    void foldingOneStep();
    void onePassMatchesStepByStep();
    void nestingIsBounded();
    void hugeLinesFinish();
    void germanNumbers();

private:
    const TextCalculator m_calculator{QLocale(u"en_US"_qs)};
};

// Each row: lines evaluated first on the same stack, then the line whose result is checked.
void TestTextCalculator::operands_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("pi") << none << "pi"
                        << "3.141592653589793";
    QTest::newRow("PI") << none << "PI"
                        << "3.141592653589793";
    QTest::newRow("Pi") << none << "Pi"
                        << "3.141592653589793";
    QTest::newRow("sin degrees") << none << QString::fromUtf8("sin 30°") << "0.49999999999999994";
    QTest::newRow("sin 90 degrees") << none << QString::fromUtf8("sin 90°") << "1";
    QTest::newRow("sin radians") << none << "sin 30"
                                 << "-0.9880316240928618";
    QTest::newRow("cos degrees") << none << QString::fromUtf8("cos 60°") << "0.5000000000000001";
    QTest::newRow("tan degrees") << none << QString::fromUtf8("tan 45°") << "0.9999999999999999";
    QTest::newRow("cos radians") << none << "cos 60"
                                 << "-0.9524129804151563";
    QTest::newRow("tg radians") << none << "tg 45"
                                << "1.6197751905438615";
    QTest::newRow("sqrt") << none << "sqrt 16"
                          << "4";
    QTest::newRow("sqrt 2") << none << "sqrt 2"
                            << "1.4142135623730951";
    QTest::newRow("sqrt ignores later values") << none << "sqrt(16; 9)"
                                               << "4";
    QTest::newRow("sqrt of negative") << none << "sqrt(-4)"
                                      << "";
    QTest::newRow("sum") << none << "sum(1; 2; 3)"
                         << "6";
    QTest::newRow("SUM") << none << "SUM(1; 2)"
                         << "3";
    QTest::newRow("sum with unknown") << none << "sum(1; x)"
                                      << "";
    QTest::newRow("sum of one number") << none << "sum 5"
                                       << "5";
    QTest::newRow("variable") << QStringList{"a = 5"} << "a"
                              << "5";
    QTest::newRow("variable upper case") << QStringList{"a = 5"} << "A"
                                         << "5";
    QTest::newRow("unknown variable") << QStringList{"a = 5"} << "b"
                                      << "";
    QTest::newRow("unknown word before number") << none << "foo 7"
                                                << "7";
    QTest::newRow("currency sign") << none << "$ 5"
                                   << "5";
    QTest::newRow("constant before number") << none << "pi 5"
                                            << "5";
    QTest::newRow("constant beats variable") << QStringList{"pi = 3"} << "pi"
                                             << "3.141592653589793";
    QTest::newRow("variable named like a function") << QStringList{"sum = 4"} << "sum"
                                                    << "4";
    QTest::newRow("function still works") << QStringList{"sum = 4"} << "sum(1; 2)"
                                          << "3";
    QTest::newRow("percent alone") << none << "10%"
                                   << "10";
    QTest::newRow("valueless variable") << QStringList{"v = nothing"} << "v"
                                        << "";
}

void TestTextCalculator::operands()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    VariableStack stack;
    for (const QString& earlier : setup)
        m_calculator.calculateResultInText(earlier, stack);
    QCOMPARE(resultOf(m_calculator, line, stack), expected);
}

void TestTextCalculator::arithmetic_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("precedence") << "2 + 3 * 4"
                                << "14";
    QTest::newRow("power first") << "2 * 3 ^ 2"
                                 << "18";
    QTest::newRow("left to right minus") << "10 - 4 - 3"
                                         << "3";
    QTest::newRow("left to right divide") << "8 / 4 / 2"
                                          << "1";
    QTest::newRow("power left to right") << "2 ^ 3 ^ 2"
                                         << "64";
    QTest::newRow("one third") << "1 / 3"
                               << "0.333333333333333";
    QTest::newRow("two thirds") << "2 / 3"
                                << "0.666666666666667";
    QTest::newRow("third times three") << "1 / 3 * 3"
                                       << "0.999999999999999";
    QTest::newRow("quotient cut at 15 places") << "1 / 10000000000000000"
                                               << "0";
    QTest::newRow("smallest quotient") << "1 / 1000000000000000"
                                       << "0.000000000000001";
    QTest::newRow("divide by zero") << "1 / 0"
                                    << "";
    QTest::newRow("zero by zero") << "0 / 0"
                                  << "";
    QTest::newRow("divide by zero percent") << "5 / 0%"
                                            << "";
    QTest::newRow("divisor too small for a float")
        << "1 / 0.00000000000000000000000000000000000000000000000001"
        << "";
    QTest::newRow("add percent") << "100 + 10%"
                                 << "110";
    QTest::newRow("subtract percent") << "100 - 10%"
                                      << "90";
    QTest::newRow("multiply percent") << "200 * 10%"
                                      << "20";
    QTest::newRow("divide percent") << "50 / 10%"
                                    << "500";
    QTest::newRow("percent on the left ignored") << "10% + 100"
                                                 << "110";
    QTest::newRow("percent in product first") << "100 + 2 * 10%"
                                              << "100.2";
    QTest::newRow("left percent of product ignored") << "100 + 10% * 2"
                                                     << "120";
    QTest::newRow("power ignores percent") << "2 ^ 50%"
                                           << "1125899906842624";
    QTest::newRow("percent forms keep 38 digits") << "1 / 3%"
                                                  << "33.333333333333333333333333333333333333";
    QTest::newRow("exact decimal sum") << "0.1 + 0.2"
                                       << "0.3";
    QTest::newRow("long fractions kept") << "1.0000000000000000000000000000001 - 1"
                                         << "0.0000000000000000000000000000001";
    QTest::newRow("square root by power") << "4 ^ 0.5"
                                          << "2";
    QTest::newRow("negative power") << "2 ^ -2"
                                    << "0.25";
    QTest::newRow("overflowing product") << "99999999999999999999999999999999999999 * 10 ^ 127 * 10"
                                         << "";
    QTest::newRow("overflowing sum") << "99999999999999999999999999999999999999 * 10 ^ 127 + "
                                        "99999999999999999999999999999999999999 * 10 ^ 127"
                                     << "";
    QTest::newRow("parentheses") << "(1 + 2) * 3"
                                 << "9";
    QTest::newRow("nested parentheses") << "((1 + 2) * (3 - 1)) ^ 2"
                                        << "36";
    QTest::newRow("function of expression") << "sqrt(3^2 + 4^2)"
                                            << "5";
}

void TestTextCalculator::arithmetic()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    VariableStack stack;
    QCOMPARE(resultOf(m_calculator, line, stack), expected);
}

void TestTextCalculator::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("stackAfter");

    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("sum") << "2+3"
                         << "5"
                         << "";
    QTest::newRow("precedence") << "2 + 3 * 4"
                                << "14"
                                << "";
    QTest::newRow("assignment") << "a = 5"
                                << "5"
                                << "a=5";
    QTest::newRow("name lower-cased") << "A = 5"
                                      << "5"
                                      << "a=5";
    QTest::newRow("first statement shown") << "a = 5; a * 2"
                                           << "5"
                                           << "a=5";
    QTest::newRow("two statements") << "5; 6"
                                    << "5"
                                    << "";
    QTest::newRow("empty first statement") << "; 6"
                                           << ""
                                           << "";
    QTest::newRow("empty name") << "= 5"
                                << "5"
                                << "";
    QTest::newRow("nothing assigned") << "a ="
                                      << ""
                                      << "";
    QTest::newRow("chained assignment") << "a = b = 5"
                                        << ""
                                        << "a=NaN";
    QTest::newRow("double equals") << "a == 5"
                                   << ""
                                   << "a=NaN";
    QTest::newRow("assignment in parentheses") << "(a = 2) * 3"
                                               << "6"
                                               << "a=2";
    QTest::newRow("label") << "Rent: 1200"
                           << "1200"
                           << "";
    QTest::newRow("two labels") << "a: b: 3"
                                << "3"
                                << "";
    QTest::newRow("quoted comment") << "Price 'with tax' 5"
                                    << "5"
                                    << "";
    QTest::newRow("unclosed quote") << "5 'note"
                                    << "5"
                                    << "";
    QTest::newRow("unclosed parenthesis") << "(1 + 2"
                                          << ""
                                          << "";
    QTest::newRow("trailing operator") << "5 +"
                                       << ""
                                       << "";
    QTest::newRow("sum of statements") << "sum(1; 2; 3)"
                                       << "6"
                                       << "";
    QTest::newRow("later statement assigns") << "1; b = 2"
                                             << "1"
                                             << "b=2";
    QTest::newRow("own name sees old value") << "n = n + 1"
                                             << ""
                                             << "n=NaN";
}

void TestTextCalculator::lines()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QFETCH(QString, stackAfter);
    VariableStack stack;
    QCOMPARE(resultOf(m_calculator, line, stack), expected);
    QCOMPARE(describe(stack), stackAfter);
}

void TestTextCalculator::laterOperandsAreNotEvaluatedAfterAFailure()
{
    VariableStack stack;
    QCOMPARE(resultOf(m_calculator, u"x + (b = 2)"_qs, stack), QString());
    QVERIFY(!stack.contains(u"b"_qs));
    // An operand before the failure did assign.
    QCOMPARE(resultOf(m_calculator, u"(c = 1) + x + (d = 2)"_qs, stack), QString());
    QCOMPARE(describe(stack), u"c=1"_qs);
}

void TestTextCalculator::filters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("withoutQuotes");
    QTest::addColumn<QString>("afterColon");

    QTest::newRow("plain") << "1 + 2"
                           << "1 + 2"
                           << "1 + 2";
    QTest::newRow("quotes") << "a 'b' c"
                            << "a  c"
                            << "a  c";
    QTest::newRow("mixed quotes close each other") << "a 'b\" c"
                                                   << "a  c"
                                                   << "a  c";
    QTest::newRow("unclosed") << "5 \"rest"
                              << "5 "
                              << "5 ";
    QTest::newRow("typographic quotes are text")
        << QString::fromUtf8("“x” 1") << QString::fromUtf8("“x” 1") << QString::fromUtf8("“x” 1");
    QTest::newRow("last colon") << "a: b: 3"
                                << "a: b: 3"
                                << " 3";
    QTest::newRow("colon inside quotes is gone") << "'a:b' 3"
                                                 << " 3"
                                                 << " 3";
}

void TestTextCalculator::filters()
{
    QFETCH(QString, text);
    QFETCH(QString, withoutQuotes);
    QFETCH(QString, afterColon);
    const QString filtered = Filter::filterQuotes(text);
    QCOMPARE(filtered, withoutQuotes);
    QCOMPARE(Filter::filterColon(filtered).toString(), afterColon);
}

void TestTextCalculator::nextOperation_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<int>("index");

    QTest::newRow("product before sums") << "+*-/" << 1;
    QTest::newRow("leftmost of one level") << "+-" << 0;
    QTest::newRow("leftmost power") << "-+^^" << 2;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("unknown only") << "%x" << -1;
}

void TestTextCalculator::nextOperation()
{
    QFETCH(QString, operations);
    QFETCH(int, index);
    QList<QChar> list(operations.cbegin(), operations.cend());
    QCOMPARE(ArithmeticOrder().nextOperationToExecute(list), index);
}

void TestTextCalculator::foldingOneStep()
{
    ArithmeticSequence sequence;
    for (const char* name : {"w", "x", "y", "z"})
        sequence.addOperandExpressionValue(operand(QString::fromLatin1(name), "1"));
    for (QChar c : {u'+', u'*', u'-'})
        sequence.addOperation(c);
    const OperandExpressionResult c = operand(u"c"_qs, "7");
    sequence.evaluateOperationAtIndex(1, c);

    QCOMPARE(sequence.operandCount(), 3);
    QCOMPARE(sequence.operandAtIndex(0).operandExpression().expression().toString(), u"w"_qs);
    QVERIFY(sequence.operandAtIndex(1).isEqual(c));
    QCOMPARE(sequence.operandAtIndex(2).operandExpression().expression().toString(), u"z"_qs);
    QCOMPARE(sequence.operationsArray(), (QList<QChar>{u'+', u'-'}));
}

// The one-pass evaluation must apply the same grouping as taking the leftmost operator of the
// highest level, one step at a time.
void TestTextCalculator::onePassMatchesStepByStep()
{
    QRandomGenerator random(20261216);
    const QString operators = u"+-*/^"_qs;
    const char* values[] = {"2", "3", "0.5", "10", "-1.5", "0", "7"};
    for (int round = 0; round < 3000; ++round) {
        ArithmeticSequence sequence;
        const int count = 1 + random.bounded(7);
        for (int i = 0; i < count; ++i) {
            const bool percent = random.bounded(5) == 0;
            sequence.addOperandExpressionValue(
                operand(u"n"_qs, values[random.bounded(7)], percent ? u"%"_qs : QString()));
            if (i + 1 < count)
                sequence.addOperation(operators[random.bounded(5)]);
        }
        ArithmeticEvaluator evaluator;
        const Decimal onePass = sequence.evaluate(evaluator);

        ArithmeticSequence steps = sequence;
        Decimal stepwise;
        while (true) {
            if (steps.operandCount() < 2) {
                stepwise = steps.operandAtIndex(0).value();
                break;
            }
            const int i = ArithmeticOrder().nextOperationToExecute(steps.operationsArray());
            const auto combined = evaluator.calculateOperand(
                steps.operandAtIndex(i), steps.operandAtIndex(i + 1), steps.operationAtIndex(i));
            if (combined->value().isNaN())
                break; // stepwise stays not a number
            steps.evaluateOperationAtIndex(i, *combined);
        }
        QVERIFY2(onePass.isEqual(stepwise),
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(onePass.stringValue(), stepwise.stringValue())));
    }
}

void TestTextCalculator::nestingIsBounded()
{
    VariableStack stack;
    const int limit = TextCalculator::kMaxNestingDepth;
    const QString atLimit = QString(limit, u'(') + u"1+1"_qs + QString(limit, u')');
    QCOMPARE(resultOf(m_calculator, atLimit, stack), u"2"_qs);
    const QString beyond = u'(' + atLimit + u')';
    QCOMPARE(resultOf(m_calculator, beyond, stack), QString());

    QCOMPARE(resultOf(m_calculator, QString(100000, u'('), stack), QString());
    const QString balanced = QString(100000, u'(') + u'1' + QString(100000, u')');
    QCOMPARE(resultOf(m_calculator, balanced, stack), QString());
}

void TestTextCalculator::hugeLinesFinish()
{
    VariableStack stack;
    // A megabyte of operators: the evaluation must stay linear.
    QString sum;
    for (int i = 0; i < 262144; ++i)
        sum += u"1+";
    sum += u'1';
    QCOMPARE(resultOf(m_calculator, sum, stack), u"262145"_qs);

    QString mixed;
    for (int i = 0; i < 100000; ++i)
        mixed += u"2*3^1-5+";
    mixed += u'0';
    QCOMPARE(resultOf(m_calculator, mixed, stack), u"100000"_qs);

    // A megabyte of digits is no number of the Decimal range.
    QCOMPARE(resultOf(m_calculator, QString(1 << 20, u'9'), stack), QString());
    // Deep nesting in a long line, many times over.
    QString groups;
    for (int i = 0; i < 2000; ++i)
        groups += QString(40, u'(') + u'1' + QString(40, u')') + u'+';
    groups += u'1';
    QCOMPARE(resultOf(m_calculator, groups, stack), QString());
}

void TestTextCalculator::germanNumbers()
{
    const TextCalculator german(QLocale(u"de_DE"_qs));
    VariableStack stack;
    QCOMPARE(resultOf(german, u"1.000,5 + 0,5"_qs, stack), u"1001"_qs);
    QCOMPARE(resultOf(german, u"sum(1,5; 2,5)"_qs, stack), u"4"_qs);
}

QTEST_APPLESS_MAIN(TestTextCalculator)
#include "tst_textcalculator.moc"
