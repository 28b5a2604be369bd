// SPDX-License-Identifier: GPL-3.0-or-later
// One result: its text in the locale, "..." when too wide, the copy form, click to copy; the
// results as keyboard and screen-reader users reach them.
#include "EditorTestSupport.h"
#include "GuiTestMain.h"

#include "CopiedNotice.h"
#include "TextCalculator.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

using namespace EditorTestSupport;

class TestResultColumn : public QObject
{
    Q_OBJECT
private slots:
    void shownAndCopiedText_data();
    void shownAndCopiedText();
    void tooWideIntegerPartShowsEllipsis();
    void resultsThatDoNotFit_data();
    void resultsThatDoNotFit();
    void copiedLinesAsKalocalcPrintsThem();
    void clickCopies();
    void releaseOutsideCopiesNothing();
    void lineWithoutResultShowsNothing();
    void reasonShowsWhereTheResultWouldStand();
    void countAddsAndRemovesAtTheEnd();
    void unitsStandInAPlaceOfTheirOwn();
    void resultForScreenReaders_data();
    void resultForScreenReaders();
    void keyboardGoesDownTheLines();
    void ctrlTabLandsOnTheCursorsLine_data();
    void ctrlTabLandsOnTheCursorsLine();
    void keysOnAResult_data();
    void keysOnAResult();
};

void TestResultColumn::shownAndCopiedText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("copied");

    QTest::newRow("one third") << "en_US" << 2 << "0.333333333333"
                               << "0.33"
                               << "0.33";
    QTest::newRow("grouping and rounding") << "en_US" << 2 << "1234567.891"
                                           << "1,234,567.89"
                                           << "1,234,567.89";
    QTest::newRow("ties go to even, down") << "en_US" << 2 << "0.125"
                                           << "0.12"
                                           << "0.12";
    QTest::newRow("ties go to even, up") << "en_US" << 2 << "0.135"
                                         << "0.14"
                                         << "0.14";
    QTest::newRow("no fraction digits") << "en_US" << 0 << "2.5"
                                        << "2"
                                        << "2";
    QTest::newRow("no trailing zeros") << "en_US" << 4 << "1.5000"
                                       << "1.5"
                                       << "1.5";
    QTest::newRow("negative") << "en_US" << 2 << "-1234.5"
                              << "-1,234.5"
                              << "-1,234.5";
    QTest::newRow("German separators") << "de_DE" << 2 << "1234.5"
                                       << "1.234,5"
                                       << "1.234,5";
    QTest::newRow("French groups with a narrow no-break space")
        << "fr_FR" << 2 << "1234567.5" << QString::fromUtf16(u"1\u202f234\u202f567,5")
        << "1 234 567,5";
    QTest::newRow("Swiss German apostrophe")
        << "de_CH" << 2 << "1234.5" << QString::fromUtf16(u"1\u2019234.5")
        << QString::fromUtf16(u"1\u2019234.5");
    QTest::newRow("thirty-eight digits")
        << "en_US" << 2 << "0.12345678901234567890123456789012345678"
        << "0.12"
        << "0.12";
}

void TestResultColumn::shownAndCopiedText()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, copied);

    NumberMomentaryButton button;
    button.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
    button.setMainPartMaximumSize(1000);
    button.setLocale(QLocale(locale));
    button.setMaximumFractionDigits(digits);
    button.setNumberValue(Value::number(Decimal::decimalNumberWithString(value.toStdString())));
    QCOMPARE(button.text(), shown);
    QCOMPARE(button.stringValue().value_or(QStringLiteral("<none>")), copied);
    QCOMPARE(button.frame().width(), QFontMetricsF(button.font()).horizontalAdvance(shown));
}

