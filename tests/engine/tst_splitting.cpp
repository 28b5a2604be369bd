// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputNormalizer.h"
#include "LocaleNumberReader.h"
#include "OperandExpression.h"
#include "SeparatorWithParentheses.h"
#include "StringArithmeticSequence.h"
#include "Subexpression.h"

#include <QtTest>

namespace
{

QStringList strings(const QList<QStringView>& views)
{
    QStringList list;
    for (QStringView view : views)
        list.append(view.toString());
    return list;
}

} // namespace

class TestSplitting : public QObject
{
    Q_OBJECT
private slots:
    void expressionSplitting_data();
    void expressionSplitting();
    void separatorCutting_data();
    void separatorCutting();
    void operandParts_data();
    void operandParts();
    void operandEquality();
    void subexpression_data();
    void subexpression();
    void normalizing_data();
    void normalizing();
    void numberReading_data();
    void numberReading();
    void plainShortcutAgreesWithIcu_data();
    void plainShortcutAgreesWithIcu();
};

void TestSplitting::expressionSplitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("operands");
    QTest::addColumn<QString>("operations");

    QTest::newRow("plain sum") << "2 + 3" << QStringList{"2", "3"} << "+";
    QTest::newRow("leading sign") << "-5 + 3" << QStringList{"-5", "3"} << "+";
    QTest::newRow("sign after operator") << "2*-3" << QStringList{"2", "-3"} << "*";
    QTest::newRow("spaced sign after operator") << "2 * - 3" << QStringList{"2", "- 3"} << "*";
    QTest::newRow("minus minus") << "5 - -3" << QStringList{"5", "-3"} << "-";
    QTest::newRow("plus plus") << "5 + + 3" << QStringList{"5", "+ 3"} << "+";
    QTest::newRow("group then product") << "(1+2)*3" << QStringList{"(1+2)", "3"} << "*";
    QTest::newRow("chain") << "12 - 3 - 1" << QStringList{"12", "3", "1"} << "--";
    QTest::newRow("mixed levels") << "1/2^3" << QStringList{"1", "2", "3"} << "/^";
    QTest::newRow("words") << "a-b" << QStringList{"a", "b"} << "-";
    QTest::newRow("exponent sign stays with its number") << "1e-5" << QStringList{"1e-5"} << "";
    QTest::newRow("exponent plus then operator") << "2E+3-1" << QStringList{"2E+3", "1"} << "-";
    QTest::newRow("e without a digit before") << "x e-5" << QStringList{"x e", "5"} << "-";
    QTest::newRow("e without a digit after") << "1e-x" << QStringList{"1e", "x"} << "-";
    QTest::newRow("percent of is one operand") << "10% of 50" << QStringList{"10% of 50"} << "";
    QTest::newRow("trailing operator") << "5 +" << QStringList{"5"} << "+";
    QTest::newRow("unbalanced parentheses") << ")1+2(" << QStringList{")1+2("} << "";
    QTest::newRow("empty") << "" << QStringList{} << "";
    // Lines reach the splitter with these signs rewritten as ASCII operators (InputNormalizer).
    QTest::newRow("symbols are operand text here")
        << QString::fromUtf8("6 × 7 ÷ 2 − 1") << QStringList{QString::fromUtf8("6 × 7 ÷ 2 − 1")}
        << "";
    // A tab before an operator counts as text, and the operand it leaves trims to nothing.
    QTest::newRow("tab before operator") << "\t+ 3" << QStringList{"", "3"} << "+";
    QTest::newRow("only spaces before operator") << "   - 3" << QStringList{"- 3"} << "";
}

void TestSplitting::expressionSplitting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, operands);
    QFETCH(QString, operations);

    const auto sequence = StringArithmeticSequence::stringOperationSequenceFromString(text);
    QCOMPARE(strings(sequence.operands()), operands);
    QString actualOperations;
    for (QChar c : sequence.operations())
        actualOperations += c;
    QCOMPARE(actualOperations, operations);
}

void TestSplitting::separatorCutting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("empty piece kept") << "a;;b" << QChar(';') << QStringList{"a", "", "b"};
    QTest::newRow("trailing empty dropped") << "a;" << QChar(';') << QStringList{"a"};
    QTest::newRow("leading empty kept") << ";a" << QChar(';') << QStringList{"", "a"};
    QTest::newRow("inside parentheses") << "f(1;2);3" << QChar(';') << QStringList{"f(1;2)", "3"};
    QTest::newRow("assignment of a group")
        << "x = (a = 1)" << QChar('=') << QStringList{"x ", " (a = 1)"};
    QTest::newRow("double equals") << "a == 5" << QChar('=') << QStringList{"a ", "", " 5"};
    QTest::newRow("empty") << "" << QChar(';') << QStringList{};
    QTest::newRow("unmatched closing parenthesis blocks cutting")
        << "a);b;(c" << QChar(';') << QStringList{"a);b;(c"};
}

