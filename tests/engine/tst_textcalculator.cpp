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

// The line's result after the setup lines, all in one stack and the given locale.
QString resultAfter(const QString& locale, const QStringList& setup, const QString& line)
{
    const TextCalculator calculator{QLocale(locale)};
    VariableStack stack;
    for (const QString& earlier : setup)
        calculator.calculateResultInText(earlier, stack);
    return resultOf(calculator, line, stack);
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
    void honestAnswers_data();
    void honestAnswers();
    void variableNames_data();
    void variableNames();
    void functions_data();
    void functions();
    void exponentNotation_data();
    void exponentNotation();
    void numbersAsLocalesWriteThem_data();
    void numbersAsLocalesWriteThem();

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
    QTest::newRow("sqrt 2 to 38 digits") << none << "sqrt 2"
                                         << "1.4142135623730950488016887242096980786";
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
    QTest::newRow("overflowing product")
        << "99999999999999999999999999999999999999 * 10 ^ 9962 * 10"
        << "";
    QTest::newRow("overflowing sum") << "99999999999999999999999999999999999999 * 10 ^ 9962 + "
                                        "99999999999999999999999999999999999999 * 10 ^ 9962"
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

// Each row: locale, lines evaluated first on the same stack, the line checked, its result.
static void addLineColumns()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
}

// A row without earlier lines.
static void localeRow(const char* name, const char* locale, const QString& line,
                      const QString& expected)
{
    QTest::newRow(name) << QString::fromLatin1(locale) << QStringList() << line << expected;
}

static void englishRow(const char* name, const QString& line, const QString& expected)
{
    localeRow(name, "en_US", line, expected);
}

static void checkLine()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, setup);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(resultAfter(locale, setup, line), expected);
}

// Lines that looked right and gave a wrong result, and what the user meant.
void TestTextCalculator::honestAnswers_data()
{
    addLineColumns();
    const QString en = u"en_US"_qs;
    const QStringList none;
    QTest::newRow("resistors in parallel") << en << QStringList{u"R1 = 4700"_qs, u"R2 = 10000"_qs}
                                           << u"1/(1/R1 + 1/R2)"_qs << u"3197.278911562668333"_qs;
    QTest::newRow("times sign") << en << none << u"3 × 4"_qs << u"12"_qs;
    QTest::newRow("division sign") << en << none << u"6 ÷ 2"_qs << u"3"_qs;
    QTest::newRow("minus sign") << en << none << u"3 − 2"_qs << u"1"_qs;
    QTest::newRow("French narrow no-break space")
        << u"fr_FR"_qs << none << u"1\u202F234,5 + 1"_qs << u"1235.5"_qs;
    QTest::newRow("French no-break space")
        << u"fr_FR"_qs << none << u"1\u00A0234,5 + 1"_qs << u"1235.5"_qs;
    QTest::newRow("exponent") << en << none << u"1e3 + 1"_qs << u"1001"_qs;
    QTest::newRow("capital exponent")
        << en << none << u"6.02E23 * 2"_qs << u"1204000000000000000000000"_qs;
    QTest::newRow("negative exponent") << en << none << u"2.5e-4"_qs << u"0.00025"_qs;
    QTest::newRow("ln") << en << none << u"ln 10"_qs
                        << u"2.3025850929940456840179914546843642076"_qs;
    QTest::newRow("log") << en << none << u"log 1000"_qs << u"3"_qs;
    QTest::newRow("exp") << en << none << u"exp 1"_qs
                         << u"2.7182818284590452353602874713526624978"_qs;
    QTest::newRow("abs") << en << none << u"abs(-3)"_qs << u"3"_qs;
    QTest::newRow("factorial") << en << none << u"5!"_qs << u"120"_qs;
}

void TestTextCalculator::honestAnswers()
{
    checkLine();
}

