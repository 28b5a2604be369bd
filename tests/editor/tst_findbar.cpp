// SPDX-License-Identifier: GPL-3.0-or-later
// Find in the real calculator on the offscreen platform: the keys that open, step and close
// the bar, the count, the highlight, match case, operator symbols and wrapped lines.
#include "EditorTestSupport.h"
#include "FindBar.h"
#include "GuiTestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextLayout>

using namespace EditorTestSupport;

namespace
{

// The selected range of the text, as [start, end).
std::pair<int, int> selection(DockCalculator& calculator)
{
    // A cursor without a selection gives an empty range, start equal to end. The order is start
    // before end even when the selection was made backwards.
    const QTextCursor cursor = calculator.textView()->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

} // namespace

// Drives the find bar with key events and direct calls, then reads back its matches, its count
// label and the selection and highlights it leaves in the text. Each test builds a calculator of
// its own, so no search carries over between them. Text and cursor are set before the search
// begins, because the cursor decides which match becomes current. Positions count characters from
// the start of the whole text, line breaks included, and match indexes start at 0 while the label
// counts from 1.
class TestFindBar : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void keysStepAndWrap();
    void escapeLeavesCursorAtMatch();
    void followsEdits();
    void matchOnWrappedLine();
};

void TestFindBar::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<QString>("count");
    // Start positions in the rows below index into this string. Its lines begin at 0, 9 and 18, so
    // the third "rent" is at 22, after "8/2*". The cursor stands at 0 in matches(), which makes
    // the first match current and the count begin with 1.
    const QString text = QStringLiteral("Rent 3*4\nrent - 2\n8/2*rENT");
    QTest::newRow("any case") << text << QStringLiteral("rent") << false << QList<int>{0, 9, 22}
                              << QStringLiteral("1 of 3");
    QTest::newRow("match case") << text << QStringLiteral("rent") << true << QList<int>{9}
                                << QStringLiteral("1 of 1");
    // The text shows ×, − and ÷; the searched text is typed in ASCII.
    QTest::newRow("times") << text << QStringLiteral("*") << false << QList<int>{6, 21}
                           << QStringLiteral("1 of 2");
    QTest::newRow("minus") << text << QStringLiteral(" - ") << false << QList<int>{13}
                           << QStringLiteral("1 of 1");
    QTest::newRow("divided by") << text << QStringLiteral("8/2") << false << QList<int>{18}
                                << QStringLiteral("1 of 1");
    // The search runs over the ASCII form of the text, so typing the displayed sign finds nothing,
    // although "*" finds two places.
    QTest::newRow("the sign as shown") << text << QString::fromUtf16(u"×") << false << QList<int>{}
                                       << QStringLiteral("No matches");
    QTest::newRow("nothing") << text << QStringLiteral("rant") << false << QList<int>{}
                             << QStringLiteral("No matches");
    // The search goes on after the end of a match: 0 and 2 are found in "aaaa", and 1 is not.
    QTest::newRow("overlapping") << QStringLiteral("aaaa") << QStringLiteral("aa") << false
                                 << QList<int>{0, 2} << QStringLiteral("1 of 2");
}

