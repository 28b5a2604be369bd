// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave over the real calculator on the offscreen platform: what the application's
// editor reads from and writes to the widget's view, and the current document going into the
// widget and typing coming back into the file, with real files in a temporary home.
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "GuiTestMain.h"
#include "KaloWidget.h"
#include "KaloWidgetDocumentEditor.h"
#include "MainSingleController.h"
#include "ResultViewController.h"
#include "StorageTestSupport.h"

#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace StorageTestSupport;

namespace
{

// A calculator in a window of the dock mode's size, with the dock mode's insets; the font only
// when asked, since the size the width is told in comes from it.
struct Calculator {
    explicit Calculator(bool withFont = true)
    {
        window.resize(460, 400);
        widget->setLocale(QLocale(QStringLiteral("en_US")));
        view()->setTextContainerInset(QSizeF(24, 24));
        view()->setResultRightOffset(20);
        if (withFont)
            view()->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
        widget->setGeometry(QRect(0, 0, 460, 400));
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        textView()->setFocus();
    }

    CalculatorView* view() { return widget->view(); }
    CalculatorTextView* textView() { return view()->calcTextView(); }

    QWidget window;
    KaloWidget* widget = new KaloWidget(&window);
    KaloWidgetDocumentEditor editor{*widget};
    bool exposed = false;
};

// The autosave started as at launch, with the calculator attached.
struct Autosave {
    explicit Autosave(bool withFont = true) : calculator(withFont)
    {
        controller.start();
        controller.setWidget(&calculator.editor);
    }
    ~Autosave() { controller.stop(); }

    MainSingleController controller;
    Calculator calculator;
};

std::unique_ptr<CalcDoc> storedDocument()
{
    return SingleCalculatorStorage().loadCalcDoc();
}

} // namespace

class TestKaloWidgetDocumentEditor : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<KaloTest::TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void readsAndWritesTheView();
    void documentGoesIntoTheWidget();
    void typingIsSaved();
    void undoneTypingIsNoChange();
    void widgetBeforeItsFont();
    void longDocumentGoesInBySlices_data();
    void longDocumentGoesInBySlices();
    void typingDuringALoad();
    void cursorBeyondTheFirstSlice();
    void replacingDuringALoadKeepsTheWholeForUndo();

private:
    std::unique_ptr<KaloTest::TemporaryHome> m_home;
};

void TestKaloWidgetDocumentEditor::readsAndWritesTheView()
{
    Calculator calculator;
    QVERIFY(calculator.exposed);
    DocumentEditor& editor = calculator.editor;
    CalculatorView* view = calculator.view();

    editor.setText(QStringLiteral("2 * 3\n4 - 1"));
    QCOMPARE(view->text(), QStringLiteral("2 * 3\n4 - 1"));
    QTest::keyClicks(calculator.textView(), QStringLiteral("/2"));
    // The operators as typed, whatever the view shows for them.
    QCOMPARE(editor.text(), QStringLiteral("2 * 3\n4 - 1/2"));

    editor.setMaximumFractionDigits(5);
    QCOMPARE(view->maximumFractionDigits(), 5);
    QCOMPARE(editor.maximumFractionDigits(), 5);

    editor.setCursorLocation(3);
    QCOMPARE(view->cursorLocation(), 3);
    editor.setCursorLocation(1000);
    QCOMPARE(editor.cursorLocation(), 13);

    // The view clamps the width; the editor tells what it took.
    editor.setResultPaneWidth(198);
    QCOMPARE(editor.resultPaneWidth(), 198.0);
    editor.setResultPaneWidth(5000);
    QCOMPARE(editor.resultPaneWidth(), view->resultPaneWidth());
    QVERIFY(editor.resultPaneWidth() < 460);

    QCOMPARE(editor.fontSize(), 18.0);
    view->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 24));
    QCOMPARE(editor.fontSize(), 24.0);
}

void TestKaloWidgetDocumentEditor::documentGoesIntoTheWidget()
{
    storeDocument(QStringLiteral("price = 12\nprice * 3"), 4, 11);
    Autosave autosave;
    CalculatorView* view = autosave.calculator.view();
    QCOMPARE(view->text(), QStringLiteral("price = 12\nprice * 3"));
    QCOMPARE(view->maximumFractionDigits(), 4);
    QCOMPARE(view->resultPaneWidth(), 11 * 18.0);
    QCOMPARE(view->cursorLocation(), 0);
    QVERIFY(!autosave.controller.widgetHasChanges());
    // And the engine computes it.
    QTRY_COMPARE(view->resultViewController()->stringResultsArray(), (QStringList{"12", "36"}));
}