void TestTextCalculator::variableNames_data()
{
    addLineColumns();
    const QString en = u"en_US"_qs;
    const QStringList none;
    QTest::newRow("digit in the name")
        << en << QStringList{u"R1 = 4700"_qs} << u"r1"_qs << u"4700"_qs;
    QTest::newRow("underscore and digit")
        << en << QStringList{u"net_2 = 5"_qs} << u"NET_2 * 2"_qs << u"10"_qs;
    QTest::newRow("as a percentage")
        << en << QStringList{u"v1 = 10"_qs} << u"200 + v1%"_qs << u"220"_qs;
    QTest::newRow("factorial of a variable")
        << en << QStringList{u"n = 5"_qs} << u"n! + 1"_qs << u"121"_qs;
    QTest::newRow("assigned in an earlier statement")
        << en << none << u"x2 = 3; x2 * x2"_qs << u"3"_qs;
    QTest::newRow("earlier statement's value used")
        << en << QStringList{u"a = (x2 = 3) + x2"_qs} << u"a"_qs << u"6"_qs;
    // Texts that are no assigned name keep their meaning.
    QTest::newRow("unassigned name is a word and a number")
        << en << none << u"x1 + 1"_qs << u"2"_qs;
    QTest::newRow("other name assigned") << en << QStringList{u"x1 = 7"_qs} << u"x2"_qs << u"2"_qs;
    QTest::newRow("words before numbers") << en << none << u"Coffee 2"_qs << u"2"_qs;
    QTest::newRow("units after numbers") << en << none << u"5kg"_qs << u"5"_qs;
    QTest::newRow("unknown word") << en << none << u"foo"_qs << u""_qs;
    QTest::newRow("a number stays a number")
        << en << QStringList{u"2 = 5"_qs} << u"2 + 2"_qs << u"4"_qs;
    QTest::newRow("pi stays the constant")
        << en << QStringList{u"pi = 3"_qs} << u"pi"_qs << u"3.141592653589793"_qs;
    QTest::newRow("running total as a percentage")
        << en << QStringList{u"total = 50"_qs} << u"100 + total%"_qs << u"150"_qs;
}

void TestTextCalculator::variableNames()
{
    checkLine();
}

void TestTextCalculator::functions_data()
{
    addLineColumns();
    englishRow("ln in parentheses", u"ln(2)"_qs, u"0.69314718055994530941723212145817656808"_qs);
    englishRow("log of two", u"log 2"_qs, u"0.30102999566398119521373889472449302677"_qs);
    englishRow("log2", u"log2 8"_qs, u"3"_qs);
    englishRow("log2 in parentheses", u"LOG2(0.125)"_qs, u"-3"_qs);
    englishRow("log of 28 is no log2", u"log28"_qs, u"1.447158031342219221139694048041622247"_qs);
    englishRow("exp of zero", u"exp 0"_qs, u"1"_qs);
    englishRow("sqrt of a square", u"sqrt(0.0144)"_qs, u"0.12"_qs);
    englishRow("abs of a negative group", u"abs(2 - 5)"_qs, u"3"_qs);
    englishRow("round half away from zero", u"round 2.5"_qs, u"3"_qs);
    englishRow("round a negative tie", u"round(-2.5)"_qs, u"-3"_qs);
    englishRow("round to places", u"round(2.345; 2)"_qs, u"2.35"_qs);
    englishRow("round to hundreds", u"round(1250; -2)"_qs, u"1300"_qs);
    englishRow("round to a fraction of places", u"round(2.345; 1.5)"_qs, u""_qs);
    englishRow("floor of a negative", u"floor(-2.5)"_qs, u"-3"_qs);
    englishRow("ceil of a negative", u"ceil(-2.5)"_qs, u"-2"_qs);
    englishRow("ceil", u"ceil 2.1"_qs, u"3"_qs);
    englishRow("min", u"min(3; -1; 2)"_qs, u"-1"_qs);
    englishRow("max", u"max(3; -1; 2)"_qs, u"3"_qs);
    englishRow("avg keeps 38 digits", u"avg(1; 2; 2)"_qs,
               u"1.6666666666666666666666666666666666667"_qs);
    englishRow("one value", u"max 4"_qs, u"4"_qs);
    englishRow("asin in radians", u"asin 1"_qs, u"1.5707963267948966"_qs);
    englishRow("asin in degrees", u"asin 0.5°"_qs, u"30.000000000000004"_qs);
    englishRow("acos in degrees", u"acos(0.5)°"_qs, u"60.00000000000001"_qs);
    englishRow("atan in degrees", u"atan 1°"_qs, u"45"_qs);
    englishRow("factorial of zero", u"0!"_qs, u"1"_qs);
    englishRow("largest factorial", u"38!"_qs, u"523022617466601111760007224100074291200000000"_qs);
    englishRow("factorial binds to the number", u"sqrt 16!"_qs,
               u"4574143.6234556518350049610374091014592"_qs);
    englishRow("factorial of a function's result", u"sqrt(16)!"_qs, u"24"_qs);
    englishRow("factorial of a group", u"(2 + 3)!"_qs, u"120"_qs);
    // Outside a function's domain there is no result.
    englishRow("ln 0", u"ln 0"_qs, u""_qs);
    englishRow("ln of a negative", u"ln(-1)"_qs, u""_qs);
    englishRow("log 0", u"log 0"_qs, u""_qs);
    englishRow("sqrt -1", u"sqrt -1"_qs, u""_qs);
    englishRow("sqrt of a negative group", u"sqrt(-1)"_qs, u""_qs);
    englishRow("asin 2", u"asin 2"_qs, u""_qs);
    englishRow("acos below -1", u"acos(-1.5)"_qs, u""_qs);
    englishRow("exp beyond the range", u"exp 23100"_qs, u""_qs);
    englishRow("factorial beyond the range", u"3249!"_qs, u""_qs);
    englishRow("factorial of a fraction", u"2.5!"_qs, u""_qs);
    englishRow("factorial of a negative", u"(-1)!"_qs, u""_qs);
    englishRow("double factorial is no guess", u"5!!"_qs, u""_qs);
}