void TestSplitting::separatorCutting()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QStringList, pieces);
    QCOMPARE(strings(SeparatorWithParentheses::componentsWithParenthesesSeparatedByString(
                 text, separator)),
             pieces);
}

void TestSplitting::operandParts_data()
{
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("postfix");

    QTest::newRow("number") << "2"
                            << ""
                            << "2"
                            << "";
    QTest::newRow("negative") << "-5"
                              << ""
                              << "-5"
                              << "";
    QTest::newRow("spaced sign") << "- 3"
                                 << ""
                                 << "- 3"
                                 << "";
    QTest::newRow("grouped") << "1,000.5"
                             << ""
                             << "1,000.5"
                             << "";
    QTest::newRow("space grouped") << "1 000"
                                   << ""
                                   << "1 000"
                                   << "";
    QTest::newRow("function and number") << "sqrt 16"
                                         << "sqrt"
                                         << "16"
                                         << "";
    QTest::newRow("function call") << "sqrt(16)"
                                   << "sqrt"
                                   << "(16)"
                                   << "";
    QTest::newRow("sum call") << "sum(1;2;3)"
                              << "sum"
                              << "(1;2;3)"
                              << "";
    QTest::newRow("group") << "(1+2)"
                           << ""
                           << "(1+2)"
                           << "";
    QTest::newRow("percent") << "20%"
                             << ""
                             << "20"
                             << "%";
    QTest::newRow("unit") << "5 kg"
                          << ""
                          << "5"
                          << "kg";
    QTest::newRow("degrees") << QString::fromUtf8("sin 30°") << "sin"
                             << "30" << QString::fromUtf8("°");
    QTest::newRow("number then word") << "2pi"
                                      << ""
                                      << "2"
                                      << "pi";
    QTest::newRow("constant") << "pi"
                              << "pi"
                              << ""
                              << "";
    QTest::newRow("two words") << "my var"
                               << "my var"
                               << ""
                               << "";
    QTest::newRow("letter then digit") << "x1"
                                       << "x"
                                       << "1"
                                       << "";
    QTest::newRow("exponent") << "3e5"
                              << ""
                              << "3e5"
                              << "";
    QTest::newRow("signed exponent then unit") << "2.5E-4kg"
                                               << ""
                                               << "2.5E-4"
                                               << "kg";
    QTest::newRow("word beginning with e") << "3 eggs"
                                           << ""
                                           << "3"
                                           << "eggs";
    QTest::newRow("e without digits") << "2e"
                                      << ""
                                      << "2"
                                      << "e";
    QTest::newRow("function name with a digit") << "log2 8"
                                                << "log2"
                                                << "8"
                                                << "";
    QTest::newRow("function name with a digit, called") << "LOG2(8)"
                                                        << "LOG2"
                                                        << "(8)"
                                                        << "";
    QTest::newRow("function name with a digit, alone") << "log2"
                                                       << "log2"
                                                       << ""
                                                       << "";
    QTest::newRow("log of a number beginning with 2") << "log28"
                                                      << "log"
                                                      << "28"
                                                      << "";
    QTest::newRow("log of a decimal beginning with 2") << "log2.5"
                                                       << "log"
                                                       << "2.5"
                                                       << "";
    QTest::newRow("factorial") << "5!"
                               << ""
                               << "5"
                               << "!";
    QTest::newRow("group then word") << "(5)abc"
                                     << ""
                                     << "(5)"
                                     << "abc";
    QTest::newRow("word between number and group") << "5 x (2)"
                                                   << ""
                                                   << "5"
                                                   << "x (2)";
    QTest::newRow("number then group stays expression") << "2(3)"
                                                        << ""
                                                        << "2(3)"
                                                        << "";
}