void TestResultColumn::tooWideIntegerPartShowsEllipsis()
{
    DockView dock;
    dock.view->setText(QStringLiteral("big\nsmall"));
    const Value big = Value::number(Decimal::decimalNumberWithString("123456789012345.25"));
    dock.results()->setResult(big, 0);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("7.5")), 1);
    dock.view->setResultPaneWidth(100);
    QCoreApplication::processEvents();
    NumberMomentaryButton* button = dock.results()->resultViewAt(0);
    QCOMPARE(button->text(), QStringLiteral("1.2E14"));
    QCOMPARE(dock.results()->resultViewAt(1)->text(), QStringLiteral("7.5"));

    // Widening decides again for every result.
    dock.view->setResultPaneWidth(400);
    QCoreApplication::processEvents();
    QCOMPARE(button->text(), QStringLiteral("123,456,789,012,345.25"));
    // At the narrowest column nothing fits any more.
    dock.view->setResultPaneWidth(0);
    QCOMPARE(button->text(), QStringLiteral("..."));
    QCOMPARE(dock.results()->resultViewAt(1)->text(), QStringLiteral("..."));
    // Flush with the right offset rather than on the decimal column.
    QCOMPARE(button->frame().right(), dock.textView()->contentWidth() - 20.0);
    QCOMPARE(button->stringValue().value(), QStringLiteral("123,456,789,012,345.25"));

    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("123,456,789,012,345.25"));
}

void TestResultColumn::resultsThatDoNotFit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("paneWidth"); // 0: the narrowest column
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("integerPart"); // empty: flush right
    QTest::addColumn<QString>("copied");

    const double dockColumn = 9 * 18;
    QTest::newRow("a small value stands on the column in scientific form")
        << "en_US" << 2 << "0.0000001" << dockColumn << "1E-7"
        << "1"
        << "0.0000001";
    // Fewer mantissa digits where all of them would reach past the edge: every result stands
    // on the separators' column where it can.
    QTest::newRow("fewer digits, on the column")
        << "en_US" << 2 << "0.0000001234" << dockColumn << "1.2E-7"
        << "1"
        << "0.000000123";
    QTest::newRow("negative") << "en_US" << 2 << "-0.0000001234" << dockColumn << "-1.2E-7"
                              << "-1"
                              << "-0.000000123";
    QTest::newRow("French") << "fr_FR" << 2 << "0.0000001234" << dockColumn << "1,2E-7"
                            << "1"
                            << "0,000000123";
    QTest::newRow("a small value in plain digits where they fit")
        << "en_US" << 2 << "0.005" << dockColumn << "0.005"
        << "0"
        << "0.005";
    QTest::newRow("no fraction digits chosen") << "en_US" << 0 << "0.4" << dockColumn << "0.4"
                                               << "0"
                                               << "0.4";
    QTest::newRow("2^64 in the dock window's column")
        << "en_US" << 2 << "18446744073709551616" << dockColumn << "1.8E19"
        << "1"
        << "18,446,744,073,709,551,616";
    QTest::newRow("2^64 where it fits")
        << "en_US" << 2 << "18446744073709551616" << 400.0 << "18,446,744,073,709,551,616"
        << "18,446,744,073,709,551,616"
        << "18,446,744,073,709,551,616";
    QTest::newRow("10^20 + 0.5 on the column")
        << "en_US" << 2 << "100000000000000000000.5" << 400.0 << "100,000,000,000,000,000,000.5"
        << "100,000,000,000,000,000,000"
        << "100,000,000,000,000,000,000.5";
    QTest::newRow("24 integer digits in a column that holds 20")
        << "en_US" << 2 << "123456789012345678901234.5" << 250.0 << "1.2E23"
        << "1"
        << "123,456,789,012,345,678,901,234.5";
    QTest::newRow("nothing fits the narrowest column")
        << "en_US" << 2 << "18446744073709551616" << 0.0 << "..."
        << ""
        << "18,446,744,073,709,551,616";
}

