// SPDX-License-Identifier: GPL-3.0-or-later
// What copying puts on the clipboard and what pasting inserts.
#include "CalculatorPasteboard.h"

#include <QtTest>

// Table-driven checks of the two string functions behind copy and paste, plus one that runs them
// in sequence. Neither needs a view: the results come in as a list with one string per line of the
// text.
class TestCalculatorPasteboard : public QObject
{
    Q_OBJECT
private slots:
    void copy_data();
    void copy();
    void paste_data();
    void paste();
    void copiedLinesPasteBack();
};

void TestCalculatorPasteboard::copy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("location");
    // Location and length count characters, line feeds included, so "2+2\n3*3" is 7 long and its
    // second line starts at 4.
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("copied");

    const QString twoLines = QStringLiteral("2+2\n3*3");
    // The last line has no line feed in the text, yet it gets its result and a line feed because
    // the selection reaches the end of the text.
    QTest::newRow("all lines carry results, last one too")
        << twoLines << 0 << 7 << QStringList{"4", "9"} << "2+2\t= 4\n3*3\t= 9\n";
    // Characters 0 to 2 stop just before the line feed at 3, so the line doesn't count as
    // complete.
    QTest::newRow("line without its line feed gets no result")
        << twoLines << 0 << 3 << QStringList{"4", "9"} << "2+2";
    // Takes "2" and the line feed. The result is that of all of "2+2", as the line feed is what
    // brings it along.
    QTest::newRow("partial line with its line feed gets the whole line's result")
        << twoLines << 2 << 2 << QStringList{"4", "9"} << "2\t= 4\n";
    // The result is picked by the line's number in the whole text, here 1, not by its place in the
    // selection.
    QTest::newRow("selection starting on the second line")
        << twoLines << 4 << 3 << QStringList{"4", "9"} << "3*3\t= 9\n";
    // An empty string in the list means that the line has no result, so neither tab nor equals
    // sign is added.
    QTest::newRow("line without result keeps its plain line feed")
        << QStringLiteral("note\n1+1\n") << 0 << 9 << QStringList{"", "2"} << "note\n1+1\t= 2\n";
    QTest::newRow("empty selection") << twoLines << 1 << 0 << QStringList{"4", "9"} << "";
    QTest::newRow("carriage return is an ordinary character")
        << QStringLiteral("1\r2\n") << 0 << 4 << QStringList{"1", ""} << "1\r2\t= 1\n";
    QTest::newRow("grouping spaces of the copy form stay")
        << QStringLiteral("1000000") << 0 << 7 << QStringList{"1 000 000"}
        << "1000000\t= 1 000 000\n";
    // Lines past the end of the list are treated as lines without a result.
    QTest::newRow("fewer results than lines")
        << QStringLiteral("1\n2\n") << 0 << 4 << QStringList{"1"} << "1\t= 1\n2\n";
}

void TestCalculatorPasteboard::copy()
{
    QFETCH(QString, text);
    QFETCH(int, location);
    QFETCH(int, length);
    QFETCH(QStringList, results);
    QFETCH(QString, copied);
    QCOMPARE(CalculatorPasteboard::stringForPasteboardWithSelectedRange(
                 text, {std::uint64_t(location), std::uint64_t(length)}, results),
             copied);
}

void TestCalculatorPasteboard::paste_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("results stripped") << "2+2\t= 4\n3*3\t= 9\n"
                                      << "2+2\n3*3\n";
    // The pair counts as one line end; taken singly it would leave empty lines between "a" and
    // "b".
    QTest::newRow("CR LF lines become line feeds") << "a\r\nb\r\n"
                                                   << "a\nb\n";
    // Covers carriage return, next line, line separator and paragraph separator, each turned into
    // one line feed.
    QTest::newRow("every line terminator ends a line")
        << QString::fromUtf16(u"a\rb\u0085c\u2028d\u2029e") << "a\nb\nc\nd\ne";
    // Everything from the first tab followed by an equals sign to the end of the line goes,
    // including a second such pair.
    QTest::newRow("cut at the first tab and equals sign") << "a\t=b\t=c"
                                                          << "a";
    QTest::newRow("equals without a tab stays") << "x = 5"
                                                << "x = 5";
    QTest::newRow("tab without equals stays") << "a\tb"
                                              << "a\tb";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCalculatorPasteboard::paste()
{
    QFETCH(QString, pasted);
    QFETCH(QString, inserted);
    QCOMPARE(CalculatorPasteboard::sanitizePasteboardString(pasted), inserted);
}

// Pasting must undo what copying added. "price = 3" keeps its equals sign because no tab stands
// before it, and the line with an empty result passes through unchanged. The text has no final
// line feed but its last line has a result, so the copy ends in one and the comparison adds it.
void TestCalculatorPasteboard::copiedLinesPasteBack()
{
    const QString text = QStringLiteral("price = 3\nprice * 2\n'note'\ntotal");
    const QStringList results{"3", "6", "", "9"};
    const QString copied = CalculatorPasteboard::stringForPasteboardWithSelectedRange(
        text, {0, std::uint64_t(text.size())}, results);
    QCOMPARE(CalculatorPasteboard::sanitizePasteboardString(copied), text + u'\n');
}

// Both functions work on strings alone, so no application object is created.
QTEST_APPLESS_MAIN(TestCalculatorPasteboard)
#include "tst_calculatorpasteboard.moc"
