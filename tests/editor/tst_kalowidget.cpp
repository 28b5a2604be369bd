// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator end to end: typing in the real editor on the offscreen platform, the real
// engine computing in the background, results in the column on the right rows.
#include "EditorTestSupport.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

using namespace EditorTestSupport;

class TestKaloWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { EditorTestSupport::initTestCase(); }
    void typingShowsResultsOnTheirRows();
    void editsMoveResultsWithTheirLines();
    void sameTextKeepsResults();
    void settingsBeforePlacement();
    void screenshotOfTypicalDocument();
};

namespace
{

QStringList shownResults(DockCalculator& calculator)
{
    QStringList shown;
    for (std::int64_t row = 0; row < calculator.results()->resultsCount(); ++row)
        shown.append(calculator.shownResult(row));
    return shown;
}

} // namespace

void TestKaloWidget::typingShowsResultsOnTheirRows()
{
    DockCalculator calculator;
    type(calculator.textView(), QStringLiteral("Rent: 1200\nCoffee 2 * 8.90\n'note'\ntotal"));
    const QStringList expected{"1,200", "17.8", "", "1,217.8"};
    QTRY_COMPARE(shownResults(calculator), expected);
    QCOMPARE(calculator.widget.text(),
             QStringLiteral("Rent: 1200\nCoffee 2 * 8.90\n'note'\ntotal"));

    // A line without a result clears what its row showed.
    calculator.widget.setCursorLocation(10);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTRY_COMPARE(shownResults(calculator), (QStringList{"", "17.8", "", "17.8"}));
}

void TestKaloWidget::editsMoveResultsWithTheirLines()
{
    DockCalculator calculator;
    calculator.widget.setText(QStringLiteral("1\n2\n3"));
    QTRY_COMPARE(shownResults(calculator), (QStringList{"1", "2", "3"}));
    const double thirdBaseline = calculator.results()->baselineY(2);

    // A new line at the top moves every result one row down.
    calculator.widget.setCursorLocation(0);
    type(calculator.textView(), QStringLiteral("10\n"));
    QTRY_COMPARE(shownResults(calculator), (QStringList{"10", "1", "2", "3"}));
    QVERIFY(calculator.results()->baselineY(3) > thirdBaseline);
    QCOMPARE(calculator.results()->baselineY(2), thirdBaseline);

    // Deleting the first two lines leaves two rows.
    QTextCursor cursor = calculator.textView()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    calculator.textView()->setTextCursor(cursor);
    QTest::keyClick(calculator.textView(), Qt::Key_Delete);
    QTRY_COMPARE(shownResults(calculator), (QStringList{"2", "3"}));
}

void TestKaloWidget::sameTextKeepsResults()
{
    DockCalculator calculator;
    calculator.widget.setText(QStringLiteral("2*21"));
    QTRY_COMPARE(calculator.shownResult(0), QStringLiteral("42"));
    const std::uint32_t runs = calculator.widget.engine()->modId();
    calculator.widget.setText(QStringLiteral("2*21"));
    QCOMPARE(calculator.widget.engine()->modId(), runs);
    QCOMPARE(calculator.shownResult(0), QStringLiteral("42"));
}

void TestKaloWidget::settingsBeforePlacement()
{
    KaloWidget widget;
    QVERIFY(!widget.font().has_value());
    widget.setMaximumFractionDigits(4);
    widget.setResultPaneWidth(5000); // clamped: the view has no width yet
    QCOMPARE(widget.resultPaneWidth(), widget.view()->resultViewController()->minimalWidth());
    QCOMPARE(widget.maximumFractionDigits(), 4);
    const QFont font = EditorFonts::namedFont(QStringLiteral("Helvetica"), 14);
    widget.setFont(font);
    QCOMPARE(widget.font().value(), font);
    widget.setTextContainerInset(QSizeF(17, 16));
    QCOMPARE(widget.textContainerInset(), QSizeF(17, 16));
}

void TestKaloWidget::screenshotOfTypicalDocument()
{
    DockCalculator calculator(QSize(460, 640));
    const QString document =
        QStringLiteral("Groceries: 12.50 + 3.20 + 7.80\n"
                       "Coffee 2 * 8.90\n"
                       "Tip: 64.80 * 18%\n"
                       "rate = 4.5\n"
                       "Savings: 10000 * (1 + rate / 100) ^ 3\n"
                       "\"just a note\"\n"
                       "Month: total\n"
                       "A long line that wraps because it says a lot before it adds 1 + 2 + 3\n"
                       "5kg - 1.25kg\n"
                       "1234567.891");
    type(calculator.textView(), document);
    calculator.settle();
    QTRY_COMPARE(calculator.shownResult(9), QStringLiteral("1,234,567.89"));
    calculator.widget.setCursorLocation(0);
    calculator.settle();
    calculator.window.grab().save(QStringLiteral("/tmp/kalo-typical.png"));
    QCOMPARE(calculator.widget.text(), document);
}

QTEST_MAIN(TestKaloWidget)
#include "tst_kalowidget.moc"
