// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave controller between real files in a temporary home and a real calculator widget
// on the offscreen platform: what is loaded, what counts as a change, the width in em, the
// last save at stop, and saves that fail and are tried again.
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "KaloWidget.h"
#include "MainSingleController.h"
#include "StorageTestSupport.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace StorageTestSupport;

namespace
{

// A calculator with the dock mode's settings in a window large enough that the widths used
// here are not clamped, attached as the application attaches it: after its font and
// precision are set and it has its size.
struct Calculator {
    explicit Calculator(bool withFont = true)
    {
        window.resize(460, 400);
        widget.setLocale(QLocale(QStringLiteral("en_US")));
        widget.setTextContainerInset(QSizeF(24, 24));
        widget.setResultRightOffset(20);
        widget.setParagraphSpacingK(0.5f);
        if (withFont)
            widget.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
        widget.setMaximumFractionDigits(2);
        widget.view()->setParent(&window);
        widget.view()->setGeometry(QRect(0, 0, 460, 400));
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        widget.view()->calcTextView()->setFocus();
    }

    void type(const QString& text) { QTest::keyClicks(widget.view()->calcTextView(), text); }

    QWidget window;
    KaloWidget widget;
    bool exposed = false;
};

void storeDocument(const QString& text, int digits, int em)
{
    CalcDoc document;
    document.setText(text);
    document.setMaxFractionDigits(digits);
    document.setResultPaneEm(em);
    QVERIFY(SingleCalculatorStorage().saveDoc(document));
}

// What "current" holds: its text (none without a file) and its width in em.
std::optional<QString> storedText()
{
    std::unique_ptr<CalcDoc> document = SingleCalculatorStorage().loadCalcDoc();
    return document ? document->text() : std::nullopt;
}

int storedEm()
{
    std::unique_ptr<CalcDoc> document = SingleCalculatorStorage().loadCalcDoc();
    return document ? document->resultPaneEm() : -1;
}

} // namespace

class TestMainSingleController : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_home.reset(); }

    void firstLaunch();
    void storedDocumentIsShown();
    void resultColumnInEm_data();
    void resultColumnInEm();
    void whatCountsAsChange_data();
    void whatCountsAsChange();
    void timerSavesTyping();
    void stopSavesTextAndCursor();
    void commitDataKeepsRunning();
    void damagedCurrentIsKeptAside();
    void failedSavesAreTriedAgain();
    void widgetWithoutFont();

private:
    std::unique_ptr<TemporaryHome> m_home;
};

void TestMainSingleController::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->dir.isValid());
    // Only the storage's lines: the offscreen platform has warnings of its own.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(Can't|Error|Moved|No data)")));
}

void TestMainSingleController::firstLaunch()
{
    MainSingleController controller;
    controller.start();
    QVERIFY(controller.currentDoc());
    QCOMPARE(controller.currentDoc()->fileName(), QStringLiteral("current"));
    QCOMPARE(controller.autocheckTimer()->interval(), 5000);
    QVERIFY(controller.autocheckTimer()->isActive());

    Calculator calculator;
    QVERIFY(calculator.exposed);
    controller.setWidget(&calculator.widget);
    QCOMPARE(calculator.widget.text(), QString());
    QCOMPARE(calculator.widget.maximumFractionDigits(), 2);
    QCOMPARE(calculator.widget.resultPaneWidth(), 162.0);
    QCOMPARE(calculator.widget.cursorLocation(), 0);

    // Nothing typed, nothing written but the cursor location.
    controller.stop();
    QVERIFY(!QFile::exists(m_home->currentPath()));
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 0);
    QVERIFY(QFile::exists(m_home->prefsPath()));
}

void TestMainSingleController::storedDocumentIsShown()
{
    storeDocument(QStringLiteral("price = 12\nprice * 3"), 4, 11);
    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    QCOMPARE(calculator.widget.text(), QStringLiteral("price = 12\nprice * 3"));
    QCOMPARE(calculator.widget.maximumFractionDigits(), 4);
    QCOMPARE(calculator.widget.resultPaneWidth(), 198.0);
    QVERIFY(!controller.widgetHasChanges());
}

void TestMainSingleController::resultColumnInEm_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("em");
    QTest::addColumn<double>("widthAfterRestart");
    QTest::newRow("150 points is 8 em") << 150.0 << 8 << 144.0;
    QTest::newRow("171 points (9.5 em) is 10 em") << 171.0 << 10 << 180.0;
    QTest::newRow("153 points (8.5 em) is 9 em") << 153.0 << 9 << 162.0;
    QTest::newRow("180 points is 10 em") << 180.0 << 10 << 180.0;
}

void TestMainSingleController::resultColumnInEm()
{
    QFETCH(double, width);
    QFETCH(int, em);
    QFETCH(double, widthAfterRestart);
    {
        MainSingleController controller;
        controller.start();
        Calculator calculator;
        controller.setWidget(&calculator.widget);
        calculator.widget.setResultPaneWidth(width);
        QCOMPARE(calculator.widget.resultPaneWidth(), width);
        calculator.type(QStringLiteral("1"));
        controller.timerDing();
        QCOMPARE(storedEm(), em);
        controller.stop();
    }
    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    QCOMPARE(calculator.widget.resultPaneWidth(), widthAfterRestart);
}