void TestKaloWidgetDocumentEditor::typingIsSaved()
{
    Autosave autosave;
    Calculator& calculator = autosave.calculator;
    QTest::keyClicks(calculator.textView(), QStringLiteral("12 + 30"));
    QTest::keyClick(calculator.textView(), Qt::Key_Return);
    QTest::keyClicks(calculator.textView(), QStringLiteral("7"));
    calculator.view()->setResultPaneWidth(9.5 * 18);
    autosave.controller.timerDing();
    std::unique_ptr<CalcDoc> saved = storedDocument();
    QVERIFY(saved);
    QCOMPARE(saved->text(), QStringLiteral("12 + 30\n7"));
    QCOMPARE(saved->resultPaneEm(), 10);

    calculator.view()->setCursorLocation(3);
    autosave.controller.stop();
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 3);
}

void TestKaloWidgetDocumentEditor::undoneTypingIsNoChange()
{
    storeDocument(QStringLiteral("1 + 1"), 2, 9);
    Autosave autosave;
    Calculator& calculator = autosave.calculator;
    calculator.view()->setCursorLocation(5);
    QTest::keyClicks(calculator.textView(), QStringLiteral("x"));
    QVERIFY(autosave.controller.widgetHasChanges());
    QTest::keyClick(calculator.textView(), Qt::Key_Backspace);
    QVERIFY(!autosave.controller.widgetHasChanges());
}

void TestKaloWidgetDocumentEditor::widgetBeforeItsFont()
{
    // Until a font is set the view shows its own, 26 pixels: the width is told in that size
    // rather than divided by none.
    storeDocument(QStringLiteral("1"), 2, 9);
    Autosave autosave(false);
    Calculator& calculator = autosave.calculator;
    QCOMPARE(calculator.editor.fontSize(), 26.0);
    QCOMPARE(calculator.view()->resultPaneWidth(), 9 * 26.0);

    // Narrower than the stored width, so that the window's room does not cut it.
    calculator.view()->setResultPaneWidth(8 * 26.0);
    QTest::keyClicks(calculator.textView(), QStringLiteral("2"));
    autosave.controller.stop();
    std::unique_ptr<CalcDoc> saved = storedDocument();
    QVERIFY(saved);
    QCOMPARE(saved->resultPaneEm(), 8);
}

void TestKaloWidgetDocumentEditor::longDocumentGoesInBySlices_data()
{
    QTest::addColumn<QString>("text");
    const QString lines = QStringLiteral("rent 1200 - 12 / 4 * 2\n").repeated(200);
    QTest::newRow("lines") << lines;
    // No line end to cut at.
    QTest::newRow("one long line") << QStringLiteral("1+\U0001D7D9 ").repeated(2000);
    QTest::newRow("lines and a tail") << lines + QStringLiteral("total");
    // A CR LF at every place a slice could end.
    QTest::newRow("CR LF lines") << QStringLiteral("12 * 3\r\n4\r\n").repeated(500);
}

void TestKaloWidgetDocumentEditor::longDocumentGoesInBySlices()
{
    QFETCH(QString, text);
    storeDocument(text, 3, 9);
    SingleCalculatorStorage().setCursorLocation(30);
    Calculator calculator;
    calculator.editor.setSliceLength(1001);
    MainSingleController controller;
    controller.start();
    controller.setWidget(&calculator.editor);
    CalculatorView* view = calculator.view();

    // The view reads a CR LF as a line break, as it does in a text set whole.
    const auto lineBreaksAsRead = [](QString text) { return text.replace(u"\r\n"_qs, u"\n"_qs); };
    // A part is in the view, at the stored cursor already; the editor answers for the whole.
    QVERIFY(calculator.editor.isLoading());
    QVERIFY(view->text().size() < text.size());
    QCOMPARE(view->cursorLocation(), 30);
    QCOMPARE(lineBreaksAsRead(calculator.editor.text()), lineBreaksAsRead(text));
    QCOMPARE(calculator.editor.cursorLocation(), 30);
    // Loading is no change, though line breaks read otherwise are.
    QCOMPARE(controller.widgetHasChanges(), text.contains(u'\r'));
    // A save meanwhile writes the whole document, never the part in the view.
    controller.stop();
    std::unique_ptr<CalcDoc> saved = storedDocument();
    QVERIFY(saved);
    QCOMPARE(lineBreaksAsRead(*saved->text()), lineBreaksAsRead(text));
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 30);

    QTRY_VERIFY(!calculator.editor.isLoading());
    CalculatorView whole;
    whole.setText(text);
    QCOMPARE(view->text(), whole.text());
    QCOMPARE(view->cursorLocation(), 30);
    // The load is no edit: nothing of it to undo.
    QVERIFY(!view->calcTextStorage()->isUndoAvailable());
    // A new text in the middle of a load replaces it whole.
    calculator.editor.setText(text);
    QVERIFY(calculator.editor.isLoading());
    calculator.editor.setText(QStringLiteral("7 * 6"));
    QVERIFY(!calculator.editor.isLoading());
    QTest::qWait(50);
    QCOMPARE(view->text(), QStringLiteral("7 * 6"));
    QVERIFY(!view->calcTextStorage()->isUndoAvailable());
}

