// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineChecks.h"
#include "ResultText.h"
#include "TextCalculator.h"

#include <QtTest>

namespace
{

// "a=5;b=", sorted by name, for comparing whole variable stacks; a name without a value shows
// nothing after its "=".
QString describe(const VariableStack& stack)
{
    QStringList entries;
    for (auto it = stack.cbegin(); it != stack.cend(); ++it)
        entries.append(it.key() + u'=' + ResultText::rawForm(it.value()));
    entries.sort();
    return entries.join(u';');
}

// Every digit of the line's value with its kind ("10%"); empty for no result.
QString resultOf(const TextCalculator& calculator, const QString& line, VariableStack& stack)
{
    return ResultText::rawForm(calculator.calculateResultInText(line, stack));
}

} // namespace

using namespace LineChecks;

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
    void honestAnswers_data();
    void honestAnswers();
    void grammar_data();
    void grammar();
    void variableNames_data();
    void variableNames();
    void functions_data();
    void functions();
    void exponentNotation_data();
    void exponentNotation();
    void numbersAsLocalesWriteThem_data();
    void numbersAsLocalesWriteThem();
    void reasons_data();
    void reasons();
    void laterOperandsAreNotEvaluatedAfterAFailure();
    void nestingIsBounded();
    void hugeLinesFinish();

private:
    const TextCalculator m_calculator{QLocale(u"en_US"_qs)};
};

// What an operand is: a number, the constant, a variable, a function of its values.
void TestTextCalculator::operands_data()
{
    addLineColumns();
    const QString pi = u"3.1415926535897932384626433832795028842"_qs;
    row("pi", u"pi"_qs, pi);
    row("PI", u"PI"_qs, pi);
    row("Pi", u"Pi"_qs, pi);
    row("pi as a letter", u"π"_qs, pi);
    row("sqrt", u"sqrt 16"_qs, u"4"_qs);
    row("sqrt 2 to 38 digits", u"sqrt 2"_qs, u"1.4142135623730950488016887242096980786"_qs);
    row("sqrt ignores later values", u"sqrt(16; 9)"_qs, u"4"_qs);
    row("sqrt of negative", u"sqrt(-4)"_qs, QString());
    row("sum", u"sum(1; 2; 3)"_qs, u"6"_qs);
    row("SUM", u"SUM(1; 2)"_qs, u"3"_qs);
    row("sum with unknown", u"sum(1; x)"_qs, QString());
    row("sum of one number", u"sum 5"_qs, u"5"_qs);
    row("variable", u"a"_qs, u"5"_qs, {u"a = 5"_qs});
    row("variable upper case", u"A"_qs, u"5"_qs, {u"a = 5"_qs});
    row("unknown variable", u"b"_qs, QString(), {u"a = 5"_qs});
    row("unknown word before number", u"foo 7"_qs, u"7"_qs);
    row("currency sign", u"$ 5"_qs, u"5"_qs);
    row("constant before number", u"pi 5"_qs, u"5"_qs);
    row("constant beats variable", u"pi"_qs, pi, {u"pi = 3"_qs});
    row("variable named like a function", u"sum"_qs, u"4"_qs, {u"sum = 4"_qs});
    row("function still works", u"sum(1; 2)"_qs, u"3"_qs, {u"sum = 4"_qs});
    // A lone percentage is one, and shows as one.
    row("percent alone", u"10%"_qs, u"10%"_qs);
    row("valueless variable", u"v"_qs, QString(), {u"v = nothing"_qs});
}

void TestTextCalculator::operands()
{
    checkLine();
}