void TestMainSingleController::whatCountsAsChange_data()
{
    QTest::addColumn<std::function<void(Calculator&)>>("change");
    QTest::addColumn<bool>("saved");
    QTest::newRow("typing") << std::function<void(Calculator&)>([](Calculator& c) {
        c.type(QStringLiteral(" + 1"));
    }) << true;
    QTest::newRow("precision") << std::function<void(Calculator&)>([](Calculator& c) {
        c.widget.setMaximumFractionDigits(5);
    }) << true;
    QTest::newRow("typing then undoing it") << std::function<void(Calculator&)>([](Calculator& c) {
        c.type(QStringLiteral("x"));
        QTest::keyClick(c.widget.view()->calcTextView(), Qt::Key_Backspace);
    }) << false;
    QTest::newRow("column width") << std::function<void(Calculator&)>([](Calculator& c) {
        c.widget.setResultPaneWidth(200);
    }) << false;
    QTest::newRow("cursor") << std::function<void(Calculator&)>([](Calculator& c) {
        c.widget.setCursorLocation(2);
    }) << false;
    QTest::newRow("font size") << std::function<void(Calculator&)>([](Calculator& c) {
        c.widget.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 24));
    }) << false;
}

void TestMainSingleController::whatCountsAsChange()
{
    QFETCH(std::function<void(Calculator&)>, change);
    QFETCH(bool, saved);
    storeDocument(QStringLiteral("1 + 1"), 2, 9);
    const QByteArray before = readAll(m_home->currentPath());

    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    calculator.widget.setCursorLocation(5);
    change(calculator);
    QCOMPARE(controller.widgetHasChanges(), saved);
    controller.timerDing();
    QCOMPARE(readAll(m_home->currentPath()) != before, saved);
    QVERIFY(!controller.widgetHasChanges());

    // Neither does stop write what does not count.
    const QByteArray afterTick = readAll(m_home->currentPath());
    controller.stop();
    QCOMPARE(readAll(m_home->currentPath()), afterTick);
}

void TestMainSingleController::timerSavesTyping()
{
    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    calculator.type(QStringLiteral("2 * 21"));
    // The timer's own pace, with room for a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_home->currentPath()), 15000);
    QCOMPARE(storedText(), QStringLiteral("2 * 21"));
}

void TestMainSingleController::stopSavesTextAndCursor()
{
    {
        MainSingleController controller;
        controller.start();
        Calculator calculator;
        controller.setWidget(&calculator.widget);
        calculator.type(QStringLiteral("12 + 30"));
        QTest::keyClick(calculator.widget.view()->calcTextView(), Qt::Key_Return);
        calculator.type(QStringLiteral("7"));
        calculator.widget.setCursorLocation(3);
        controller.stop();
        QVERIFY(!controller.currentDoc());
        QVERIFY(!controller.autocheckTimer());
        controller.stop();
    }
    QCOMPARE(storedText(), QStringLiteral("12 + 30\n7"));
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 3);

    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    QCOMPARE(calculator.widget.text(), QStringLiteral("12 + 30\n7"));
    QCOMPARE(calculator.widget.cursorLocation(), 3);
}

void TestMainSingleController::commitDataKeepsRunning()
{
    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    calculator.type(QStringLiteral("5 / 2"));
    controller.commitData();
    QCOMPARE(storedText(), QStringLiteral("5 / 2"));
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 5);

    // The session may go on: typing is still saved.
    QVERIFY(controller.autocheckTimer()->isActive());
    calculator.type(QStringLiteral("0"));
    controller.timerDing();
    QCOMPARE(storedText(), QStringLiteral("5 / 20"));
}

void TestMainSingleController::damagedCurrentIsKeptAside()
{
    QDir().mkpath(m_home->storagePath());
    QVERIFY(writeAll(m_home->currentPath(), "<content><text>years of sums"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Moved unreadable")));
    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    QCOMPARE(calculator.widget.text(), QString());
    QCOMPARE(calculator.widget.maximumFractionDigits(), 2);
    QCOMPARE(calculator.widget.resultPaneWidth(), 162.0);

    calculator.type(QStringLiteral("1"));
    controller.timerDing();
    QCOMPARE(storedText(), QStringLiteral("1"));
    const QStringList aside =
        QDir(m_home->storagePath()).entryList(QStringList{"current.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(m_home->storagePath() + u'/' + aside.first()),
             QByteArray("<content><text>years of sums"));
}

void TestMainSingleController::failedSavesAreTriedAgain()
{
    MainSingleController controller;
    controller.start();
    Calculator calculator;
    controller.setWidget(&calculator.widget);
    calculator.type(QStringLiteral("99"));
    {
        ReadOnlyDirectory readOnly(m_home->storagePath());
        if (!readOnly.holds())
            QSKIP("This file system lets this user write into any directory.");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't write to")));
        controller.timerDing();
        QVERIFY(!QFile::exists(m_home->currentPath()));
        // The document matches the widget now, but it is not on disk.
        QVERIFY(!controller.widgetHasChanges());
    }
    controller.timerDing();
    QCOMPARE(storedText(), QStringLiteral("99"));

    // And at stop, when the disk refused the last tick.
    calculator.type(QStringLiteral("9"));
    {
        ReadOnlyDirectory readOnly(m_home->storagePath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't write to")));
        controller.timerDing();
    }
    controller.stop();
    QCOMPARE(storedText(), QStringLiteral("999"));
}

void TestMainSingleController::widgetWithoutFont()
{
    // Until a font is set the view shows its own, 26 pixels: the width is told in that size
    // rather than divided by none.
    storeDocument(QStringLiteral("1"), 2, 9);
    MainSingleController controller;
    controller.start();
    Calculator calculator(false);
    QVERIFY(!calculator.widget.font());
    controller.setWidget(&calculator.widget);
    QCOMPARE(calculator.widget.resultPaneWidth(), 9 * 26.0);

    calculator.widget.setResultPaneWidth(10 * 26.0);
    calculator.type(QStringLiteral("2"));
    controller.stop();
    QCOMPARE(storedEm(), 10);
}

QTEST_MAIN(TestMainSingleController)
#include "tst_mainsinglecontroller.moc"
