// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator view on the offscreen platform: typing and the cursor, operator symbols,
// undo per line, the clipboard, the column width and its separator, baselines from layout.
#include "DraggableLineView.h"
#include "EditorTestSupport.h"
#include "GuiTestMain.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using namespace EditorTestSupport;

class TestCalculatorView : public QObject
{
    Q_OBJECT
private slots:
    void cursorAfterEdits_data();
    void cursorAfterEdits();
    void setTextPutsCursorAtEndUnlessCursorIsSet();
    void setTextEmptiesUndoHistory();

    void operatorSymbols_data();
    void operatorSymbols();
    void symbolsSurviveUndoAndRedo();
    void typedLineIsOneUndoStep();
    void mostOfTextReplaced_data();
    void mostOfTextReplaced();
    void replaceTextIsOneUndoStep();
    void redoKeys_data();
    void redoKeys();

    void copyCarriesResults();
    void cutLeavesPlainTextRemoved();
    void pasteStripsResultsAndConvertsOperators();
    void pastedLinesGoInAsOneStretchEach();
    void richTextPastesPlainText();
    void addressListsAreNotText();

    void freshViewClampsToNarrowestColumn();
    void separatorDragClamps_data();
    void separatorDragClamps();
    void separatorFadesAndPassesEventsWhenNotEditable();
    void fontChangeRestylesAndReclamps();
    void textWrapsBeforeTheColumn();
    void nothingMovesWhenTheScrollBarComes();

    void resultsSitOnTheLastLineBaseline();
    void decimalSeparatorsLineUp();
    void resultsCountFollowsParagraphs();
    void resultsScrollWithText();
};

void TestCalculatorView::cursorAfterEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("typed"); // empty: Backspace
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");

    QTest::newRow("typing in the middle") << "1234" << 2 << 2 << "9"
                                          << "12934" << 3;
    QTest::newRow("typing an operator") << "12" << 1 << 1 << "*"
                                        << "1*2" << 2;
    QTest::newRow("typing over a selection") << "1234" << 1 << 3 << "x"
                                             << "1x4" << 2;
    QTest::newRow("deleting a selection") << "1234" << 1 << 3 << ""
                                          << "14" << 1;
    QTest::newRow("new line in the middle") << "1234" << 2 << 2 << "\n"
                                            << "12\n34" << 3;
}

void TestCalculatorView::cursorAfterEdits()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(int, cursor);

    DockView dock;
    dock.view->setText(text);
    QCoreApplication::processEvents();
    QTextCursor selection = dock.textView()->textCursor();
    selection.setPosition(selectionStart);
    selection.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    dock.textView()->setTextCursor(selection);
    if (typed.isEmpty())
        QTest::keyClick(dock.textView(), Qt::Key_Backspace);
    else
        type(dock.textView(), typed);
    QCoreApplication::processEvents(); // the selection is restored after the edit
    QCOMPARE(dock.view->text(), result);
    QCOMPARE(dock.view->cursorLocation(), cursor);
    QVERIFY(!dock.textView()->textCursor().hasSelection());
}

void TestCalculatorView::setTextPutsCursorAtEndUnlessCursorIsSet()
{
    DockView dock;
    dock.view->setText(QStringLiteral("1+1\n2+2"));
    QCoreApplication::processEvents();
    QCOMPARE(dock.view->cursorLocation(), 7);

    dock.view->setText(QStringLiteral("3+3\n4+4"));
    dock.view->setCursorLocation(2); // before the restore of the selection runs
    QCoreApplication::processEvents();
    QCOMPARE(dock.view->cursorLocation(), 2);

    dock.view->setCursorLocation(1000);
    QCOMPARE(dock.view->cursorLocation(), 7);
}

void TestCalculatorView::setTextEmptiesUndoHistory()
{
    DockView dock;
    type(dock.textView(), QStringLiteral("12"));
    dock.view->setText(QStringLiteral("5"));
    QVERIFY(!dock.view->calcTextStorage()->isUndoAvailable());
    dock.textView()->undo();
    QCOMPARE(dock.view->text(), QStringLiteral("5"));
}

void TestCalculatorView::operatorSymbols_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("three operators") << "6*7-1/2" << QString::fromUtf16(u"6×7−1÷2");
    QTest::newRow("typed multiplication sign stays")
        << QString::fromUtf16(u"6×7") << QString::fromUtf16(u"6×7");
    QTest::newRow("plus and caret unchanged") << "1+2^3"
                                              << "1+2^3";
    QTest::newRow("operator after a symbol") << "2*-3" << QString::fromUtf16(u"2×−3");
}

