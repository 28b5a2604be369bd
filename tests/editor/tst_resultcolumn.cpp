// SPDX-License-Identifier: GPL-3.0-or-later
// One result: its text in the locale, "..." when too wide, the copy form, click to copy.
#include "EditorTestSupport.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>

using namespace EditorTestSupport;

class TestResultColumn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { EditorTestSupport::initTestCase(); }
    void shownAndCopiedText_data();
    void shownAndCopiedText();
    void tooWideIntegerPartShowsEllipsis();
    void clickCopies();
    void releaseOutsideCopiesNothing();
    void lineWithoutResultShowsNothing();
    void countAddsAndRemovesAtTheEnd();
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
    button.setNumberValue(Decimal::decimalNumberWithString(value.toStdString()));
    QCOMPARE(button.text(), shown);
    QCOMPARE(button.stringValue().value_or(QStringLiteral("<none>")), copied);
    QCOMPARE(button.frame().width(), QFontMetricsF(button.font()).horizontalAdvance(shown));
}

void TestResultColumn::tooWideIntegerPartShowsEllipsis()
{
    DockView dock;
    dock.view->setText(QStringLiteral("big\nsmall"));
    const Decimal big = Decimal::decimalNumberWithString("123456789012345.25");
    dock.results()->setResult(big, 0);
    dock.results()->setResult(Decimal::decimalNumberWithString("7.5"), 1);
    dock.view->setResultPaneWidth(100);
    QCoreApplication::processEvents();
    NumberMomentaryButton* button = dock.results()->resultViewAt(0);
    QCOMPARE(button->text(), QStringLiteral("..."));
    // Flush with the right offset rather than on the decimal column.
    QCOMPARE(button->frame().right(), dock.textView()->viewport()->width() - 20.0);
    QCOMPARE(button->stringValue().value(), QStringLiteral("123,456,789,012,345.25"));
    QCOMPARE(dock.results()->resultViewAt(1)->text(), QStringLiteral("7.5"));

    // Widening decides again for every result.
    dock.view->setResultPaneWidth(400);
    QCoreApplication::processEvents();
    QCOMPARE(button->text(), QStringLiteral("123,456,789,012,345.25"));
    dock.view->setResultPaneWidth(100);
    QCOMPARE(button->text(), QStringLiteral("..."));
    // At the narrowest column no integer part fits any more.
    dock.view->setResultPaneWidth(0);
    QCOMPARE(dock.results()->resultViewAt(1)->text(), QStringLiteral("..."));

    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("123,456,789,012,345.25"));
}

void TestResultColumn::clickCopies()
{
    DockView dock;
    dock.view->setLocale(QLocale(QStringLiteral("fr_FR")));
    dock.view->setText(QStringLiteral("x"));
    dock.results()->setResult(Decimal::decimalNumberWithString("1234.5"), 0);
    QCoreApplication::processEvents();
    NumberMomentaryButton* button = dock.results()->resultViewAt(0);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1 234,5"));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
             QStringList{QStringLiteral("text/plain")});
}

void TestResultColumn::releaseOutsideCopiesNothing()
{
    DockView dock;
    dock.view->setText(QStringLiteral("x"));
    dock.results()->setResult(Decimal::decimalNumberWithString("42"), 0);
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
    dock.results()->setResult(std::nullopt, 0);
    dock.results()->setResult(Decimal::decimalNumberWithString("1"), 1);
    dock.results()->setResult(Decimal::notANumber(), 1);
    QCoreApplication::processEvents();
    for (int row = 0; row < 2; ++row) {
        NumberMomentaryButton* button = dock.results()->resultViewAt(row);
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->width(), 0); // nothing to click
    }
    QCOMPARE(dock.results()->stringResultsArray(), (QStringList{"", ""}));
}

void TestResultColumn::countAddsAndRemovesAtTheEnd()
{
    QWidget container;
    container.resize(300, 200);
    ResultViewController column(&container);
    column.setLocale(english());
    column.setResultsCount(3);
    column.setResult(Decimal::decimalNumberWithString("1"), 0);
    column.setResult(Decimal::decimalNumberWithString("2"), 1);
    column.setResult(Decimal::decimalNumberWithString("3"), 2);
    column.setResult(Decimal::decimalNumberWithString("4"), 3); // beyond the rows: ignored
    column.setResultsCount(2);
    QCOMPARE(column.stringResultsArray(), (QStringList{"1", "2"}));
    column.setResultsCount(4);
    QCOMPARE(column.stringResultsArray(), (QStringList{"1", "2", "", ""}));
    column.setVisibleRange(0, 3);
    QCOMPARE(column.resultViewAt(1)->text(), QStringLiteral("2"));
    QCOMPARE(column.resultViewAt(3)->text(), QString());
}

QTEST_MAIN(TestResultColumn)
#include "tst_resultcolumn.moc"