void TestSplitting::operandParts()
{
    QFETCH(QString, operand);
    QFETCH(QString, prefix);
    QFETCH(QString, expression);
    QFETCH(QString, postfix);

    const OperandExpression parts = OperandExpression::operandExpressionFromString(operand);
    QCOMPARE(parts.prefix().toString(), prefix);
    QCOMPARE(parts.expression().toString(), expression);
    QCOMPARE(parts.postfix().toString(), postfix);
    QVERIFY(!parts.prefix().isNull() && !parts.expression().isNull() && !parts.postfix().isNull());
}

void TestSplitting::operandEquality()
{
    const QString text = u"sin 30%"_qs;
    const auto parsed = OperandExpression::operandExpressionFromString(text);
    const auto built = OperandExpression::operandExpressionWithPrefix(u"sin"_qs, u"30"_qs, u"%"_qs);
    QVERIFY(parsed.isEqual(built));
    QVERIFY(!parsed.isEqual(
        OperandExpression::operandExpressionWithPrefix(u"sin"_qs, u"30"_qs, QString())));
    // An absent part differs from an empty one, while two absent parts are equal.
    const auto absent =
        OperandExpression::operandExpressionWithPrefix(QString(), u"1"_qs, QString());
    QVERIFY(absent.isEqual(
        OperandExpression::operandExpressionWithPrefix(QString(), u"1"_qs, QString())));
    QVERIFY(
        !absent.isEqual(OperandExpression::operandExpressionWithPrefix(u""_qs, u"1"_qs, u""_qs)));
    // Copies keep their own text alive.
    OperandExpression copy;
    {
        const auto temporary =
            OperandExpression::operandExpressionWithPrefix(u"a"_qs, u"2"_qs, u"b"_qs);
        copy = temporary;
    }
    QCOMPARE(copy.expression().toString(), u"2"_qs);
}

void TestSplitting::subexpression_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("inner"); // null: absent

    QTest::newRow("group") << "(1+2)" << true << "1+2";
    QTest::newRow("empty group") << "()" << true << "";
    QTest::newRow("unclosed") << "(1+2" << true << QString();
    QTest::newRow("unmatched pairs") << "(1)+(2)" << true << "1)+(2";
    QTest::newRow("lone opening") << "(" << true << QString();
    QTest::newRow("number") << "12" << false << QString();
}

void TestSplitting::subexpression()
{
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(QString, inner);
    QCOMPARE(Subexpression::hasSubexpression(text), has);
    const auto actual = Subexpression::subexpression(text);
    QCOMPARE(actual.has_value(), !inner.isNull());
    if (actual)
        QCOMPARE(actual->toString(), inner);
}

void TestSplitting::numberReading_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value"); // plain text; empty: not a number

    QTest::newRow("en integer") << "en_US"
                                << "42"
                                << "42";
    QTest::newRow("en grouping") << "en_US"
                                 << "1,000.5"
                                 << "1000.5";
    QTest::newRow("en spaces removed") << "en_US"
                                       << "1 000"
                                       << "1000";
    QTest::newRow("en negative") << "en_US"
                                 << "-2.5"
                                 << "-2.5";
    QTest::newRow("en spaced sign") << "en_US"
                                    << "- 3"
                                    << "-3";
    QTest::newRow("en two points") << "en_US"
                                   << "1.2.3"
                                   << "";
    QTest::newRow("en empty") << "en_US"
                              << ""
                              << "";
    QTest::newRow("en trailing text") << "en_US"
                                      << "12abc"
                                      << "";
    QTest::newRow("en long digit string") << "en_US"
                                          << "100000000000000000000000000000000000000000000000000.5"
                                          << "100000000000000000000000000000000000000000000000000";
    QTest::newRow("en long fraction underflows") << "en_US"
                                                 << "0." + QString(10040, u'0') + "1"
                                                 << "0";
    QTest::newRow("en all digits kept") << "en_US"
                                        << "0.1000000000000000000000000000000000001"
                                        << "0.1000000000000000000000000000000000001";
    QTest::newRow("en 38 digits") << "en_US"
                                  << "12345678901234567890123456789012345678"
                                  << "12345678901234567890123456789012345678";
    QTest::newRow("en more than 38 digits rounded") << "en_US"
                                                    << "1234567890123456789012345678901234567890"
                                                    << "1234567890123456789012345678901234567900";
    QTest::newRow("de grouping and comma") << "de_DE"
                                           << "1.000,5"
                                           << "1000.5";
    QTest::newRow("de comma") << "de_DE"
                              << "0,25"
                              << "0.25";
    QTest::newRow("de point is grouping") << "de_DE"
                                          << "2.500"
                                          << "2500";
    QTest::newRow("fr comma") << "fr_FR"
                              << "3,5"
                              << "3.5";
    QTest::newRow("C locale") << "C"
                              << "3.5"
                              << "3.5";
    QTest::newRow("exponent") << "en_US"
                              << "1e3"
                              << "1000";
    QTest::newRow("exponent of a grouped number") << "en_US"
                                                  << "1,000.5E-3"
                                                  << "1.0005";
    QTest::newRow("exponent with a decimal comma") << "de_DE"
                                                   << "1,5e+3"
                                                   << "1500";
    QTest::newRow("exponent of no number") << "en_US"
                                           << "1.2.3e4"
                                           << "";
    QTest::newRow("exponent beyond the range") << "en_US"
                                               << "1e99999999999999999999"
                                               << "";
    QTest::newRow("exponent below the range") << "en_US"
                                              << "1e-99999999999999999999"
                                              << "0";
    QTest::newRow("exponent needs digits") << "en_US"
                                           << "1e"
                                           << "";
    QTest::newRow("Arabic reads its Latin-digit form") << "ar_EG"
                                                       << "1,234.5"
                                                       << "1234.5";
}