void TestCalculatorView::operatorSymbols()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    DockView dock;
    type(dock.textView(), typed);
    QCOMPARE(dock.shownText(), shown);
    QCOMPARE(dock.view->text(), typed);

    // Set as a whole, the text shows the same.
    dock.view->setText(typed + u'\n' + typed);
    QCOMPARE(dock.shownText(), shown + u'\n' + shown);
    QCOMPARE(dock.view->text(), typed + u'\n' + typed);

    // A symbol typed right after a converted one is still the user's own character.
    dock.view->setText(QStringLiteral("2*"));
    dock.view->setCursorLocation(2);
    type(dock.textView(), QString::fromUtf16(u"×"));
    QCOMPARE(dock.view->text(), QString::fromUtf16(u"2*×"));
}

void TestCalculatorView::symbolsSurviveUndoAndRedo()
{
    DockView dock;
    type(dock.textView(), QStringLiteral("8/2"));
    QTest::keyClick(dock.textView(), Qt::Key_Backspace);
    QCOMPARE(dock.view->text(), QStringLiteral("8/"));
    dock.textView()->undo();
    QCOMPARE(dock.view->text(), QStringLiteral("8/2"));
    dock.textView()->undo();
    QCOMPARE(dock.view->text(), QString());
    dock.textView()->redo();
    QCOMPARE(dock.view->text(), QStringLiteral("8/2"));
    QCOMPARE(dock.shownText(), QString::fromUtf16(u"8÷2"));
}

void TestCalculatorView::typedLineIsOneUndoStep()
{
    DockView dock;
    type(dock.textView(), QStringLiteral("12*3\n4-1"));
    QCOMPARE(dock.view->text(), QStringLiteral("12*3\n4-1"));
    dock.textView()->undo(); // the second line's typing
    QCOMPARE(dock.view->text(), QStringLiteral("12*3\n"));
    dock.textView()->undo(); // the first line with its line break
    QCOMPARE(dock.view->text(), QString());
}

void TestCalculatorView::mostOfTextReplaced_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::function<void(DockView&)>>("edit");
    QTest::addColumn<bool>("told");
    using Edit = std::function<void(DockView&)>;
    const QString text = QStringLiteral("rent 1200\nfood 3*4");
    QTest::newRow("everything typed over") << text << Edit([](DockView& dock) {
        dock.textView()->selectAll();
        type(dock.textView(), QStringLiteral("x"));
    }) << true;
    QTest::newRow("everything pasted over") << text << Edit([](DockView& dock) {
        dock.textView()->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        dock.textView()->paste();
    }) << true;
    QTest::newRow("everything deleted") << text << Edit([](DockView& dock) {
        dock.textView()->selectAll();
        QTest::keyClick(dock.textView(), Qt::Key_Backspace);
    }) << true;
    QTest::newRow("everything cut") << text << Edit([](DockView& dock) {
        dock.textView()->selectAll();
        dock.textView()->cut();
    }) << true;
    QTest::newRow("the text set anew")
        << text << Edit([](DockView& dock) { dock.view->setText(QStringLiteral("new")); }) << true;
    QTest::newRow("most of it typed over") << text << Edit([](DockView& dock) {
        QTextCursor cursor = dock.textView()->textCursor();
        cursor.setPosition(4);
        cursor.setPosition(18, QTextCursor::KeepAnchor);
        dock.textView()->setTextCursor(cursor);
        type(dock.textView(), QStringLiteral("7"));
    }) << true;
    QTest::newRow("half of it typed over") << QStringLiteral("abcd") << Edit([](DockView& dock) {
        QTextCursor cursor = dock.textView()->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        dock.textView()->setTextCursor(cursor);
        type(dock.textView(), QStringLiteral("x"));
    }) << false;
    QTest::newRow("typing") << text << Edit([](DockView& dock) {
        type(dock.textView(), QStringLiteral("+1\n2"));
    }) << false;
    QTest::newRow("the last of two characters deleted")
        << QStringLiteral("12")
        << Edit([](DockView& dock) { QTest::keyClick(dock.textView(), Qt::Key_Backspace); })
        << false;
}

void TestCalculatorView::mostOfTextReplaced()
{
    QFETCH(QString, text);
    QFETCH(std::function<void(DockView&)>, edit);
    QFETCH(bool, told);
    DockView dock;
    dock.view->setText(text);
    QCoreApplication::processEvents();
    QSignalSpy replaced(dock.view, &CalculatorView::mostOfTextReplaced);
    edit(dock);
    QCOMPARE(replaced.size(), told ? 1 : 0);
    if (told)
        QCOMPARE(replaced.constFirst().constFirst().toString(), text);
}

