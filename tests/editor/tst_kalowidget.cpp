// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator end to end: typing in the real editor on the offscreen platform, the real
// engine computing in the background, results in the column on the right rows.
#include "EditorTestSupport.h"
#include "GuiTestMain.h"
#include "HonestAnswers.h"
#include "ResultText.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace EditorTestSupport;

class TestKaloWidget : public QObject
{
    Q_OBJECT
private slots:
    void typingShowsResultsOnTheirRows();
    void editsMoveResultsWithTheirLines();
    void sameTextKeepsResults();
    void keystrokesInOneGoStartOneRun();
    void editRunsFromItsLine();
    void aKeystrokeCopiesNoMoreThanItsPiece();
    void rowsDroppedAndRestoredBeforeARunComeBack();
    void aLineWithinAParagraphLeavesTheRowsInPlace();
    void anotherLocaleReadsEveryLineAgain();
    void settingsBeforePlacement();
    void screenshotOfTypicalDocument();
    void answersInTheColumn_data();
    void answersInTheColumn();
    void honestAnswersInTheWindow_data();
    void honestAnswersInTheWindow();
};

namespace
{

// What the column holds for a row, shown or not.
QString heldResult(DockCalculator& calculator, std::int64_t row)
{
    QCoreApplication::processEvents();
    return ResultText::rawForm(calculator.results()->resultAt(row));
}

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
    QCOMPARE(calculator.view()->text(),
             QStringLiteral("Rent: 1200\nCoffee 2 * 8.90\n'note'\ntotal"));

    // A line without a result clears what its row showed.
    calculator.view()->setCursorLocation(10);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QTRY_COMPARE(shownResults(calculator), (QStringList{"", "17.8", "", "17.8"}));
}

void TestKaloWidget::editsMoveResultsWithTheirLines()
{
    DockCalculator calculator;
    calculator.view()->setText(QStringLiteral("1\n2\n3"));
    QTRY_COMPARE(shownResults(calculator), (QStringList{"1", "2", "3"}));
    const double thirdBaseline = calculator.results()->baselineY(2);

    // A new line at the top moves every result one row down.
    calculator.view()->setCursorLocation(0);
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
    calculator.view()->setText(QStringLiteral("2*21"));
    QTRY_COMPARE(calculator.shownResult(0), QStringLiteral("42"));
    const std::uint32_t runs = calculator.widget->engine()->modId();
    calculator.view()->setText(QStringLiteral("2*21"));
    QCOMPARE(calculator.widget->engine()->modId(), runs);
    QCOMPARE(calculator.shownResult(0), QStringLiteral("42"));
}

void TestKaloWidget::keystrokesInOneGoStartOneRun()
{
    DockCalculator calculator;
    calculator.view()->setText(QStringLiteral("1"));
    QTRY_COMPARE(calculator.shownResult(0), QStringLiteral("1"));
    const std::uint32_t runs = calculator.widget->engine()->modId();
    QSignalSpy edits(calculator.view(), &CalculatorView::textChanged);
    calculator.view()->setCursorLocation(1);
    type(calculator.textView(), QStringLiteral("+2*3"));
    QCOMPARE(edits.size(), 4);
    // The engine hears of them once the event loop gets past the repaint.
    QCOMPARE(calculator.widget->engine()->modId(), runs);
    QTRY_COMPARE(calculator.shownResult(0), QStringLiteral("7"));
    QCOMPARE(calculator.widget->engine()->modId(), runs + 1);
}

void TestKaloWidget::editRunsFromItsLine()
{
    // Groups of lines that depend on a variable and on the running total above them, so a
    // wrong reuse of either shows in the results.
    QStringList lines;
    for (int group = 0; group < 1000; ++group)
        lines << QStringLiteral("a = %1").arg(group) << QStringLiteral("a * 2")
              << QStringLiteral("total") << QString();
    DockCalculator calculator;
    calculator.view()->setText(lines.join(u'\n'));
    QTRY_COMPARE(heldResult(calculator, 3998), QStringLiteral("2997"));

    QSignalSpy delivered(calculator.widget->engine(), &KaloEngine::resultsCalculated);
    const qsizetype position = calculator.view()->text().lastIndexOf(u"999"_qs);
    calculator.view()->setCursorLocation(std::uint64_t(position));
    type(calculator.textView(), QStringLiteral("1"));
    QTRY_COMPARE(heldResult(calculator, 3998), QStringLiteral("5997"));
    QCOMPARE(heldResult(calculator, 3997), QStringLiteral("3998"));
    QCOMPARE(heldResult(calculator, 3996), QStringLiteral("1999"));
    QCOMPARE(heldResult(calculator, 3995), QString());
    QCOMPARE(heldResult(calculator, 3994), QStringLiteral("2994"));
    // Only the edited line and those below it were sent again.
    const auto firstBatch =
        delivered.constFirst().constFirst().value<QList<KaloEngineOperationLineResult>>();
    QCOMPARE(firstBatch.constFirst().row, 3996);
}