void TestSplitting::normalizing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");

    QTest::newRow("ASCII unchanged") << "en_US"
                                     << "2 * 3 'note'"
                                     << "2 * 3 'note'";
    QTest::newRow("operator signs") << "en_US" << u"6 × 7 ÷ 2 − 1"_qs << "6 * 7 / 2 - 1";
    QTest::newRow("spaces between digits")
        << "fr_FR" << u"1\u202F000\u00A0000\u20095,5"_qs << "1 000 000 5,5";
    QTest::newRow("spaces elsewhere stay")
        << "fr_FR" << u"5\u00A0kg \u202F"_qs << u"5\u00A0kg \u202F"_qs;
    QTest::newRow("Swiss apostrophes") << "de_CH" << u"1'000’000 'a'"_qs << "1 000 000 'a'";
    QTest::newRow("apostrophes elsewhere") << "en_US" << u"1'000’000"_qs << u"1'000’000"_qs;
    QTest::newRow("Arabic") << "ar_EG" << u"\u061C-١٬٢٣٤٫٥ ٫"_qs << "-1 234.5 ٫";
    QTest::newRow("Pashto decimal separator") << "ps_AF" << u"۱٫۵"_qs << "1,5";
    QTest::newRow("digits beyond the first plane") << "en_US" << u"\U0001D7D9\U0001E951"_qs << "11";
    QTest::newRow("other marks stay") << "en_US" << u"x\u200Dy\u00B2"_qs << u"x\u200Dy\u00B2"_qs;
}

void TestSplitting::normalizing()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QString storage;
    const QStringView result = InputNormalizer(QLocale(locale)).normalized(text, storage);
    QCOMPARE(result.toString(), normalized);
}

void TestSplitting::numberReading()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, value);
    const Decimal read = DecimalNumber::decimalNumberForLocale(text, QLocale(locale));
    if (value.isEmpty())
        QVERIFY2(read.isNaN(), qPrintable(read.stringValue()));
    else
        QCOMPARE(read.stringValue(), value);
}

void TestSplitting::plainShortcutAgreesWithIcu_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* name : {"en_US", "de_DE", "fr_FR", "de_CH", "it_IT", "ar_EG", "hi_IN", "C",
                             "sv_SE", "fa_IR", "he_IL", "pt_PT"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every short text of number characters reads the same with and without the shortcut.
void TestSplitting::plainShortcutAgreesWithIcu()
{
    QFETCH(QString, locale);
    const LocaleNumberReader reader{QLocale(locale)};
    const QString alphabet = u"01.,-+"_qs;
    QList<QString> texts{QString()};
    for (int length = 1; length <= 6; ++length) {
        QList<QString> longer;
        for (const QString& text : std::as_const(texts)) {
            for (QChar c : alphabet)
                longer.append(text + c);
        }
        for (const QString& text : std::as_const(longer)) {
            const Decimal viaShortcut = reader.read(text);
            const Decimal viaIcu = reader.readWithIcu(text);
            if (!viaShortcut.isEqual(viaIcu))
                QFAIL(qPrintable(QStringLiteral("%1: %2 against ICU %3")
                                     .arg(text, viaShortcut.stringValue(), viaIcu.stringValue())));
        }
        texts = longer;
    }
}

QTEST_APPLESS_MAIN(TestSplitting)
#include "tst_splitting.moc"