void TestFindBar::matches()
{
    QFETCH(QString, text);
    QFETCH(QString, searched);
    QFETCH(bool, matchCase);
    QFETCH(QList<int>, starts);
    QFETCH(QString, count);
    DockCalculator calculator;
    calculator.view()->setText(text);
    calculator.view()->setCursorLocation(0);
    FindBar* bar = calculator.widget->findBar();
    QTest::keyClick(calculator.textView(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->field()->hasFocus());
    bar->setMatchCase(matchCase);
    // The keys arrive one by one, so the bar also searches for the beginnings of the text. For
    // "rant" the first "r" still has matches, and their highlights must be gone by the last key.
    QTest::keyClicks(bar->field(), searched);

    QCOMPARE(bar->matches(), starts);
    QCOMPARE(bar->countLabel()->text(), count);
    // All but the current one highlighted; the current one selected.
    QCOMPARE(calculator.textView()->extraSelections().size(),
             std::max<qsizetype>(0, starts.size() - 1));
    // Without a match there is no current one whose range could be checked.
    if (!starts.isEmpty())
        QCOMPARE(selection(calculator),
                 std::make_pair(starts.first(), starts.first() + int(searched.size())));
}

void TestFindBar::keysStepAndWrap()
{
    DockCalculator calculator;
    calculator.view()->setText(QStringLiteral("a 1\nb 2\na 3\nb 4\na 5"));
    // Every line takes four characters with its line break, so "a " starts at 0, 8 and 16.
    // Position 5 lies between the first two, and the search has to pick the one at 8.
    calculator.view()->setCursorLocation(5);
    FindBar* bar = calculator.widget->findBar();
    QTest::keyClick(calculator.textView(), Qt::Key_F, Qt::ControlModifier);
    // After "a" alone the match at 8 is already current. The space that follows narrows the search
    // and must not step on to 16.
    QTest::keyClicks(bar->field(), QStringLiteral("a "));
    // From the cursor on.
    QCOMPARE(bar->currentMatch(), 1);
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("2 of 3"));

    QTest::keyClick(bar->field(), Qt::Key_Return);
    QCOMPARE(bar->currentMatch(), 2);
    // Stepping past the last match wraps to the first; Shift+Return below wraps the other way,
    // from index 0 back to 2.
    QTest::keyClick(bar->field(), Qt::Key_Return);
    QCOMPARE(bar->currentMatch(), 0);
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("1 of 3"));
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(bar->currentMatch(), 2);
    QTest::keyClick(bar->field(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(bar->currentMatch(), 1);
    QTest::keyClick(bar->field(), Qt::Key_F3);
    QCOMPARE(bar->currentMatch(), 2);
    QCOMPARE(selection(calculator), std::make_pair(16, 18));
    calculator.window.grab().save(QDir::temp().filePath(QStringLiteral("kalo-find-bar.png")));

    // F3 in the text, the bar closed, goes on with the same search.
    QTest::keyClick(bar->field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    // Escape closed the bar on the last match, index 2, so one step forward reopens it and wraps
    // to index 0.
    QTest::keyClick(calculator.textView(), Qt::Key_F3);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->currentMatch(), 0);
}

void TestFindBar::escapeLeavesCursorAtMatch()
{
    DockCalculator calculator;
    // Typing leaves the cursor at the end of the text, after "food". The search below therefore
    // has to wrap round to reach the match at 10.
    type(calculator.textView(), QStringLiteral("rent 1200\nfood 300\nrent 50"));
    FindBar* bar = calculator.widget->findBar();
    QTest::keyClick(calculator.textView(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(bar->field(), QStringLiteral("food"));
    QTest::keyClick(bar->field(), Qt::Key_Escape);

    QVERIFY(!bar->isVisible());
    QVERIFY(calculator.textView()->hasFocus());
    // The match stays selected after the bar has closed, which is why the next typing replaces
    // "food" instead of going in beside it.
    QCOMPARE(selection(calculator), std::make_pair(10, 14));
    QVERIFY(calculator.textView()->extraSelections().isEmpty());
    // Typing goes on at the match.
    type(calculator.textView(), QStringLiteral("tea"));
    QCOMPARE(calculator.view()->text(), QStringLiteral("rent 1200\ntea 300\nrent 50"));

    // A selection of one line opens the bar on it.
    calculator.view()->setCursorLocation(0);
    QTextCursor cursor = calculator.textView()->textCursor();
    // "tea" is one letter shorter than "food", so the second "rent" now covers 18 to 22 instead of
    // 19 to 23.
    cursor.setPosition(18);
    cursor.setPosition(22, QTextCursor::KeepAnchor);
    calculator.textView()->setTextCursor(cursor);
    QTest::keyClick(calculator.textView(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(bar->searchedText(), QStringLiteral("rent"));
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("2 of 2"));
}

void TestFindBar::followsEdits()
{
    DockCalculator calculator;
    calculator.view()->setText(QStringLiteral("x 1\nx 2"));
    FindBar* bar = calculator.widget->findBar();
    bar->open();
    bar->setSearchedText(QStringLiteral("x"));
    QCOMPARE(bar->matches().size(), 2);
    // The search has selected a match. Moving the cursor to the end of the text, position 7, takes
    // it off that match before typing starts; otherwise the new line would replace the selected
    // "x".
    calculator.view()->setCursorLocation(7);
    calculator.textView()->setFocus();
    type(calculator.textView(), QStringLiteral("\nx 3"));
    // Typing with the bar open goes where the cursor is, never over a match.
    QCOMPARE(calculator.view()->text(), QStringLiteral("x 1\nx 2\nx 3"));
    QCOMPARE(bar->matches(), (QList<int>{0, 4, 8}));
    // Only the total is pinned here. Which match counts as current after an edit is left open.
    QCOMPARE(bar->countLabel()->text().endsWith(QStringLiteral(" of 3")), true);
}

void TestFindBar::matchOnWrappedLine()
{
    DockCalculator calculator(QSize(300, 300));
    const QString longLine = QStringLiteral("one two three four five six seven eight nine ten "
                                            "eleven twelve thirteen 7*6");
    calculator.view()->setText(QStringLiteral("start\n") + longLine);
    QCoreApplication::processEvents();
    const QTextBlock block = calculator.view()->calcTextStorage()->findBlockByNumber(1);
    // If the line did not wrap at this window width, the check at the end would say nothing about
    // wrapped lines.
    QVERIFY2(block.layout()->lineCount() > 1, "the long line wraps");
    calculator.view()->setCursorLocation(0);
    FindBar* bar = calculator.widget->findBar();
    bar->open();
    bar->setSearchedText(QStringLiteral("7*6"));
    // "start" and its line break take 6 characters and the long line has 75, so the match starts
    // at 6 + 75 - 3 = 78. Within its own paragraph that is position 72.
    const int at = 6 + int(longLine.size()) - 3;
    QCOMPARE(bar->matches(), QList<int>{at});
    QCOMPARE(selection(calculator), std::make_pair(at, at + 3));
    // The match sits on a later visual line of its paragraph.
    QVERIFY(block.layout()->lineForTextPosition(at - block.position()).lineNumber() > 0);
}

KALO_TEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