void TestTextCalculator::arithmetic_data()
{
    addLineColumns();
    row("precedence", u"2 + 3 * 4"_qs, u"14"_qs);
    row("power first", u"2 * 3 ^ 2"_qs, u"18"_qs);
    row("left to right minus", u"10 - 4 - 3"_qs, u"3"_qs);
    row("left to right divide", u"8 / 4 / 2"_qs, u"1"_qs);
    row("power left to right", u"2 ^ 3 ^ 2"_qs, u"64"_qs);
    // Products and quotients are rounded to 38 significant digits, no longer cut at 15
    // fraction digits.
    row("one third", u"1 / 3"_qs, u"0.33333333333333333333333333333333333333"_qs);
    row("two thirds", u"2 / 3"_qs, u"0.66666666666666666666666666666666666667"_qs);
    row("third times three", u"1 / 3 * 3"_qs, u"0.99999999999999999999999999999999999999"_qs);
    row("tiny quotient", u"1 / 10000000000000000"_qs, u"0.0000000000000001"_qs);
    row("smallest quotient", u"1 / 1000000000000000"_qs, u"0.000000000000001"_qs);
    row("divide by zero", u"1 / 0"_qs, QString());
    row("zero by zero", u"0 / 0"_qs, QString());
    row("divide by zero percent", u"5 / 0%"_qs, QString());
    row("tiny divisor is no zero", u"1 / 0.00000000000000000000000000000000000000000000000001"_qs,
        u"100000000000000000000000000000000000000000000000000"_qs);
    row("add percent", u"100 + 10%"_qs, u"110"_qs);
    row("subtract percent", u"100 - 10%"_qs, u"90"_qs);
    row("multiply percent", u"200 * 10%"_qs, u"20"_qs);
    row("divide percent", u"50 / 10%"_qs, u"500"_qs);
    row("percent first in a sum", u"10% + 100"_qs, u"110"_qs);
    row("percent in product first", u"100 + 2 * 10%"_qs, u"100.2"_qs);
    // A percentage first is its share of the other operand: 10% * 2 is 0.2.
    row("percent first in a product", u"100 + 10% * 2"_qs, u"100.2"_qs);
    row("power ignores percent", u"2 ^ 50%"_qs, u"1125899906842624"_qs);
    row("percent forms keep 38 digits", u"1 / 3%"_qs,
        u"33.333333333333333333333333333333333333"_qs);
    row("exact decimal sum", u"0.1 + 0.2"_qs, u"0.3"_qs);
    row("long fractions kept", u"1.0000000000000000000000000000001 - 1"_qs,
        u"0.0000000000000000000000000000001"_qs);
    row("square root by power", u"4 ^ 0.5"_qs, u"2"_qs);
    row("negative power", u"2 ^ -2"_qs, u"0.25"_qs);
    row("overflowing product", u"9e9999 * 10"_qs, QString());
    row("overflowing sum", u"9e9999 + 9e9999"_qs, QString());
    row("parentheses", u"(1 + 2) * 3"_qs, u"9"_qs);
    row("nested parentheses", u"((1 + 2) * (3 - 1)) ^ 2"_qs, u"36"_qs);
    row("function of expression", u"sqrt(3^2 + 4^2)"_qs, u"5"_qs);
}