// The engine takes the text at every keystroke while the view goes on editing it: the text it
// gets shares every piece with the one it had but the piece typed into, so a keystroke in a long
// document neither copies the document nor compares it whole with the last one.
void TestKaloWidget::aKeystrokeCopiesNoMoreThanItsPiece()
{
    QString text;
    for (int line = 0; line < 20'000; ++line)
        text += QStringLiteral("rent %1 + 12.50\n").arg(line);
    DockCalculator calculator;
    calculator.view()->setText(text);
    QTRY_COMPARE(heldResult(calculator, 19'999), QStringLiteral("20011.5"));
    KaloEngine* engine = calculator.widget->engine();
    QVERIFY(engine->currentText().pieceCount() > 10);

    for (const qsizetype at : {text.size() / 2, text.size() - 1, qsizetype(0)}) {
        const DocumentText before = engine->currentText();
        const std::uint32_t run = engine->modId();
        calculator.view()->setCursorLocation(std::int32_t(at));
        type(calculator.textView(), QStringLiteral("#"));
        QTRY_VERIFY(engine->modId() != run);
        const DocumentText& now = engine->currentText();
        QCOMPARE(now.size(), before.size() + 1);
        QCOMPARE(now.at(at), u'#');
        const qsizetype shared = now.sharedPieceCount(before);
        QVERIFY2(shared >= now.pieceCount() - 2,
                 qPrintable(QStringLiteral("%1 of %2 pieces shared after typing at %3")
                                .arg(shared)
                                .arg(now.pieceCount())
                                .arg(at)));
    }
    QCOMPARE(calculator.view()->text().count(u'#'), 3);
}

void TestKaloWidget::rowsDroppedAndRestoredBeforeARunComeBack()
{
    DockCalculator calculator;
    calculator.view()->setText(QStringLiteral("1\n2\n3"));
    QTRY_COMPARE(shownResults(calculator), (QStringList{"1", "2", "3"}));

    // The last line goes and comes back before the engine hears of either edit: the text it
    // then gets is the one it knows, yet the column lost the last row's result.
    QTextCursor cursor = calculator.textView()->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    calculator.textView()->setTextCursor(cursor);
    QTest::keyClick(calculator.textView(), Qt::Key_Delete);
    QCOMPARE(calculator.results()->resultsCount(), 2);
    QTest::keyClick(calculator.textView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(calculator.view()->text(), QStringLiteral("1\n2\n3"));
    QTRY_COMPARE(shownResults(calculator), (QStringList{"1", "2", "3"}));
}

// A stored document may hold a line separator (U+2028): the editor shows its paragraph as one
// line with one result, and every row below keeps its own.
void TestKaloWidget::aLineWithinAParagraphLeavesTheRowsInPlace()
{
    DockCalculator calculator;
    calculator.widget->setLocale(QLocale(u"en_US"_qs));
    calculator.view()->setText(u"Rent:\u20281200\n3\n4"_qs);
    QCOMPARE(calculator.results()->resultsCount(), 3);
    QTRY_COMPARE(shownResults(calculator), (QStringList{"1,200", "3", "4"}));
}

void TestKaloWidget::anotherLocaleReadsEveryLineAgain()
{
    DockCalculator calculator;
    calculator.view()->setText(QStringLiteral("1.000 * 2\n2"));
    QTRY_COMPARE(heldResult(calculator, 0), QStringLiteral("2"));
    calculator.widget->setLocale(QLocale(QStringLiteral("de_DE")));
    QTRY_COMPARE(heldResult(calculator, 0), QStringLiteral("2000"));
    QCOMPARE(heldResult(calculator, 1), QStringLiteral("2"));
}

void TestKaloWidget::settingsBeforePlacement()
{
    QPointer<CalculatorView> view;
    {
        auto widget = std::make_unique<KaloWidget>();
        view = widget->view();
        QCOMPARE(view->parentWidget(), widget.get());
        view->setMaximumFractionDigits(4);
        view->setResultPaneWidth(5000); // clamped: the view has no width yet
        QCOMPARE(view->resultPaneWidth(), view->resultViewController()->minimalWidth());
        view->setTextContainerInset(QSizeF(17, 16));

        // Placed in a host's layout, the widget gives its view all its room and keeps its
        // settings.
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget.release());
        host.resize(460, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(view->geometry(), QRect(0, 0, 460, 400));
        QCOMPARE(view->maximumFractionDigits(), 4);
        QCOMPARE(view->textContainerInset(), QSizeF(17, 16));
        view->setResultPaneWidth(200);
        QCOMPARE(view->resultPaneWidth(), 200.0);
    }
    // The host's end is the widget's and its view's.
    QVERIFY(!view);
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
    calculator.view()->setCursorLocation(0);
    calculator.settle();
    calculator.window.grab().save(QStringLiteral("/tmp/kalo-typical.png"));
    QCOMPARE(calculator.view()->text(), document);
}

void TestKaloWidget::answersInTheColumn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("names with digits")
        << "en_US"
        << "R1 = 4700\nR2 = 10000\n1/(1/R1 + 1/R2)" << QStringList{"4,700", "10,000", "3,197.28"};
    QTest::newRow("the signs Kalo draws, typed")
        << "en_US" << QString::fromUtf16(u"3 × 4\n6 ÷ 2\n3 − 2") << QStringList{"12", "3", "1"};
    QTest::newRow("French numbers as French is written")
        << "fr_FR" << QString::fromUtf16(u"1\u202F234,5 + 1\n1\u00A0234,5 + 1")
        << QStringList{QString::fromUtf16(u"1\u202F235,5"), QString::fromUtf16(u"1\u202F235,5")};
    QTest::newRow("exponents") << "en_US"
                               << "1e3 + 1\n6.02E23 * 2\n2.5e-4"
                               << QStringList{"1,001", "1.2E24", "2.5E-4"};
    QTest::newRow("functions") << "en_US"
                               << "ln 10\nlog 1000\nexp 1\nabs(-3)\n5!"
                               << QStringList{"2.3", "3", "2.72", "3", "120"};
    QTest::newRow("a small number is not 0") << "en_US"
                                             << "0.0000001" << QStringList{"1E-7"};
    QTest::newRow("2^64 in the dock window") << "en_US"
                                             << "2^64" << QStringList{"1.8E19"};
}

// Lines typed into the dock window's calculator, worked out by its engine: each shows its answer.
void TestKaloWidget::answersInTheColumn()
{
    QFETCH(QString, locale);
    QFETCH(QString, lines);
    QFETCH(QStringList, shown);

    DockCalculator calculator;
    calculator.widget->setLocale(QLocale(locale));
    type(calculator.textView(), lines);
    QTRY_COMPARE(shownResults(calculator), shown);
    QCOMPARE(calculator.view()->text(), lines);
    calculator.settle();
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    calculator.window.grab().save(QStringLiteral("/tmp/kalo-answers-%1.png").arg(name));
}

void TestKaloWidget::honestAnswersInTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("answers");
    const auto add = [](const char* locale, const auto& table, const char* topic = nullptr) {
        QStringList lines;
        QStringList answers;
        for (const HonestAnswer& answer : table) {
            lines.append(QString::fromUtf8(answer.line));
            answers.append(QString::fromUtf8(answer.answer));
        }
        const QByteArray name = topic ? QByteArray(locale) + ' ' + topic : QByteArray(locale);
        QTest::newRow(name.constData())
            << QString::fromLatin1(locale) << lines.join(u'\n') << answers;
    };
    add("en_US", HonestAnswers::kEnglish);
    add("fr_FR", HonestAnswers::kFrench);
    add("en_IN", HonestAnswers::kIndianEnglish);
    add("en_US", HonestAnswers::kUnitsEnglish, "units");
    add("de_DE", HonestAnswers::kUnitsGerman, "units");
    add("fr_FR", HonestAnswers::kUnitsFrench, "units");
}

// The answers people mean, as the window copies them (a click, Ctrl+Shift+C, copied lines): the
// same as kalocalc's.
void TestKaloWidget::honestAnswersInTheWindow()
{
    QFETCH(QString, locale);
    QFETCH(QString, document);
    QFETCH(QStringList, answers);

    DockCalculator calculator;
    calculator.widget->setLocale(QLocale(locale));
    calculator.view()->setText(document);
    QTRY_COMPARE(calculator.results()->stringResultsArray(), answers);
    for (qsizetype row = 0; row < answers.size(); ++row)
        QCOMPARE(calculator.results()->stringResultAtIndex(row).value_or(QString()), answers[row]);
}

KALO_TEST_MAIN(TestKaloWidget)
#include "tst_kalowidget.moc"