void TestCalculatorView::replaceTextIsOneUndoStep()
{
    DockView dock;
    type(dock.textView(), QStringLiteral("8/2\n"));
    QSignalSpy replaced(dock.view, &CalculatorView::mostOfTextReplaced);
    dock.view->replaceText(QStringLiteral("rent 1200\n3*4"));
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(replaced.constFirst().constFirst().toString(), QStringLiteral("8/2\n"));
    QCOMPARE(dock.shownText(), QString::fromUtf16(u"rent 1200\n3×4"));
    QCoreApplication::processEvents();
    QCOMPARE(dock.view->cursorLocation(), 0);

    // Typing after it is a step of its own; the replacement goes back whole.
    type(dock.textView(), QStringLiteral("x"));
    dock.textView()->undo();
    QCOMPARE(dock.view->text(), QStringLiteral("rent 1200\n3*4"));
    dock.textView()->undo();
    QCOMPARE(dock.view->text(), QStringLiteral("8/2\n"));
    QCOMPARE(dock.shownText(), QString::fromUtf16(u"8÷2\n"));
    dock.textView()->redo();
    QCOMPARE(dock.view->text(), QStringLiteral("rent 1200\n3*4"));
}

void TestCalculatorView::redoKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

void TestCalculatorView::redoKeys()
{
    QFETCH(QKeySequence, keys);
    DockView dock;
    dock.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dock.window));
    type(dock.textView(), QStringLiteral("12*3\n4"));
    QTest::keyClick(dock.textView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dock.view->text(), QStringLiteral("12*3\n"));
    QTest::keySequence(dock.textView(), keys);
    QCOMPARE(dock.view->text(), QStringLiteral("12*3\n4"));
    // Nothing left to redo: the text stays.
    QTest::keySequence(dock.textView(), keys);
    QCOMPARE(dock.view->text(), QStringLiteral("12*3\n4"));
}

void TestCalculatorView::copyCarriesResults()
{
    DockView dock;
    dock.view->setText(QStringLiteral("2+2\n3*3"));
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("4")), 0);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("9")), 1);
    QCoreApplication::processEvents();
    dock.textView()->selectAll();
    dock.textView()->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2+2\t= 4\n3*3\t= 9\n"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});

    // The first line without its line feed: no result.
    QTextCursor cursor = dock.textView()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    dock.textView()->setTextCursor(cursor);
    dock.textView()->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2+2"));
}

void TestCalculatorView::cutLeavesPlainTextRemoved()
{
    DockView dock;
    dock.view->setText(QStringLiteral("10/4\nnext"));
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("2.5")), 0);
    QTextCursor cursor = dock.textView()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    dock.textView()->setTextCursor(cursor);
    dock.textView()->cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10/4\t= 2.5\n"));
    QCOMPARE(dock.view->text(), QStringLiteral("next"));
}

void TestCalculatorView::pasteStripsResultsAndConvertsOperators()
{
    DockView dock;
    dock.view->setText(QStringLiteral("start"));
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(QStringLiteral("2+2\t= 4\r\n3*3\t= 9\r\n"));
    dock.textView()->paste();
    QCOMPARE(dock.view->text(), QStringLiteral("start2+2\n3*3\n"));
    QCOMPARE(dock.shownText(), QString::fromUtf16(u"start2+2\n3×3\n"));
    QCoreApplication::processEvents();
    QCOMPARE(dock.view->cursorLocation(), 13);
    dock.textView()->undo(); // a paste is one step
    QCOMPARE(dock.view->text(), QStringLiteral("start"));
}