void TestTextCalculator::arithmetic()
{
    checkLine();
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
                                        << "a=";
    QTest::newRow("double equals") << "a == 5"
                                   << ""
                                   << "a=";
    QTest::newRow("assignment in parentheses") << "(a = 2) * 3"
                                               << "6"
                                               << "a=2";
    QTest::newRow("name of several words") << "Monthly rent = 1200"
                                           << "1200"
                                           << "monthly rent=1200";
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
    QTest::newRow("later statement assigns") << "1; b = 2"
                                             << "1"
                                             << "b=2";
    QTest::newRow("own name sees old value") << "n = n + 1"
                                             << ""
                                             << "n=";
    QTest::newRow("what is asked") << "5 + 3 ="
                                   << "8"
                                   << "";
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

// Lines that looked right and gave a wrong result, or none where every peer answers, and what
// the user meant.
void TestTextCalculator::honestAnswers_data()
{
    addLineColumns();
    row("degree inside parentheses", u"sin(30°)"_qs, u"0.5"_qs);
    row("cosine in parentheses", u"cos(60°)"_qs, u"0.5"_qs);
    row("scaled sine", u"10 * sin(30°)"_qs, u"5"_qs);
    row("percentage first", u"10% * 200"_qs, u"20"_qs);
    row("percent of", u"20% of 50"_qs, u"10"_qs);
    row("tip", u"18% of 64.80"_qs, u"11.664"_qs);
    row("percent off", u"20% off 50"_qs, u"40"_qs);
    row("percent on", u"20% on 50"_qs, u"60"_qs);
    row("as a percentage of", u"50 as % of 200"_qs, u"25%"_qs);
    row("sign before a group", u"-(3)"_qs, u"-3"_qs);
    row("sign before a variable", u"-x"_qs, u"-3"_qs, {u"x = 3"_qs});
    row("sign before a function", u"-sqrt(4)"_qs, u"-2"_qs);
    row("sign before the constant", u"-pi"_qs, u"-3.1415926535897932384626433832795028842"_qs);
    row("sign before a factorial", u"-3!"_qs, u"-6"_qs);
    row("plus sign", u"+5"_qs, u"5"_qs);
    row("sign below the power", u"-5^2"_qs, u"-25"_qs);
    row("spaced sign below the power", u"-2 ^ 2"_qs, u"-4"_qs);
    row("sign below the power in a sum", u"-3 ^ 2 + 10"_qs, u"1"_qs);
    row("average", u"average(1; 2; 3)"_qs, u"2"_qs);
    row("mean", u"mean(1; 2; 6)"_qs, u"3"_qs);
    row("e", u"e"_qs, u"2.7182818284590452353602874713526624978"_qs);
    row("loan payment", u"P * r / (1 - (1 + r) ^ -n)"_qs,
        u"1498.8763128818809864786531092111897876"_qs,
        {u"P = 250000"_qs, u"r = 0.06 / 12"_qs, u"n = 360"_qs});
    row("product of groups", u"(2 + 3)(4 + 1)"_qs, u"25"_qs);
    row("number before a group", u"2(3 + 4)"_qs, u"14"_qs);
    row("number before the constant", u"2 pi"_qs, u"6.2831853071795864769252867665590057684"_qs);
    row("power of two stars", u"5 ** 2"_qs, u"25"_qs);
    row("middle dot", u"2 · 3"_qs, u"6"_qs);
    row("x between numbers", u"3 x 4"_qs, u"12"_qs);
    row("x glued between numbers", u"3x4"_qs, u"12"_qs);
    row("two numbers", u"5 10"_qs, QString());
    row("numbers among words", u"Room 12 3 chairs"_qs, QString());
    row("operator first", u"* 5"_qs, QString());
    row("commas between arguments", u"sum(1, 2, 3)"_qs, u"6"_qs);
    row("commas without spaces", u"avg(1,2,3)"_qs, u"2"_qs);
    row("grouping still groups", u"sum(1,000, 2)"_qs, u"1002"_qs);
    row("tiny product", u"1e-10 * 1e-10"_qs, u"0.00000000000000000001"_qs);
    row("photon energy", u"6.626e-34 * 3e8 / 500e-9"_qs, u"0.00000000000000000039756"_qs);
    row("resistors in parallel", u"1 / (1 / R1 + 1 / R2)"_qs,
        u"1498.5507246376811594202898550724637681"_qs, {u"R1 = 4700"_qs, u"R2 = 2200"_qs});
    row("hex", u"0xFF"_qs, u"255"_qs);
    row("binary and octal", u"0b1010 + 0o17"_qs, u"25"_qs);
    row("number before a variable", u"3x"_qs, u"6"_qs, {u"x = 2"_qs});
    row("mod", u"7 mod 3"_qs, u"1"_qs);
    row("mod of a negative", u"-7 mod 3"_qs, u"2"_qs);
    row("French keypad dot", u"1.5 + 1"_qs, u"2.5"_qs, {}, "fr_FR");
    row("Western grouping in India", u"1,000,000 + 1"_qs, u"1000001"_qs, {}, "en_IN");
    row("Indian grouping", u"10,00,000 + 1"_qs, u"1000001"_qs, {}, "en_IN");
    row("times sign", u"3 × 4"_qs, u"12"_qs);
    row("division sign", u"6 ÷ 2"_qs, u"3"_qs);
    row("minus sign", u"3 − 2"_qs, u"1"_qs);
    row("French narrow no-break space", u"1\u202F234,5 + 1"_qs, u"1235.5"_qs, {}, "fr_FR");
    row("exponent", u"1e3 + 1"_qs, u"1001"_qs);
    row("ln", u"ln 10"_qs, u"2.3025850929940456840179914546843642076"_qs);
    row("log", u"log 1000"_qs, u"3"_qs);
    row("exp", u"exp 1"_qs, u"2.7182818284590452353602874713526624978"_qs);
    row("abs", u"abs(-3)"_qs, u"3"_qs);
    row("factorial", u"5!"_qs, u"120"_qs);
}

void TestTextCalculator::honestAnswers()
{
    checkLine();
}

// How the parser groups what people write.
void TestTextCalculator::grammar_data()
{
    addLineColumns();
    row("x is a variable once assigned", u"3 x 4"_qs, QString(), {u"x = 2"_qs});
    row("glued name and group", u"x(3)"_qs, u"6"_qs, {u"x = 2"_qs});
    row("juxtaposition binds tighter than division", u"1 / 2(3 + 2)"_qs, u"0.1"_qs);
    row("juxtaposition below the power", u"2 3^2"_qs, QString());
    row("constant squared", u"2 pi ^ 2"_qs, u"19.739208802178717237668981999752302271"_qs);
    row("sign after the power sign", u"2 ^ -n"_qs, u"0.125"_qs, {u"n = 3"_qs});
    row("two signs", u"5 - -3"_qs, u"8"_qs);
    row("sign after a times sign", u"2 * -3"_qs, u"-6"_qs);
    row("factorial before the power", u"2 ^ 3!"_qs, u"64"_qs);
    row("factorial of a group", u"(2 + 3)!"_qs, u"120"_qs);
    row("percent of a product", u"20% of 50 * 2"_qs, u"20"_qs);
    row("percent phrase in a sum", u"20% of 50 + 10"_qs, u"20"_qs);
    row("of without a percentage", u"5 of 10"_qs, QString());
    row("percent of the German way", u"20% von 50"_qs, u"10"_qs, {}, "de_DE");
    row("percentages add up", u"10% + 5%"_qs, u"15%"_qs);
    row("percentage of a percentage", u"50% * 10%"_qs, u"5%"_qs);
    row("degrees add up", u"30° + 15°"_qs, u"45°"_qs);
    row("words after a number", u"5 apples + 3"_qs, u"8"_qs);
    row("words around operands", u"Coffee 2 + Tea 3"_qs, u"5"_qs);
    row("e after a number is a word", u"2e"_qs, u"2"_qs);
    row("e alone", u"e^2"_qs, u"7.3890560989306502272304274605750078134"_qs);
    row("a spaced group after a word", u"Total (3 + 4)"_qs, u"7"_qs);
    row("a function word beside a number", u"45 max"_qs, u"45"_qs);
    row("a statement in a function's parentheses", u"sqrt(a = 16)"_qs, u"4"_qs);
    row("commas in German decimals", u"sum(1,5; 2,5)"_qs, u"4"_qs, {}, "de_DE");
    row("comma after a German decimal", u"round(2,345, 2)"_qs, u"2.35"_qs, {}, "de_DE");
    row("comma at the top level", u"1,5"_qs, QString());
    row("German grouping", u"1.000,5 + 0,5"_qs, u"1001"_qs, {}, "de_DE");
    row("German dot is no decimal point", u"1.5"_qs, QString(), {}, "de_DE");
    row("spaced thousands", u"1 000 000 + 1"_qs, u"1000001"_qs);
    row("a space before two digits", u"1 00"_qs, QString());
    row("trailing decimal point", u"Total is 5."_qs, u"5"_qs);
    row("leading decimal point", u".5 + ,5"_qs, u"1"_qs, {}, "fr_FR");
    row("hex before a word", u"0xFF apples"_qs, u"255"_qs);
}

void TestTextCalculator::grammar()
{
    checkLine();
}

void TestTextCalculator::variableNames_data()
{
    addLineColumns();
    row("digit in the name", u"r1"_qs, u"4700"_qs, {u"R1 = 4700"_qs});
    row("underscore and digit", u"NET_2 * 2"_qs, u"10"_qs, {u"net_2 = 5"_qs});
    row("as a percentage", u"200 + v1%"_qs, u"220"_qs, {u"v1 = 10"_qs});
    row("factorial of a variable", u"n! + 1"_qs, u"121"_qs, {u"n = 5"_qs});
    row("assigned in an earlier statement", u"x2 = 3; x2 * x2"_qs, u"3"_qs);
    row("earlier statement's value used", u"a"_qs, u"6"_qs, {u"a = (x2 = 3) + x2"_qs});
    row("several words", u"Monthly rent * 12"_qs, u"14400"_qs, {u"monthly rent = 1200"_qs});
    row("several words after a word", u"Total monthly rent"_qs, u"1200"_qs,
        {u"monthly rent = 1200"_qs});
    // Texts that are no assigned name keep their meaning.
    row("unassigned name is a word and a number", u"x1 + 1"_qs, u"2"_qs);
    row("other name assigned", u"x2"_qs, u"2"_qs, {u"x1 = 7"_qs});
    row("words before numbers", u"Coffee 2"_qs, u"2"_qs);
    row("a unit after a number", u"5kg"_qs, u"5 kg"_qs);
    row("a variable wins over a unit", u"2 h"_qs, u"6"_qs, {u"h = 3"_qs});
    row("unknown word", u"foo"_qs, QString());
    row("a number stays a number", u"2 + 2"_qs, u"4"_qs, {u"2 = 5"_qs});
    row("pi stays the constant", u"pi"_qs, u"3.1415926535897932384626433832795028842"_qs,
        {u"pi = 3"_qs});
    row("e is a variable once assigned", u"e * 2"_qs, u"10"_qs, {u"e = 5"_qs});
    row("running total as a percentage", u"100 + total%"_qs, u"150"_qs, {u"total = 50"_qs});
    row("a name before a number is a word", u"x 5"_qs, u"5"_qs, {u"x = 2"_qs});
    row("log of 28 is no log2", u"log28"_qs, u"1.447158031342219221139694048041622247"_qs);
}

void TestTextCalculator::variableNames()
{
    checkLine();
}

void TestTextCalculator::functions_data()
{
    addLineColumns();
    row("ln in parentheses", u"ln(2)"_qs, u"0.69314718055994530941723212145817656808"_qs);
    row("log of two", u"log 2"_qs, u"0.30102999566398119521373889472449302677"_qs);
    row("log2", u"log2 8"_qs, u"3"_qs);
    row("log2 in parentheses", u"LOG2(0.125)"_qs, u"-3"_qs);
    row("exp of zero", u"exp 0"_qs, u"1"_qs);
    row("sqrt of a square", u"sqrt(0.0144)"_qs, u"0.12"_qs);
    row("abs of a negative group", u"abs(2 - 5)"_qs, u"3"_qs);
    row("round half away from zero", u"round 2.5"_qs, u"3"_qs);
    row("round a negative tie", u"round(-2.5)"_qs, u"-3"_qs);
    row("round to places", u"round(2.345; 2)"_qs, u"2.35"_qs);
    row("round to places with a comma", u"round(2.345, 2)"_qs, u"2.35"_qs);
    row("round to hundreds", u"round(1250; -2)"_qs, u"1300"_qs);
    row("round to a fraction of places", u"round(2.345; 1.5)"_qs, QString());
    row("floor of a negative", u"floor(-2.5)"_qs, u"-3"_qs);
    row("ceil of a negative", u"ceil(-2.5)"_qs, u"-2"_qs);
    row("ceil", u"ceil 2.1"_qs, u"3"_qs);
    row("min", u"min(3; -1; 2)"_qs, u"-1"_qs);
    row("max", u"max(3; -1; 2)"_qs, u"3"_qs);
    row("avg keeps 38 digits", u"avg(1; 2; 2)"_qs, u"1.6666666666666666666666666666666666667"_qs);
    row("one value", u"max 4"_qs, u"4"_qs);
    row("sum of percentages", u"sum(10%; 20%)"_qs, u"30%"_qs);
    row("factorial of zero", u"0!"_qs, u"1"_qs);
    row("factorial binds to the number", u"sqrt 16!"_qs,
        u"4574143.6234556518350049610374091014592"_qs);
    row("factorial of a function's result", u"sqrt(16)!"_qs, u"24"_qs);
    // Outside a function's domain there is no result.
    row("ln 0", u"ln 0"_qs, QString());
    row("ln of a negative", u"ln(-1)"_qs, QString());
    row("log 0", u"log 0"_qs, QString());
    row("sqrt -1", u"sqrt -1"_qs, QString());
    row("sqrt of a negative group", u"sqrt(-1)"_qs, QString());
    row("asin 2", u"asin 2"_qs, QString());
    row("acos below -1", u"acos(-1.5)"_qs, QString());
    row("acosh below 1", u"acosh 0.5"_qs, QString());
    row("exp beyond the range", u"exp 23100"_qs, QString());
    row("factorial beyond the range", u"3249!"_qs, QString());
    row("factorial rounded to 38 digits", u"39!"_qs,
        u"20397882081197443358640281739902897357000000000"_qs);
    row("atanh of 1", u"atanh 1"_qs, QString());
    row("factorial of a fraction", u"2.5!"_qs, QString());
    row("factorial of a negative", u"(-1)!"_qs, QString());
    row("double factorial is no guess", u"5!!"_qs, QString());
}

void TestTextCalculator::functions()
{
    checkLine();
}

void TestTextCalculator::exponentNotation_data()
{
    addLineColumns();
    row("plus sign", u"2.5E+4"_qs, u"25000"_qs);
    row("all digits exactly", u"1.2345678901234567890123456789e-30"_qs,
        u"0.0000000000000000000000000000012345678901234567890123456789"_qs);
    row("exponent then operator", u"1e-5-1e-5"_qs, u"0"_qs);
    row("exponent then unit", u"2e-3kg"_qs, u"0.002 kg"_qs);
    row("capital exponent", u"6.02E23 * 2"_qs, u"1204000000000000000000000"_qs);
    row("negative exponent", u"2.5e-4"_qs, u"0.00025"_qs);
    // Anything else with an e after a number keeps its meaning.
    row("each", u"5 each"_qs, u"5"_qs);
    row("eggs", u"3 eggs"_qs, u"3"_qs);
    row("e then a word", u"2e-x"_qs, QString());
    row("spaced e", u"5 e-3"_qs, u"2"_qs);
    row("German decimal comma", u"1,5e3"_qs, u"1500"_qs, {}, "de_DE");
    row("assigned", u"x / 4"_qs, u"500"_qs, {u"x = 2e3"_qs});
}

void TestTextCalculator::exponentNotation()
{
    checkLine();
}

// Numbers as people copy them from Kalo's column, ICU or LibreOffice, and the signs Kalo draws.
void TestTextCalculator::numbersAsLocalesWriteThem_data()
{
    addLineColumns();
    row("thin space", u"1\u2009234,5"_qs, u"1234.5"_qs, {}, "fr_FR");
    row("no-break space", u"1\u00A0234,5 + 1"_qs, u"1235.5"_qs, {}, "fr_FR");
    row("no-break space in English", u"1\u00A0234.5"_qs, u"1234.5"_qs);
    row("no-break space before a unit", u"5\u00A0kg"_qs, u"5 kg"_qs);
    row("Swiss apostrophe as ICU writes it", u"1’234.5 + 1"_qs, u"1235.5"_qs, {}, "de_CH");
    row("Swiss apostrophe as typed", u"1'234.5 * 2"_qs, u"2469"_qs, {}, "de_CH");
    row("apostrophe is a quote elsewhere", u"5 'note 3'"_qs, u"5"_qs, {}, "de_DE");
    row("Swedish minus sign", u"−1\u00A0234,5"_qs, u"-1234.5"_qs, {}, "sv_SE");
    row("Arabic digits and separators", u"١٬٢٣٤٫٥ + ١"_qs, u"1235.5"_qs, {}, "ar_EG");
    row("Arabic negative with its letter mark", u"\u061C-١٢"_qs, u"-12"_qs, {}, "ar_EG");
    row("Latin digits in Arabic", u"1234.5"_qs, u"1234.5"_qs, {}, "ar_EG");
    row("Persian digits and minus", u"\u200E−۱۲٫۵"_qs, u"-12.5"_qs, {}, "fa_IR");
    row("Pashto decimal separator", u"۱٫۵"_qs, u"1.5"_qs, {}, "ps_AF");
    row("Devanagari digits", u"१२,३४५.५"_qs, u"12345.5"_qs, {}, "hi_IN");
    row("full-width digits", u"１２ + 3"_qs, u"15"_qs, {}, "ja_JP");
    row("digits beyond the first plane", u"\U0001D7D9\U0001E951 + 1"_qs, u"12"_qs);
    row("sign after a times sign", u"2 × −3"_qs, u"-6"_qs);
    row("percentage after a minus sign", u"200 − 10%"_qs, u"180"_qs);
    row("trailing times sign", u"2 ×"_qs, QString());
    row("signs in a comment", u"'3 × 4' 5"_qs, u"5"_qs);
    row("more than 38 digits rounded", u"1234567890123456789012345678901234567890"_qs,
        u"1234567890123456789012345678901234567900"_qs);
    row("C locale", u"3.5 * 2"_qs, u"7"_qs, {}, "C");
}

void TestTextCalculator::numbersAsLocalesWriteThem()
{
    checkLine();
}

// Why a line has no result, and which lines say nothing because they are no calculation.
void TestTextCalculator::reasons_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("detail");

    const auto add = [](const char* line, NoResultReason reason, const char* detail = "") {
        QTest::newRow(line) << QString::fromUtf8(line) << int(reason) << QString::fromUtf8(detail);
    };
    add("1 / 0", NoResultReason::DivisionByZero);
    add("5 mod 0", NoResultReason::DivisionByZero);
    add("sqrt(-1)", NoResultReason::OutsideDomain, "sqrt");
    add("ln 0", NoResultReason::OutsideDomain, "ln");
    add("asin 2", NoResultReason::OutsideDomain, "asin");
    add("9e9999 * 10", NoResultReason::BeyondRange);
    add("5 10", NoResultReason::TwoNumbers);
    add("foo(3)", NoResultReason::UnknownFunction, "foo");
    add("x + 1", NoResultReason::UnknownName, "x");
    add("sqrt", NoResultReason::None); // a word, no calculation
    add("sqrt + 4", NoResultReason::NeedsArgument, "sqrt");
    add("5 +", NoResultReason::Incomplete);
    add("* 5", NoResultReason::Incomplete);
    add("(1 + 2", NoResultReason::UnclosedParenthesis);
    add("1 + 2)", NoResultReason::UnopenedParenthesis);
    add("2.5!", NoResultReason::NotWhole, "!");
    add("5!!", NoResultReason::AmbiguousFactorial);
    add("5 of 20", NoResultReason::TwoNumbers);
    add("round(1; 0.5)", NoResultReason::NotWhole, "round");
    add("Shopping list", NoResultReason::None);
    add("Pros - cons", NoResultReason::None);
    add("", NoResultReason::None);
}