// Each result shows the widest form that fits between the separator line and the right offset,
// on the column of decimal separators where it can; clicking copies every digit.
void TestResultColumn::resultsThatDoNotFit()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, value);
    QFETCH(double, paneWidth);
    QFETCH(QString, shown);
    QFETCH(QString, integerPart);
    QFETCH(QString, copied);

    // Wide enough for the widest column of the table.
    DockView dock(QSize(900, 400));
    dock.view->setLocale(QLocale(locale));
    dock.view->setMaximumFractionDigits(digits);
    dock.view->setResultPaneWidth(paneWidth);
    dock.view->setText(QStringLiteral("x"));
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString(value.toStdString())),
                              0);
    QCoreApplication::processEvents();
    NumberMomentaryButton* button = dock.results()->resultViewAt(0);
    QCOMPARE(button->text(), shown);
    QCOMPARE(button->stringValue().value(), copied);

    const double right = dock.textView()->contentWidth();
    const QRectF frame = button->frame();
    QCOMPARE(button->isFlushRight(), integerPart.isEmpty());
    if (integerPart.isEmpty()) {
        QCOMPARE(frame.right(), right - 20);
    } else {
        const double column = right - dock.results()->decimalAlignerOffset();
        QCOMPARE(button->decimalSeparatorOffset(),
                 QFontMetricsF(button->font()).horizontalAdvance(integerPart));
        QCOMPARE(frame.x() + button->decimalSeparatorOffset(), column);
        // An exponent or a small number's last digits may reach into the margin.
        QVERIFY(frame.right() <= right - 2);
    }
    // Never over the separator line.
    QVERIFY(frame.x() >= right - dock.view->resultPaneWidth());
}

// Copied lines carry the results as kalocalc prints them: the form a column of any width shows,
// never "..." nor one with fewer digits for want of room.
void TestResultColumn::copiedLinesAsKalocalcPrintsThem()
{
    DockView dock;
    dock.view->setText(QStringLiteral("a\nb\nc\nd"));
    dock.view->setResultPaneWidth(0);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("0.0000001234")), 0);
    dock.results()->setResult(
        Value::number(Decimal::decimalNumberWithString("18446744073709551616")), 1);
    dock.results()->setResult(Value(), 2);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("0.333333")), 3);
    QCoreApplication::processEvents();
    QCOMPARE(dock.results()->resultViewAt(1)->text(), QStringLiteral("..."));
    dock.textView()->selectAll();
    dock.textView()->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("a\t= 0.000000123\nb\t= 18,446,744,073,709,551,616\nc\nd\t= 0.33\n"));
}

void TestResultColumn::clickCopies()
{
    DockView dock;
    dock.view->setLocale(QLocale(QStringLiteral("fr_FR")));
    dock.view->setText(QStringLiteral("x"));
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("1234.5")), 0);
    QCoreApplication::processEvents();
    NumberMomentaryButton* button = dock.results()->resultViewAt(0);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1 234,5"));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
             QStringList{QStringLiteral("text/plain")});
    // The click leaves the keyboard in the text.
    QVERIFY(dock.textView()->hasFocus());
    // It shows for a moment that it copied, by the result, and a screen reader hears it.
    QPointer<CopiedNotice> notice = CopiedNotice::current();
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("Copied"));
    QCOMPARE(notice->window(), button->window());
    const QRect at(button->mapTo(button->window(), QPoint(0, 0)), button->size());
    QVERIFY(std::abs(notice->geometry().right() - at.right()) <= 1 ||
            notice->geometry().left() == 0);
    QVERIFY(notice->geometry().bottom() < at.top() || notice->geometry().top() > at.bottom());
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(heard->role(), QAccessible::Notification);
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Copied"));
    QVERIFY(!heard->state().invisible);
    dock.window.grab().save(QDir::temp().filePath(QStringLiteral("kalo-copied.png")));
    QTRY_VERIFY_WITH_TIMEOUT(!notice, CopiedNotice::shownMs * 3);
    // A release outside copies nothing, and says nothing.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-30, 5));
    QVERIFY(!CopiedNotice::current());
}