void TestKaloWidgetDocumentEditor::typingDuringALoad()
{
    const QString line = QStringLiteral("rent 1200 - 12 / 4 * 2\n");
    const QString text = line.repeated(400);
    Calculator calculator;
    calculator.editor.setSliceLength(1001);
    calculator.editor.setText(text);
    CalculatorTextView* edit = calculator.textView();
    CalculatorView* view = calculator.view();
    QVERIFY(calculator.editor.isLoading());

    // At the end of the part that is in: the line there is whole, so the typing belongs to it.
    const int loaded = int(view->text().size());
    QVERIFY(!view->text().endsWith(u'\n'));
    calculator.view()->setCursorLocation(loaded);
    QTest::keyClicks(edit, QStringLiteral(" + 5"));
    // And near the top, before the slices that follow.
    calculator.view()->setCursorLocation(5);
    QTest::keyClicks(edit, QStringLiteral("1"));
    QString expected = text;
    expected.insert(loaded, QStringLiteral(" + 5"));
    expected.insert(5, u'1');
    QCOMPARE(calculator.editor.text(), expected);
    QCOMPARE(calculator.editor.cursorLocation(), 6);

    QTRY_VERIFY(!calculator.editor.isLoading());
    QCOMPARE(view->text(), expected);
    // The cursor stayed where the user typed, and the rows got their results.
    QCOMPARE(view->cursorLocation(), 6);
    QTRY_COMPARE(view->resultViewController()->stringResultsArray().value(0),
                 QStringLiteral("11,194"));
    const qsizetype editedRow = expected.left(loaded + 5).count(u'\n');
    QTRY_COMPARE(view->resultViewController()->stringResultsArray().value(editedRow),
                 QStringLiteral("1,199"));
    QTRY_COMPARE(view->resultViewController()->stringResultsArray().value(399),
                 QStringLiteral("1,194"));
    // What is typed after the load can be undone again.
    QTest::keyClicks(edit, QStringLiteral("1"));
    QVERIFY(view->calcTextStorage()->isUndoAvailable());
}

void TestKaloWidgetDocumentEditor::cursorBeyondTheFirstSlice()
{
    const QString text = QStringLiteral("12 * 3\n").repeated(1000);
    const int stored = int(text.size()) - 3;
    {
        // Where the user left it, once its slice is in; the view keeps to the top until then.
        Calculator calculator;
        calculator.editor.setSliceLength(1001);
        calculator.editor.setText(text);
        calculator.editor.setCursorLocation(stored);
        QCOMPARE(calculator.view()->cursorLocation(), 0);
        QCOMPARE(calculator.editor.cursorLocation(), stored);
        QTRY_VERIFY(!calculator.editor.isLoading());
        QCOMPARE(calculator.view()->cursorLocation(), stored);
    }
    {
        // Not once the user has gone elsewhere.
        Calculator calculator;
        calculator.editor.setSliceLength(1001);
        calculator.editor.setText(text);
        calculator.editor.setCursorLocation(stored);
        QTest::keyClick(calculator.textView(), Qt::Key_Down);
        QCOMPARE(calculator.editor.cursorLocation(), 7);
        QTRY_VERIFY(!calculator.editor.isLoading());
        QCOMPARE(calculator.view()->cursorLocation(), 7);
    }
}

void TestKaloWidgetDocumentEditor::replacingDuringALoadKeepsTheWholeForUndo()
{
    const QString text = QStringLiteral("12 * 3\n").repeated(1000);
    Calculator calculator;
    calculator.editor.setSliceLength(1001);
    calculator.editor.setText(text);
    QVERIFY(calculator.editor.isLoading());
    calculator.editor.replaceText(QStringLiteral("1 + 1"));
    QVERIFY(!calculator.editor.isLoading());
    QTest::qWait(50);
    QCOMPARE(calculator.view()->text(), QStringLiteral("1 + 1"));
    calculator.view()->calcTextStorage()->undo();
    QCOMPARE(calculator.view()->text(), text);
}

KALO_TEST_MAIN(TestKaloWidgetDocumentEditor)
#include "tst_kalowidgetdocumenteditor.moc"
