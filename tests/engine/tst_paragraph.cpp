// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSplit.h"
#include "Paragraph.h"

#include <QtTest>

// Two ways of cutting text are tested here, and they differ. Paragraphs end at LF, CR, CR LF and
// U+2029, and a final terminator opens no further paragraph. Lines also end at NEL and U+2028, and
// a final terminator does leave an empty line behind it.
class TestParagraph : public QObject
{
    Q_OBJECT
private slots:
    void count_data();
    void count();
    void indexForCharacter_data();
    void indexForCharacter();
    void rangeForParagraph_data();
    void rangeForParagraph();
    void pointsToEnd_data();
    void pointsToEnd();
    void lines_data();
    void lines();
};

void TestParagraph::count_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("count");

    QTest::newRow("empty") << "" << quint64(0);
    QTest::newRow("one line") << "12" << quint64(1);
    QTest::newRow("final line feed adds nothing") << "12\n" << quint64(1);
    // The second line feed ends an empty paragraph of its own, so this counts 2 where a single
    // final line feed counts 1.
    QTest::newRow("empty paragraph") << "12\n\n" << quint64(2);
    QTest::newRow("CR LF is one terminator") << "12\r\n34" << quint64(2);
    QTest::newRow("lone CR") << "1\r2\r" << quint64(2);
    QTest::newRow("paragraph separator") << QStringLiteral("1\u20292") << quint64(2);
    QTest::newRow("line separator is no paragraph end") << QStringLiteral("1\u20282") << quint64(1);
    QTest::newRow("NEL is no paragraph end") << QStringLiteral("1\u00852") << quint64(1);
    // Read from the left this is LF, CR LF, CR. The pair in the middle counts once, which gives
    // three empty paragraphs.
    QTest::newRow("only terminators") << "\n\r\n\r" << quint64(3);
}

void TestParagraph::count()
{
    QFETCH(QString, text);
    QFETCH(quint64, count);
    QCOMPARE(Paragraph::paragraphCount(text), count);
}

void TestParagraph::indexForCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("character");
    QTest::addColumn<quint64>("paragraph");

    QTest::newRow("start") << "ab\ncd" << quint64(0) << quint64(0);
    QTest::newRow("line feed belongs to its line") << "ab\ncd" << quint64(2) << quint64(0);
    QTest::newRow("next line") << "ab\ncd" << quint64(3) << quint64(1);
    // Index 5 is the length of the text. It belongs to no paragraph, so the result is the
    // paragraph count, 2, even though "cd" has no terminator.
    QTest::newRow("end is one past the last") << "ab\ncd" << quint64(5) << quint64(2);
    QTest::newRow("end after final terminator") << "ab\n" << quint64(3) << quint64(1);
    // Indexes beyond the end give the same result as the end itself.
    QTest::newRow("past the end") << "ab\ncd" << quint64(99) << quint64(2);
    QTest::newRow("empty text") << "" << quint64(4) << quint64(0);
    // The LF at index 3 still belongs to paragraph 0, as the pair is not split. Paragraph 1 begins
    // at index 4.
    QTest::newRow("LF of CR LF") << "ab\r\ncd" << quint64(3) << quint64(0);
    QTest::newRow("after CR LF") << "ab\r\ncd" << quint64(4) << quint64(1);
}

void TestParagraph::indexForCharacter()
{
    QFETCH(QString, text);
    QFETCH(quint64, character);
    QFETCH(quint64, paragraph);
    QCOMPARE(Paragraph::paragraphIndexForCharacterIndex(text, character), paragraph);
}

void TestParagraph::rangeForParagraph_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("paragraph");
    QTest::addColumn<quint64>("location");
    QTest::addColumn<quint64>("length");

    QTest::newRow("second") << "ab\ncd" << quint64(1) << quint64(3) << quint64(2);
    // The range takes in the terminator: "ab" and its line feed make 3. The last paragraph has
    // none, so "cd" has length 2.
    QTest::newRow("first with terminator") << "ab\ncd" << quint64(0) << quint64(0) << quint64(3);
    // A paragraph that does not exist gives an empty range at 5, which is also the length of the
    // text.
    QTest::newRow("beyond") << "ab\ncd" << quint64(5) << quint64(5) << quint64(0);
    QTest::newRow("empty text") << "" << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("CR LF included") << "ab\r\ncd" << quint64(0) << quint64(0) << quint64(4);
}

void TestParagraph::rangeForParagraph()
{
    QFETCH(QString, text);
    QFETCH(quint64, paragraph);
    QFETCH(quint64, location);
    QFETCH(quint64, length);
    const Paragraph::Range expected{location, length};
    QCOMPARE(Paragraph::characterRangeForParagraphAtIndex(text, paragraph), expected);
}

void TestParagraph::pointsToEnd_data()
{
    QTest::addColumn<quint64>("location");
    QTest::addColumn<quint64>("length");
    QTest::addColumn<bool>("atEnd");

    // The ranges refer to "ab\ncd", with the line feed at index 2. What counts is where a range
    // ends: 0 + 3 = 3 lies behind the line feed, while 0 + 2 = 2 stops in front of it and is not
    // at the end.
    QTest::newRow("line with its terminator") << quint64(0) << quint64(3) << true;
    QTest::newRow("line without its terminator") << quint64(0) << quint64(2) << false;
    // 3 + 2 = 5 is the end of the text, which counts as a paragraph end without any terminator.
    QTest::newRow("last line") << quint64(3) << quint64(2) << true;
    // The start may lie in an earlier paragraph: 1 + 4 = 5 again reaches the end of the text.
    QTest::newRow("across lines") << quint64(1) << quint64(4) << true;
    QTest::newRow("middle") << quint64(1) << quint64(1) << false;
}

void TestParagraph::pointsToEnd()
{
    QFETCH(quint64, location);
    QFETCH(quint64, length);
    QFETCH(bool, atEnd);
    QCOMPARE(Paragraph::checkRangePointsToEndOfParagraph(u"ab\ncd", {location, length}), atEnd);
}

void TestParagraph::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // An empty text has no lines at all, whereas "a\n" has two.
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one") << "a" << QStringList{"a"};
    QTest::newRow("final terminator gives empty line") << "a\n" << QStringList{"a", ""};
    QTest::newRow("CR LF is one") << "a\r\nb" << QStringList{"a", "b"};
    // Just the order CR LF forms a pair. LF followed by CR is two terminators with an empty line
    // between them.
    QTest::newRow("LF CR is two") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("every terminator") << QStringLiteral("1\n2\r3\u00854\u20285\u20296")
                                      << QStringList{"1", "2", "3", "4", "5", "6"};
}

void TestParagraph::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QStringList actual;
    // The pieces are views that own no characters, so text has to stay in scope until they have
    // been copied.
    for (QStringView line : LineSplit::componentsSeparatedByLineSeparators(text))
        actual.append(line.toString());
    QCOMPARE(actual, lines);
}

// Plain string functions need no application object, so none is created.
QTEST_APPLESS_MAIN(TestParagraph)
#include "tst_paragraph.moc"