void TestResultColumn::releaseOutsideCopiesNothing()
{
    DockView dock;
    dock.view->setText(QStringLiteral("x"));
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("42")), 0);
    QCoreApplication::processEvents();
    NumberMomentaryButton* button = dock.results()->resultViewAt(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
    QCOMPARE(button->state(), int(TextMomentaryButton::Pressed)); // blue from the press
    QMouseEvent away(QEvent::MouseMove, QPointF(-50, -50), button->mapToGlobal(QPointF(-50, -50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &away);
    QCOMPARE(button->state(), int(TextMomentaryButton::Pressed)); // and still blue outside
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(button->state() != int(TextMomentaryButton::Pressed));
}

void TestResultColumn::lineWithoutResultShowsNothing()
{
    DockView dock;
    dock.view->setText(QStringLiteral("note\n1"));
    dock.results()->setResult(Value(), 0);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("1")), 1);
    dock.results()->setResult(Value::number(Decimal::notANumber()), 1);
    QCoreApplication::processEvents();
    for (int row = 0; row < 2; ++row) {
        NumberMomentaryButton* button = dock.results()->resultViewAt(row);
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->width(), 0); // nothing to click
    }
    QCOMPARE(dock.results()->stringResultsArray(), (QStringList{"", ""}));
}

// Pointing at the empty place of a line without a result tells why, and so does the place to a
// screen reader; a line of words says nothing.
void TestResultColumn::reasonShowsWhereTheResultWouldStand()
{
    DockView dock;
    dock.view->setText(QStringLiteral("1/0\nnotes\n7"));
    dock.results()->setResult(Value::noResult(NoResultReason::DivisionByZero), 0);
    dock.results()->setResult(Value(), 1);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("7")), 2);
    QCoreApplication::processEvents();
    NumberMomentaryButton* reason = dock.results()->resultViewAt(0);
    NumberMomentaryButton* words = dock.results()->resultViewAt(1);
    NumberMomentaryButton* seven = dock.results()->resultViewAt(2);
    QCOMPARE(reason->text(), QString());
    QVERIFY(reason->frame().width() > 0);
    QCOMPARE(words->frame().width(), 0.0);
    // The place stands where the result would, across the separators' column.
    const double column = dock.textView()->contentWidth() - dock.results()->decimalAlignerOffset();
    QVERIFY(reason->frame().left() < column && reason->frame().right() > column);
    QVERIFY(reason->frame().right() <= seven->frame().right() + 40);

    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), reason->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(reason, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("division by zero"));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(reason);
    QCOMPARE(access->text(QAccessible::Description), QStringLiteral("division by zero"));
    QCOMPARE(words->toolTip(), QString());

    // The reason goes with the result that replaces it.
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("2")), 0);
    QCOMPARE(reason->toolTip(), QString());
    QCOMPARE(access->text(QAccessible::Description), QString());
}

// Numbers keep their column of separators with units beside them; the units start in one
// column right of the fraction digits, and the place exists only while a unit is shown.
void TestResultColumn::unitsStandInAPlaceOfTheirOwn()
{
    DockView dock(QSize(560, 400));
    const QStringList lines{u"5 km in mi"_qs, u"1234.5"_qs, u"60 km / 45 min"_qs, u"20 °C in °F"_qs,
                            u"30°"_qs};
    dock.view->setText(lines.join(u'\n'));
    const TextCalculator calculator(KaloTest::testLocale());
    for (qsizetype i = 0; i < lines.size(); ++i)
        dock.results()->setResult(calculator.calculateResultInText(lines[i]), i);
    dock.view->setResultPaneWidth(240);
    QCoreApplication::processEvents();
    ResultViewController* results = dock.results();
    QVERIFY(results->unitPlaceWidth() > 0);

    const QFontMetricsF metrics(results->resultViewAt(0)->font());
    const auto separatorX = [&](int row) {
        NumberMomentaryButton* button = results->resultViewAt(row);
        return button->frame().left() + button->decimalSeparatorOffset();
    };
    const auto unitX = [&](int row) {
        NumberMomentaryButton* button = results->resultViewAt(row);
        return button->frame().right() - metrics.horizontalAdvance(button->suffix());
    };
    QCOMPARE(results->resultViewAt(0)->text(), u"3.11"_qs);
    QCOMPARE(results->resultViewAt(0)->suffix(), u"mi"_qs);
    QCOMPARE(results->resultViewAt(2)->suffix(), u"km/h"_qs);
    QCOMPARE(results->resultViewAt(4)->text(), u"30°"_qs);
    QCOMPARE(results->resultViewAt(4)->suffix(), QString());
    for (int row = 1; row < lines.size(); ++row)
        QVERIFY2(qAbs(separatorX(row) - separatorX(0)) < 0.01, qPrintable(lines[row]));
    QVERIFY(qAbs(unitX(2) - unitX(0)) < 0.01);
    QVERIFY(qAbs(unitX(3) - unitX(0)) < 0.01);
    // The units are right of every number, in the room the widest one needs.
    QVERIFY(unitX(0) > results->resultViewAt(1)->frame().right());
    QVERIFY(results->resultViewAt(2)->frame().right() <=
            dock.textView()->contentWidth() - dock.view->resultRightOffset() + 0.01);
    QCOMPARE(results->resultViewAt(0)->stringValue().value(), u"3.11 mi"_qs);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(results->resultViewAt(0));
    QCOMPARE(access->text(QAccessible::Value), u"3.11 miles"_qs);
    QCOMPARE(access->valueInterface()->currentValue().toDouble(), 3.11);
    dock.window.grab().save(QDir::temp().filePath(QStringLiteral("kalo-units.png")));

    // Without quantities the column is as it always was.
    const double withUnits = separatorX(1);
    for (const int row : {0, 2, 3})
        results->setResult(Value::number(Decimal::one()), row);
    QCOMPARE(results->unitPlaceWidth(), 0.0);
    QVERIFY(separatorX(1) > withUnits);
}

