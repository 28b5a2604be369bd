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
    void screenshotOfTypicalDocument();
};

void TestKaloWidget::screenshotOfTypicalDocument()
{
    DockCalculator calculator;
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
    calculator.window.grab().save(QStringLiteral("/tmp/kalo-typical.png"));
    QCOMPARE(calculator.widget.text(), document);
}

QTEST_MAIN(TestKaloWidget)
#include "tst_kalowidget.moc"