void TestTextCalculator::reasons()
{
    QFETCH(QString, line);
    QFETCH(int, reason);
    QFETCH(QString, detail);
    VariableStack stack;
    const Value value = m_calculator.calculateResultInText(line, stack);
    QVERIFY(!value);
    QCOMPARE(int(value.reason()), reason);
    QCOMPARE(value.noResult().detail(), detail);
    QCOMPARE(NoResultText::message(value.noResult()).isEmpty(),
             NoResultReason(reason) == NoResultReason::None);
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

void TestTextCalculator::nestingIsBounded()
{
    VariableStack stack;
    const int limit = TextCalculator::kMaxNestingDepth;
    const QString atLimit = QString(limit, u'(') + u"1+1"_qs + QString(limit, u')');
    QCOMPARE(resultOf(m_calculator, atLimit, stack), u"2"_qs);
    const QString beyond = u'(' + atLimit + u')';
    QCOMPARE(m_calculator.calculateResultInText(beyond, stack).reason(), NoResultReason::TooDeep);

    QCOMPARE(resultOf(m_calculator, QString(100000, u'('), stack), QString());
    const QString balanced = QString(100000, u'(') + u'1' + QString(100000, u')');
    QCOMPARE(resultOf(m_calculator, balanced, stack), QString());
    // Functions without parentheses nest as deep: sqrt sqrt sqrt ... 16.
    QString functions;
    for (int i = 0; i < 100000; ++i)
        functions += u"sqrt ";
    functions += u"16";
    QCOMPARE(m_calculator.calculateResultInText(functions, stack).reason(),
             NoResultReason::TooDeep);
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
    QCOMPARE(m_calculator.calculateResultInText(QString(1 << 20, u'9'), stack).reason(),
             NoResultReason::BeyondRange);
    // A megabyte of signs.
    QCOMPARE(resultOf(m_calculator, QString(1 << 20, u'-') + u'5', stack), u"5"_qs);
    // Deep nesting in a long line, many times over.
    QString groups;
    for (int i = 0; i < 2000; ++i)
        groups += QString(40, u'(') + u'1' + QString(40, u')') + u'+';
    groups += u'1';
    QCOMPARE(resultOf(m_calculator, groups, stack), QString());
}

QTEST_APPLESS_MAIN(TestTextCalculator)
#include "tst_textcalculator.moc"