void TestResultColumn::countAddsAndRemovesAtTheEnd()
{
    QWidget container;
    container.resize(300, 200);
    ResultViewController column(&container);
    column.setLocale(KaloTest::testLocale());
    column.setResultsCount(3);
    column.setResult(Value::number(Decimal::decimalNumberWithString("1")), 0);
    column.setResult(Value::number(Decimal::decimalNumberWithString("2")), 1);
    column.setResult(Value::number(Decimal::decimalNumberWithString("3")), 2);
    column.setResult(Value::number(Decimal::decimalNumberWithString("4")),
                     3); // beyond the rows: ignored
    column.setResultsCount(2);
    QCOMPARE(column.stringResultsArray(), (QStringList{"1", "2"}));
    column.setResultsCount(4);
    QCOMPARE(column.stringResultsArray(), (QStringList{"1", "2", "", ""}));
    column.setVisibleRange(0, 3);
    QCOMPARE(column.resultViewAt(1)->text(), QStringLiteral("2"));
    QCOMPARE(column.resultViewAt(3)->text(), QString());
}

void TestResultColumn::resultForScreenReaders_data()
{
    QTest::addColumn<double>("paneWidth");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    QTest::addColumn<double>("number"); // 0: none
    QTest::addColumn<bool>("reachable");
    // The line's text and the value as the column shows it; every digit in the description.
    QTest::newRow("a result") << 0.0 << 0 << "a, result 1,234,567.89"
                              << "1,234,567.89"
                              << "" << 1234567.89 << true;
    QTest::newRow("shown in scientific form")
        << 140.0 << 1 << "big, result 1.2E14"
        << "1.2E14"
        << "Full value 123,456,789,012,345.25" << 1.2e14 << true;
    QTest::newRow("too small, shown in scientific form") << 140.0 << 3 << "small, result 1E-7"
                                                         << "1E-7"
                                                         << "Full value 0.0000001" << 1e-7 << true;
    // The column shows "...": a screen reader reads the number.
    QTest::newRow("too wide to show") << 0.0 << 1 << "big, result 123,456,789,012,345.25"
                                      << "123,456,789,012,345.25"
                                      << "" << 123456789012345.25 << true;
    QTest::newRow("a line without a result") << 0.0 << 2 << "note"
                                             << ""
                                             << "" << 0.0 << false;
}