// The symbols shown for the operators carry no mark of their own, so a paste of many lines full
// of them goes in as one stretch a line, not one between every two operators; a symbol pasted as
// such is the one that carries a mark, and stays.
void TestCalculatorView::pastedLinesGoInAsOneStretchEach()
{
    DockView dock;
    QString pasted;
    for (int line = 0; line < 2000; ++line)
        pasted += QStringLiteral("2024-05-01 GET /api/items/%1 took 3*4 ms\n").arg(line);
    pasted += QString::fromUtf16(u"6 × 7 − 1 ÷ 2");
    QGuiApplication::clipboard()->setText(pasted);
    dock.textView()->paste();
    QCOMPARE(dock.view->text(), pasted);
    QTextDocument* document = dock.view->calcTextStorage();
    QCOMPARE(document->blockCount(), 2001);
    for (QTextBlock block = document->firstBlock(); block != document->lastBlock();
         block = block.next()) {
        int fragments = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            ++fragments;
        QCOMPARE(fragments, 1);
    }
    QCOMPARE(dock.shownText().section(u'\n', 0, 0),
             QString::fromUtf16(u"2024−05−01 GET ÷api÷items÷0 took 3×4 ms"));
    QCOMPARE(dock.shownText().section(u'\n', -1), QString::fromUtf16(u"6 × 7 − 1 ÷ 2"));
    // Undo and redo keep which symbols stand for operators.
    dock.textView()->undo();
    QCOMPARE(dock.view->text(), QString());
    dock.textView()->redo();
    QCOMPARE(dock.view->text(), pasted);
}

void TestCalculatorView::richTextPastesPlainText()
{
    DockView dock;
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>7*6</b>"));
    data->setText(QStringLiteral("7*6"));
    QGuiApplication::clipboard()->setMimeData(data);
    dock.textView()->paste();
    QCOMPARE(dock.view->text(), QStringLiteral("7*6"));
    const QTextCharFormat format =
        dock.view->calcTextStorage()->begin().begin().fragment().charFormat();
    QVERIFY(!format.hasProperty(QTextFormat::FontWeight));
}

void TestCalculatorView::addressListsAreNotText()
{
    // What a file manager offers for a copied file.
    DockView dock;
    dock.view->setText(QStringLiteral("1+1"));
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/prices.txt"))});
    QGuiApplication::clipboard()->setMimeData(files);
    QVERIFY(!dock.textView()->canPaste());
    dock.textView()->paste();
    QCOMPARE(dock.view->text(), QStringLiteral("1+1"));
}

void TestCalculatorView::freshViewClampsToNarrowestColumn()
{
    CalculatorView view; // empty frame: no room for a column of 200
    QCOMPARE(view.resultPaneWidth(), view.resultViewController()->minimalWidth());
    QCOMPARE(view.resultViewController()->resultPaneWidth(), view.resultPaneWidth());
}

void TestCalculatorView::separatorDragClamps_data()
{
    QTest::addColumn<int>("dropX");
    QTest::addColumn<QString>("expected"); // "upper", "lower" or a width

    QTest::newRow("far left keeps 200 for the text") << 5 << "upper";
    QTest::newRow("far right stops at the narrowest column") << 455 << "lower";
    QTest::newRow("in between follows the pointer") << 260 << "200";
}

void TestCalculatorView::separatorDragClamps()
{
    QFETCH(int, dropX);
    QFETCH(QString, expected);
    DockView dock;
    DraggableLineView* separator = dock.view->resultsSeparatorView();
    QWidget* viewport = dock.textView()->viewport();
    const double content = dock.textView()->contentWidth();
    // The line lies resultPaneWidth from the right edge.
    QCOMPARE(separator->geometry().x() + 5, qRound(content - dock.view->resultPaneWidth()));

    const QPoint grab(5, 100);
    QTest::mouseMove(separator, grab);
    QTest::mousePress(separator, Qt::LeftButton, Qt::NoModifier, grab);
    QVERIFY(!dock.textView()->isEditable()); // no editing while dragging
    QTest::mouseMove(separator, separator->mapFrom(viewport, QPoint(dropX, 100)));
    QTest::mouseRelease(separator, Qt::LeftButton, Qt::NoModifier,
                        separator->mapFrom(viewport, QPoint(dropX, 100)));
    QVERIFY(dock.textView()->isEditable());

    double width = 0;
    if (expected == u"upper")
        width = content - 200;
    else if (expected == u"lower")
        width = dock.results()->minimalWidth();
    else
        width = content - dropX;
    QCOMPARE(dock.view->resultPaneWidth(), width);
    QCOMPARE(dock.results()->resultPaneWidth(), width);
    QCOMPARE(dock.textView()->resultPaneWidth(), width);
    QCOMPARE(separator->geometry().x() + 5, qRound(content - width));
}

