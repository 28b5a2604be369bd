// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a line into runs and joining numbers, as the text formatter sees a line.
#include "CharacterSequence.h"

#include <QtTest>

Q_DECLARE_METATYPE(CharacterSequenceList)

namespace
{

// "12:1 .:6" style: each run as text and type code.
QString describe(const CharacterSequenceList& runs)
{
    // Brackets keep a run of blanks visible in the result: "12" of type 1 followed by a space of
    // type 4 gives "[12]1 [ ]4". An empty list gives an empty string.
    QStringList parts;
    for (const CharacterSequence& run : runs)
        parts.append(QStringLiteral("[%1]%2").arg(run.string()).arg(run.type()));
    return parts.join(u' ');
}

} // namespace

// Two stages are checked in turn: characterSequenceArray() cuts a line into typed runs, and
// extractNumbers() takes that list and joins the runs that form a number. Lists are compared as
// describe() text, so a wrong cut and a wrong type both show in the failure message.
class TestCharacterSequence : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs a slot with its table by the _data suffix, so the two names must change
    // together.
    void characterSequenceArray_data();
    void characterSequenceArray();
    void extractNumbers_data();
    void extractNumbers();
    void fetchElementsEdges();
    void equalityAndDescription();
};

// In these rows the codes are 1 digits, 3 operator, 4 space, 5 letters, 6 point or comma, 7
// parenthesis, 8 semicolon, 9 percent, 10 degree and 21 quoted text.
void TestCharacterSequence::characterSequenceArray_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("runs");

    QTest::newRow("number, operator, word") << "12.5 + x"
                                            << "[12]1 [.]6 [5]1 [ ]4 [+]3 [ ]4 [x]5";
    QTest::newRow("operators are runs of one") << "2^-3"
                                               << "[2]1 [^]3 [-]3 [3]1";
    QTest::newRow("double operator") << "2**3"
                                     << "[2]1 [*]3 [*]3 [3]1";
    QTest::newRow("punctuation is a run of one") << "1,,2"
                                                 << "[1]1 [,]6 [,]6 [2]1";
    QTest::newRow("quoted text with spaces") << "'net price' 12"
                                             << "['net price']21 [ ]4 [12]1";
    QTest::newRow("unclosed quote runs to the end") << "'open 12 + 3"
                                                    << "['open 12 + 3]21";
    // The double quote opens the text and the apostrophe closes it, so the space and the 5 are
    // already outside and get types of their own.
    QTest::newRow("both quote kinds toggle one flag") << "\"a' 5"
                                                      << "[\"a']21 [ ]4 [5]1";
    // The second quote closes and the third opens again with nothing between, so both stretches
    // have type 21 and become one run.
    QTest::newRow("adjacent quotes merge") << "'a''b'"
                                           << "['a''b']21";
    QTest::newRow("line break merges with letters") << "kg\nx"
                                                    << "[kg\nx]5";
    QTest::newRow("parentheses, separator, percent, degree")
        << "(1;2)%°"
        << "[(]7 [1]1 [;]8 [2]1 [)]7 [%]9 [°]10";
    QTest::newRow("tab is a character") << "a\tb"
                                        << "[a\tb]5";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCharacterSequence::characterSequenceArray()
{
    QFETCH(QString, line);
    QFETCH(QString, runs);
    QCOMPARE(describe(::characterSequenceArray(line)), runs);
    // Joining the runs must give the line back, so no character may be lost, added or moved by the
    // cutting.
    QCOMPARE(combinedString(::characterSequenceArray(line)), line);
}

void TestCharacterSequence::extractNumbers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("runs");

    // [12]1 [.]6 [5]1 become one run of type 20. The space before the plus stays separate because
    // no digit follows it.
    QTest::newRow("decimal number") << "12.5 + x"
                                    << "[12.5]20 [ ]4 [+]3 [ ]4 [x]5";
    QTest::newRow("grouped with spaces") << "1 000 000"
                                         << "[1 000 000]20";
    QTest::newRow("percentage") << "50%"
                                << "[50%]20";
    QTest::newRow("degrees") << "45°"
                             << "[45°]20";
    QTest::newRow("leading point") << ",5"
                                   << "[,5]20";
    QTest::newRow("trailing point") << "5."
                                    << "[5.]20";
    QTest::newRow("unit right after number") << "5kg"
                                             << "[5]20 [kg]5";
    QTest::newRow("trailing space is not part of the number") << "5 kg"
                                                              << "[5]20 [ ]4 [kg]5";
    // The minus is not taken as a sign: it keeps type 3 and only the digits become type 20.
    QTest::newRow("operators stay apart") << "2^-3"
                                          << "[2]20 [^]3 [-]3 [3]20";
    QTest::newRow("text is no number") << "'5' 5"
                                       << "['5']21 [ ]4 [5]20";
}

void TestCharacterSequence::extractNumbers()
{
    QFETCH(QString, line);
    QFETCH(QString, runs);
    // The input comes from the first stage, so a fault there shows up here as well.
    QCOMPARE(describe(::extractNumbers(::characterSequenceArray(line))), runs);
}

void TestCharacterSequence::fetchElementsEdges()
{
    // The runs are [x]5 [ ]4 [12]1 [ ]4, so index 0 is the word and index 2 the number.
    const CharacterSequenceList runs = ::characterSequenceArray(u"x 12 ");
    // A start type that does not match gives nothing, whatever follows.
    QVERIFY(fetchNumberElementsFromIndex(runs, 0).isEmpty());
    // Trailing spaces are dropped by the end types.
    QCOMPARE(describe(fetchNumberElementsFromIndex(runs, 2)), QStringLiteral("[12]1"));
    // Without start or end types, a text stretch may be empty.
    QVERIFY(fetchTextElementsFromIndex(runs, 2).isEmpty());
    // The stretch ends before the number at index 2 and keeps its trailing space, unlike a number
    // stretch.
    QCOMPARE(describe(fetchTextElementsFromIndex(runs, 0)), QStringLiteral("[x]5 [ ]4"));
    QCOMPARE(combinedString({}), QString());
}

void TestCharacterSequence::equalityAndDescription()
{
    const CharacterSequence a(QStringLiteral("12"), CharacterSequence::Number);
    QVERIFY(a.isEqual(CharacterSequence::characterSequenceString(QStringLiteral("12"), 1)));
    // The same text with another type is not equal.
    QVERIFY(!a.isEqual(CharacterSequence(QStringLiteral("12"), CharacterSequence::NumberGroup)));
    QCOMPARE(a.description(), QStringLiteral("CharacterSequence: 12 (Number)"));
    // Code 20 has no name in the description, so the parentheses stay empty.
    QCOMPARE(CharacterSequence(QStringLiteral("1.5"), 20).description(),
             QStringLiteral("CharacterSequence: 1.5 ()"));
}

QTEST_APPLESS_MAIN(TestCharacterSequence)
#include "tst_charactersequence.moc"