void TestResultColumn::resultForScreenReaders()
{
    QFETCH(double, paneWidth);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, description);
    QFETCH(double, number);
    QFETCH(bool, reachable);

    DockView dock;
    dock.view->setText(QStringLiteral("a\nbig\nnote\nsmall"));
    dock.view->setResultPaneWidth(0);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("1234567.891")), 0);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("123456789012345.25")),
                              1);
    dock.results()->setResult(Value(), 2);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("0.0000001")), 3);
    dock.view->setResultPaneWidth(140);
    QCoreApplication::processEvents();
    QCOMPARE(dock.results()->resultViewAt(1)->text(), QStringLiteral("1.2E14"));
    QCOMPARE(dock.results()->resultViewAt(3)->text(), QStringLiteral("1E-7"));
    dock.view->setResultPaneWidth(paneWidth);
    if (paneWidth == 0)
        QCOMPARE(dock.results()->resultViewAt(1)->text(), QStringLiteral("..."));
    NumberMomentaryButton* button = dock.results()->resultViewAt(row);

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Button);
    QCOMPARE(access->text(QAccessible::Name), name);
    QCOMPARE(access->text(QAccessible::Value), value);
    QCOMPARE(access->text(QAccessible::Description), description);
    // The bus to screen readers takes a value as a number.
    QAccessibleValueInterface* numeric = access->valueInterface();
    QCOMPARE(numeric != nullptr, number != 0);
    if (numeric)
        QCOMPARE(numeric->currentValue().toDouble(), number);
    QCOMPARE(access->state().focusable, reachable);
    QCOMPARE(access->state().invisible, !reachable);
    QCOMPARE(button->focusPolicy(), reachable ? Qt::TabFocus : Qt::NoFocus);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(QGuiApplication::clipboard()->text(),
             reachable ? button->stringValue().value() : QStringLiteral("before"));
}

// The column re-uses its buttons as the text scrolls; Ctrl+Tab from the text, then Tab or the
// arrows, still go down the lines in sight, skipping lines without a result, and back to the
// text after the last.
void TestResultColumn::keyboardGoesDownTheLines()
{
    DockView dock;
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QString::number(i);
    dock.view->setText(lines.join(u'\n'));
    for (int i = 0; i < 80; ++i) {
        dock.results()->setResult(
            i % 7 == 3 ? Value()
                       : Value::number(Decimal::decimalNumberWithString(std::to_string(i))),
            i);
    }
    QScrollBar* bar = dock.textView()->verticalScrollBar();
    for (const double place : {0.0, 1.0, 0.3, 0.33, 0.27, 0.6, 0.35}) {
        bar->setValue(int(bar->maximum() * place));
        QCoreApplication::processEvents();
    }
    const QList<std::int64_t> shown = dock.results()->shownRows();
    QVERIFY(shown.size() > 5);
    QList<std::int64_t> expected;
    for (const std::int64_t row : shown) {
        if (row % 7 != 3)
            expected << row;
    }

    dock.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dock.window));
    dock.textView()->setFocus();
    // The cursor on the second line in sight with a result: the keyboard starts there.
    expected.removeFirst();
    dock.view->setCursorLocation(
        dock.view->calcTextStorage()->findBlockByNumber(int(expected.first())).position());
    QTest::keyClick(dock.textView(), Qt::Key_Tab, Qt::ControlModifier);
    QList<std::int64_t> reached;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        auto* button = qobject_cast<NumberMomentaryButton*>(QApplication::focusWidget());
        QVERIFY2(button, qPrintable(QStringLiteral("step %1").arg(i)));
        reached << button->paragraphIndex();
        QTest::keyClick(button, i % 2 ? Qt::Key_Down : Qt::Key_Tab);
    }
    QCOMPARE(reached, expected);
    QVERIFY(dock.textView()->hasFocus());
    QCOMPARE(dock.view->text(), lines.join(u'\n'));
}

void TestResultColumn::ctrlTabLandsOnTheCursorsLine_data()
{
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<double>("scrolledTo"); // of the scroll bar's range
    QTest::addColumn<int>("expected");      // -1: the first result in sight
    QTest::newRow("cursor's line in sight") << 12 << 0.0 << 12;
    QTest::newRow("cursor's line scrolled away above") << 2 << 0.8 << 2;
    QTest::newRow("cursor's line scrolled away below") << 75 << 0.1 << 75;
    QTest::newRow("cursor's line without a result") << 10 << 0.0 << -1;
    QTest::newRow("the same, scrolled away") << 10 << 0.9 << -1;
}