void TestTextCalculator::functions()
{
    checkLine();
}

void TestTextCalculator::exponentNotation_data()
{
    addLineColumns();
    englishRow("plus sign", u"2.5E+4"_qs, u"25000"_qs);
    englishRow("all digits exactly", u"1.2345678901234567890123456789e-30"_qs,
               u"0.0000000000000000000000000000012345678901234567890123456789"_qs);
    englishRow("exponent then operator", u"1e-5-1e-5"_qs, u"0"_qs);
    englishRow("exponent then unit", u"2e-3kg"_qs, u"0.002"_qs);
    englishRow("beyond the range", u"1e10000"_qs, u""_qs);
    englishRow("below the range", u"1e-10037"_qs, u"0"_qs);
    // Anything else with an e after a number keeps its meaning.
    englishRow("each", u"5 each"_qs, u"5"_qs);
    englishRow("eggs", u"3 eggs"_qs, u"3"_qs);
    englishRow("e alone", u"2e"_qs, u"2"_qs);
    englishRow("e then a word", u"2e-x"_qs, u""_qs);
    englishRow("spaced e", u"5 e-3"_qs, u"2"_qs);
    localeRow("German decimal comma", "de_DE", u"1,5e3"_qs, u"1500"_qs);
    QTest::newRow("assigned") << u"en_US"_qs << QStringList{u"x = 2e3"_qs} << u"x / 4"_qs
                              << u"500"_qs;
}

void TestTextCalculator::exponentNotation()
{
    checkLine();
}

// Numbers as people copy them from Kalo's column, ICU or LibreOffice, and the signs Kalo draws.
void TestTextCalculator::numbersAsLocalesWriteThem_data()
{
    addLineColumns();
    localeRow("thin space", "fr_FR", u"1\u2009234,5"_qs, u"1234.5"_qs);
    localeRow("no-break space in English", "en_US", u"1\u00A0234.5"_qs, u"1234.5"_qs);
    localeRow("no-break space before a unit", "en_US", u"5\u00A0kg"_qs, u"5"_qs);
    localeRow("Swiss apostrophe as ICU writes it", "de_CH", u"1’234.5 + 1"_qs, u"1235.5"_qs);
    localeRow("Swiss apostrophe as typed", "de_CH", u"1'234.5 * 2"_qs, u"2469"_qs);
    localeRow("apostrophe is a quote elsewhere", "de_DE", u"5 'note 3'"_qs, u"5"_qs);
    localeRow("Swedish minus sign", "sv_SE", u"−1\u00A0234,5"_qs, u"-1234.5"_qs);
    localeRow("Arabic digits and separators", "ar_EG", u"١٬٢٣٤٫٥ + ١"_qs, u"1235.5"_qs);
    localeRow("Arabic negative with its letter mark", "ar_EG", u"\u061C-١٢"_qs, u"-12"_qs);
    localeRow("Latin digits in Arabic", "ar_EG", u"1234.5"_qs, u"1234.5"_qs);
    localeRow("Persian digits and minus", "fa_IR", u"\u200E−۱۲٫۵"_qs, u"-12.5"_qs);
    localeRow("Devanagari digits", "hi_IN", u"१२,३४५.५"_qs, u"12345.5"_qs);
    localeRow("full-width digits", "ja_JP", u"１２ + 3"_qs, u"15"_qs);
    localeRow("sign after a times sign", "en_US", u"2 × −3"_qs, u"-6"_qs);
    localeRow("percentage after a minus sign", "en_US", u"200 − 10%"_qs, u"180"_qs);
    localeRow("trailing times sign", "en_US", u"2 ×"_qs, u""_qs);
    localeRow("signs in a comment", "en_US", u"'3 × 4' 5"_qs, u"5"_qs);
}

void TestTextCalculator::numbersAsLocalesWriteThem()
{
    checkLine();
}

QTEST_APPLESS_MAIN(TestTextCalculator)
#include "tst_textcalculator.moc"