void TestCalculatorView::separatorFadesAndPassesEventsWhenNotEditable()
{
    DockView dock;
    DraggableLineView* separator = dock.view->resultsSeparatorView();
    QCOMPARE(separator->alphaValue(), 0.0); // hidden until the pointer comes
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), separator->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(separator, &enter);
    QCOMPARE(separator->alphaValue(), 1.0);
    QVERIFY(dock.textView()->disableMouseEvents());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(separator, &leave);
    QCOMPARE(separator->alphaValue(), 0.0);
    QVERIFY(!dock.textView()->disableMouseEvents());

    dock.view->setEditable(false);
    QVERIFY(!dock.textView()->isEditable());
    QVERIFY(separator->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QPoint onLine = separator->geometry().center();
    QCOMPARE(dock.textView()->viewport()->childAt(onLine), nullptr);
    type(dock.textView(), QStringLiteral("1"));
    QCOMPARE(dock.view->text(), QString());

    dock.view->setEditable(true);
    QCOMPARE(dock.textView()->viewport()->childAt(onLine), separator);
}

void TestCalculatorView::fontChangeRestylesAndReclamps()
{
    DockView dock;
    dock.view->setText(QStringLiteral("5kg\n1+1"));
    dock.view->setResultPaneWidth(0); // the narrowest column for the 18-pixel font
    const double narrow18 = dock.view->resultPaneWidth();
    dock.view->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 36));
    const QTextBlock first = dock.view->calcTextStorage()->firstBlock();
    QCOMPARE(first.layout()->formats().first().format.font().pixelSize(), 36);
    QCOMPARE(first.layout()->formats().last().format.font().pixelSize(), 25);
    QCOMPARE(first.blockFormat().bottomMargin(), 18.0);
    QCOMPARE(first.next().blockFormat().bottomMargin(), 18.0);
    QVERIFY(dock.view->resultPaneWidth() > narrow18);
    QCOMPARE(dock.view->resultPaneWidth(), dock.results()->minimalWidth());

    // The spacing factor alone changes nothing on screen; the next font does.
    dock.view->setParagraphSpacingK(1.0f);
    QCOMPARE(first.blockFormat().bottomMargin(), 18.0);
    dock.view->setFont(dock.view->font());
    QCOMPARE(dock.view->calcTextStorage()->firstBlock().blockFormat().bottomMargin(), 36.0);
}

void TestCalculatorView::textWrapsBeforeTheColumn()
{
    DockView dock;
    const int content = dock.textView()->contentWidth();
    QCOMPARE(dock.textView()->lineWrapColumnOrWidth(), int(content - dock.view->resultPaneWidth()));
    dock.window.resize(600, 400);
    dock.view->resize(600, 400);
    QCoreApplication::processEvents();
    QCOMPARE(dock.textView()->lineWrapColumnOrWidth(),
             int(dock.textView()->contentWidth() - dock.view->resultPaneWidth()));
}

// The text, the separator and the results lay out as if the scroll bar were always there, so
// that none of them moves when it comes or goes.
void TestCalculatorView::nothingMovesWhenTheScrollBarComes()
{
    DockView dock;
    dock.view->setText(QStringLiteral("1.5\n1234"));
    QCoreApplication::processEvents();
    const auto placeResults = [&] {
        dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("1.5")), 0);
        dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("1234")), 1);
        dock.view->setCursorLocation(0);
        QCoreApplication::processEvents();
    };
    placeResults();
    QScrollBar* bar = dock.textView()->verticalScrollBar();
    QVERIFY(!bar->isVisible());
    const double x0 = dock.results()->resultViewAt(0)->frame().x();
    const double x1 = dock.results()->resultViewAt(1)->frame().x();
    const QRect separator = dock.view->resultsSeparatorView()->geometry();
    const int wrapWidth = dock.textView()->lineWrapColumnOrWidth();

    dock.view->setText(QStringLiteral("1.5\n1234") + QString(40, u'\n'));
    placeResults();
    QVERIFY(bar->isVisible());
    QCOMPARE(dock.results()->resultViewAt(0)->frame().x(), x0);
    QCOMPARE(dock.results()->resultViewAt(1)->frame().x(), x1);
    QCOMPARE(dock.view->resultsSeparatorView()->geometry().x(), separator.x());
    QCOMPARE(dock.textView()->lineWrapColumnOrWidth(), wrapWidth);
    // The results stay clear of the bar.
    QVERIFY(dock.results()->resultViewAt(1)->frame().right() <=
            dock.textView()->viewport()->width());
}