// Ctrl+Tab from the text goes to the result of the cursor's line, brought into sight, or, where
// that line has none, to the first result in sight; the result the keyboard is on always shows.
void TestResultColumn::ctrlTabLandsOnTheCursorsLine()
{
    QFETCH(int, cursorRow);
    QFETCH(double, scrolledTo);
    QFETCH(int, expected);

    DockView dock;
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << (i == 10 ? QStringLiteral("note") : QString::number(i));
    dock.view->setText(lines.join(u'\n'));
    for (int i = 0; i < 80; ++i) {
        dock.results()->setResult(
            i == 10 ? Value() : Value::number(Decimal::decimalNumberWithString(std::to_string(i))),
            i);
    }
    dock.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dock.window));
    dock.textView()->setFocus();
    dock.view->setCursorLocation(
        dock.view->calcTextStorage()->findBlockByNumber(cursorRow).position());
    QScrollBar* bar = dock.textView()->verticalScrollBar();
    bar->setValue(int(bar->maximum() * scrolledTo));
    QCoreApplication::processEvents();
    std::int64_t firstInSight = -1;
    for (const std::int64_t row : dock.results()->shownRows()) {
        const NumberMomentaryButton* result = dock.results()->resultViewAt(row);
        if (!result->text().isEmpty() &&
            dock.textView()->viewport()->rect().contains(result->geometry().center())) {
            firstInSight = row;
            break;
        }
    }

    QTest::keyClick(dock.textView(), Qt::Key_Tab, Qt::ControlModifier);
    auto* focused = qobject_cast<NumberMomentaryButton*>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->paragraphIndex(), expected < 0 ? firstInSight : std::int64_t(expected));
    QCoreApplication::processEvents();
    QVERIFY(dock.textView()->viewport()->rect().contains(focused->geometry()));
    // The keyboard's result is marked: its ring is painted.
    const QImage shown = dock.textView()->viewport()->grab().toImage();
    const QRect ring = focused->geometry();
    const QColor highlight = focused->focusRingColor();
    QCOMPARE(shown.pixelColor(ring.center().x(), ring.top()), highlight);

    // Tab on from a result at the bottom of the view brings the next one into sight too.
    for (int i = 0; i < 30 && QApplication::focusWidget() != dock.textView(); ++i) {
        QWidget* now = QApplication::focusWidget();
        QCoreApplication::processEvents();
        QVERIFY2(dock.textView()->viewport()->rect().contains(now->geometry()),
                 qPrintable(QStringLiteral("step %1").arg(i)));
        QTest::keyClick(now, Qt::Key_Tab);
    }
}

void TestResultColumn::keysOnAResult_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("backToText");
    QTest::addColumn<QString>("text");
    QTest::newRow("Space copies") << int(Qt::Key_Space) << " " << true << false << "12\n3";
    // No new line in the text below.
    QTest::newRow("Return copies") << int(Qt::Key_Return) << "\r" << true << false << "12\n3";
    QTest::newRow("Escape goes back to the text")
        << int(Qt::Key_Escape) << "" << false << true << "12\n3";
    QTest::newRow("typing goes on in the text")
        << int(Qt::Key_7) << "7" << false << true << "127\n3";
}

void TestResultColumn::keysOnAResult()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, copies);
    QFETCH(bool, backToText);
    QFETCH(QString, text);

    DockView dock;
    dock.view->setText(QStringLiteral("12\n3"));
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("12")), 0);
    dock.results()->setResult(Value::number(Decimal::decimalNumberWithString("3")), 1);
    QCoreApplication::processEvents();
    dock.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dock.window));
    QTextCursor cursor = dock.textView()->textCursor();
    cursor.setPosition(2);
    dock.textView()->setTextCursor(cursor);
    NumberMomentaryButton* button = dock.results()->resultViewAt(0);
    button->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(QApplication::focusWidget(), &release);

    QCOMPARE(QGuiApplication::clipboard()->text(), copies ? QStringLiteral("12") : "before");
    QCOMPARE(dock.textView()->hasFocus(), backToText);
    QCOMPARE(button->hasFocus(), !backToText);
    QCOMPARE(dock.shownText(), text);
}

KALO_TEST_MAIN(TestResultColumn)
#include "tst_resultcolumn.moc"