void TestCalculatorView::resultsSitOnTheLastLineBaseline()
{
    DockView dock;
    dock.view->setText(QStringLiteral("1\nA long line that wraps over three lines because it "
                                      "has so many words in it 2+3\n5kg"));
    for (int row = 0; row < 3; ++row)
        dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("1")), row);
    QCoreApplication::processEvents();
    QTextDocument* document = dock.view->calcTextStorage();
    const QTextBlock wrapped = document->findBlockByNumber(1);
    QVERIFY(wrapped.layout()->lineCount() >= 3);

    for (int row = 0; row < 3; ++row) {
        const QTextBlock block = document->findBlockByNumber(row);
        const QTextLayout* layout = block.layout();
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        const double baseline = layout->position().y() + last.y() + last.ascent();
        QCOMPARE(dock.results()->baselineY(row), baseline);
        // The result's text baseline is the line's, on screen.
        NumberMomentaryButton* button = dock.results()->resultViewAt(row);
        QVERIFY(button);
        const double shownBaseline = button->frame().bottom() + button->baselineOffsetFromBottom();
        QCOMPARE(shownBaseline, std::round(baseline));
    }
    // "5kg": the unit's smaller font does not move the line's baseline.
    const QTextLine unitLine = document->findBlockByNumber(2).layout()->lineAt(0);
    QCOMPARE(unitLine.ascent(), QFontMetricsF(dock.view->font()).ascent());
}

void TestCalculatorView::decimalSeparatorsLineUp()
{
    DockView dock;
    const QStringList values{"1", "1234567.891", "-0.5", "9.999", "12.5", "-42"};
    dock.view->setText(QStringList(values.size(), QStringLiteral("x")).join(u'\n'));
    for (int row = 0; row < values.size(); ++row)
        dock.results()->setResult(
            Value::number(Decimal::decimalNumberWithString(values[row].toStdString())), row);
    QCoreApplication::processEvents();
    const double column = dock.textView()->contentWidth() - dock.results()->decimalAlignerOffset();
    const QFontMetricsF metrics(dock.view->font());
    for (int row = 0; row < values.size(); ++row) {
        NumberMomentaryButton* button = dock.results()->resultViewAt(row);
        QVERIFY(button);
        QCOMPARE(button->frame().x() + button->decimalSeparatorOffset(), column);
    }
    // Below -1 nothing but the minus sign and digits; above -1 the integer part is "0".
    QCOMPARE(dock.results()->resultViewAt(2)->text(), QStringLiteral("-0.5"));
    QCOMPARE(dock.results()->resultViewAt(2)->decimalSeparatorOffset(),
             metrics.horizontalAdvance(QStringLiteral("0")));
    // Rounded up to 10, placed by its integer part 9.
    QCOMPARE(dock.results()->resultViewAt(3)->text(), QStringLiteral("10"));
    QCOMPARE(dock.results()->resultViewAt(3)->decimalSeparatorOffset(),
             metrics.horizontalAdvance(QStringLiteral("9")));
}

void TestCalculatorView::resultsCountFollowsParagraphs()
{
    DockView dock;
    dock.view->setText(QStringLiteral("1\n2\n3\n"));
    QCOMPARE(dock.results()->resultsCount(), 3); // no result for the empty last line
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("3")), 2);
    QTextCursor cursor(dock.view->calcTextStorage());
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    cursor.removeSelectedText(); // the first line goes; the last result goes with the count
    QCOMPARE(dock.results()->resultsCount(), 2);
    QVERIFY(!dock.results()->resultAt(1));
    dock.view->setText(QString());
    QCOMPARE(dock.results()->resultsCount(), 0);
}

void TestCalculatorView::resultsScrollWithText()
{
    DockView dock;
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(QString::number(i));
    dock.view->setText(lines.join(u'\n'));
    for (int row = 0; row < 1000; ++row)
        dock.results()->setResult(
            Value::number(Decimal::decimalNumberWithString(std::to_string(row))), row);
    dock.view->setCursorLocation(0);
    QCoreApplication::processEvents();
    // Buttons exist for the rows in sight only.
    QVERIFY(dock.results()->shownRows().size() < 40);
    QCOMPARE(dock.results()->shownRows().first(), 0);

    QScrollBar* bar = dock.textView()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const QList<std::int64_t> rows = dock.results()->shownRows();
    QVERIFY(rows.first() > 400 && rows.last() < 600);
    for (const std::int64_t row : rows) {
        NumberMomentaryButton* button = dock.results()->resultViewAt(row);
        QCOMPARE(button->text(), QString::number(row));
        const double shownBaseline = button->frame().bottom() + button->baselineOffsetFromBottom();
        QCOMPARE(shownBaseline + bar->value(), std::round(dock.results()->baselineY(row)));
    }
}

KALO_TEST_MAIN(TestCalculatorView)
#include "tst_calculatorview.moc"
