// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloEngine.h"
#include "ResultText.h"
#include "TestMain.h"

#include <QThread>
#include <QTranslator>
#include <QtTest>

namespace
{

// Takes down the engine's rows as they reach the main thread.
class Recorder : public QObject
{
public:
    struct Row {
        std::int32_t row;
        QString value; // empty: no result
    };

    void listenTo(KaloEngine& engine)
    {
        connect(&engine, &KaloEngine::resultsCalculated, this,
                [this](const QList<KaloEngineOperationLineResult>& batch) {
                    QVERIFY(QThread::currentThread() == qApp->thread());
                    QVERIFY(!batch.isEmpty());
                    batchSizes.append(batch.size());
                    for (const KaloEngineOperationLineResult& result : batch)
                        rows.append({result.row, ResultText::rawForm(result.value)});
                });
    }

    QStringList values() const
    {
        QStringList list;
        for (const Row& row : rows)
            list.append(row.value);
        return list;
    }

    // Rows 0, 1, 2 pass, while 0, 2 fails at i = 1. An empty list passes too, so callers compare
    // the number of rows first.
    bool inOrderFromZero() const
    {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].row != i)
                return false;
        }
        return true;
    }

    QList<Row> rows;
    QList<qsizetype> batchSizes;
};

// The German word for the running total, as a translation file would give it.
class GermanTotal : public QTranslator
{
public:
    // A null string tells Qt that this translator has no entry, and the lookup goes on to other
    // translators and then to the source text. Both context and text have to match, so other
    // strings stay untranslated.
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        if (qstrcmp(context, "KaloEngine") == 0 && qstrcmp(sourceText, "total") == 0)
            return u"Summe"_qs;
        return QString();
    }
    // No translation file is loaded, so the base class would report an empty translator, and
    // installTranslator() returns false for one of those.
    bool isEmpty() const override { return false; }
};

// Lets every run end and its queued rows arrive, so a test can see that nothing more comes.
void settle(KaloEngine& engine)
{
    // The order matters. Waiting blocks this thread until the runs have ended, so whatever they
    // queued is pending by then, and qWait() then turns the event loop to deliver it.
    engine.operationQueue()->waitForDone();
    QTest::qWait(30);
}

// The last line gets a line feed as well: two lines of "x" give "x\nx\n". That final line feed
// adds no row, so the number of rows expected equals count.
QString documentOfLines(int count, const QString& line)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += line + u'\n';
    return text;
}

} // namespace

class TestKaloEngine : public QObject
{
    Q_OBJECT
private slots:
    void runningTotalAndVariables_data();
    void runningTotalAndVariables();
    void translatedTotal();
    void sameTextRunsOnce();
    void otherRatesRunAgain();
    void emptyTextReportsNothing();
    void aRowIsItsWholeParagraph();
    void onlyTheLatestTextIsDelivered();
    void longDocumentArrivesInOrder();
    void destroyedWhileRunning();
};

void TestKaloEngine::runningTotalAndVariables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("results");

    QTest::newRow("total of lines above") << "10\n20\ntotal" << QStringList{"10", "20", "30"};
    // The empty line has a row of its own, without a result, and sets the running total back to 0,
    // so the last line sees 5 and not 15.
    QTest::newRow("empty line resets") << "10\n\n5\ntotal" << QStringList{"10", "", "5", "5"};
    QTest::newRow("spaces do not reset") << "10\n   \ntotal" << QStringList{"10", "", "10"};
    QTest::newRow("variables survive empty lines") << "a = 2\n\na * 3" << QStringList{"2", "", "6"};
    // The assigned 100 is that line's result and is added to the running total of 5. The next line
    // reads the running total again, which gives 105; a lasting assignment would give 100.
    QTest::newRow("assigned total lasts one line")
        << "5\ntotal = 100\ntotal" << QStringList{"5", "100", "105"};
    QTest::newRow("labels") << "Price: 3\nTax: 1\nSum: total" << QStringList{"3", "1", "4"};
    QTest::newRow("lines are trimmed") << "\t 2 + 2 \t" << QStringList{"4"};
    // CR LF counts as one line end. Were it two, empty lines would appear between the numbers and
    // reset the total.
    QTest::newRow("CR LF document") << "1\r\n2\r\ntotal\r\n" << QStringList{"1", "2", "3"};
    // Names are looked up lower-cased, so the key is found in any case.
    QTest::newRow("total in capitals") << "5\nTOTAL" << QStringList{"5", "5"};
}

void TestKaloEngine::runningTotalAndVariables()
{
    QFETCH(QString, text);
    QFETCH(QStringList, results);
    Recorder recorder;
    KaloEngine engine;
    engine.setLocale(QLocale(u"en_US"_qs));
    recorder.listenTo(engine);
    engine.calculate(text);
    QTRY_COMPARE(recorder.rows.size(), results.size());
    QCOMPARE(recorder.values(), results);
    QVERIFY(recorder.inOrderFromZero());
}

void TestKaloEngine::translatedTotal()
{
    GermanTotal german;
    QCoreApplication::installTranslator(&german);
    Recorder recorder;
    KaloEngine engine;
    recorder.listenTo(engine);
    // After 1 and 2 the total is 3. "Summe" gives 3 and adds it, so "summe" gives 6. The English
    // word has no result while the translation is installed.
    engine.calculate(u"1\n2\nSumme\nsumme\ntotal"_qs);
    QTRY_COMPARE(recorder.rows.size(), 5);
    // The translator stays installed until the five rows are in, because the run goes on after
    // calculate() has returned.
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(recorder.values(), (QStringList{"1", "2", "3", "6", ""}));
}

void TestKaloEngine::sameTextRunsOnce()
{
    Recorder recorder;
    KaloEngine engine;
    recorder.listenTo(engine);
    engine.calculate(u"1\n2"_qs);
    const auto firstModId = engine.modId();
    // An equal text must leave modId as it is and start no second run, which would bring four rows
    // in place of two.
    engine.calculate(u"1\n2"_qs);
    QCOMPARE(engine.modId(), firstModId);
    QTRY_COMPARE(recorder.rows.size(), 2);
    settle(engine);
    QCOMPARE(recorder.rows.size(), 2);
}

// Every row may hold money converted with the old rates: the same text runs again, from the
// top, and the run takes the new table along.
void TestKaloEngine::otherRatesRunAgain()
{
    Recorder recorder;
    KaloEngine engine;
    recorder.listenTo(engine);
    engine.calculate(u"1\n2"_qs);
    QTRY_COMPARE(recorder.rows.size(), 2);
    settle(engine);

    auto rates = std::make_shared<ExchangeRates>();
    rates->setEuroRate(CurrencyCode::of("USD"), Decimal::fromMantissa(108, -2, false),
                       RateSource::bank(QDate(2025, 1, 3)));
    engine.setExchangeRates(rates);
    QCOMPARE(engine.exchangeRates(), rates);
    QCOMPARE(engine.checkpoints().count(), 0);
    engine.calculate(u"1\n2"_qs);
    QTRY_COMPARE(recorder.rows.size(), 4);
    QCOMPARE(recorder.rows[2].row, 0);

    // The same table again changes nothing.
    engine.setExchangeRates(rates);
    const auto modId = engine.modId();
    engine.calculate(u"1\n2"_qs);
    QCOMPARE(engine.modId(), modId);
}

void TestKaloEngine::emptyTextReportsNothing()
{
    Recorder recorder;
    KaloEngine engine;
    recorder.listenTo(engine);
    engine.calculate(QString());
    // The first text counts as a change even though it is null, so modId moves to 1 without any
    // row being reported.
    QCOMPARE(engine.modId(), 1u);
    settle(engine);
    QVERIFY(recorder.rows.isEmpty());

    // Two lines and a final line feed: rows 0 and 1 only.
    engine.calculate(u"1\n2\n"_qs);
    QTRY_COMPARE(recorder.rows.size(), 2);
    settle(engine);
    QCOMPARE(recorder.rows.size(), 2);
}

void TestKaloEngine::aRowIsItsWholeParagraph()
{
    Recorder recorder;
    KaloEngine engine;
    recorder.listenTo(engine);
    // A line separator and a NEL break a paragraph into lines but leave it one row, whose
    // result is that of its whole text; the rows after it keep their own lines' results.
    engine.setLocale(QLocale(u"en_US"_qs));
    engine.calculate(QStringLiteral("Rent:\u20281200\n3\nCoffee\u0085 2 * 4.5\n4"));
    QTRY_COMPARE(recorder.rows.size(), 4);
    settle(engine);
    QCOMPARE(recorder.values(), (QStringList{"1200", "3", "9", "4"}));
}

void TestKaloEngine::onlyTheLatestTextIsDelivered()
{
    Recorder recorder;
    KaloEngine engine;
    engine.setLocale(QLocale(u"en_US"_qs));
    recorder.listenTo(engine);
    // The two texts differ in length and in result, 2 against 9, so a stale row shows up by count
    // and by value.
    const QString older = documentOfLines(20000, u"1 + 1"_qs);
    const QString newer = documentOfLines(300, u"3 * 3"_qs);
    engine.calculate(older);
    // Let the old run get going and queue results for the main thread.
    QThread::msleep(20);
    // msleep() does not turn the event loop, so results of the old run are still undelivered here.
    // This call has to make them void.
    engine.calculate(newer);
    QTRY_COMPARE(recorder.rows.size(), 300);
    settle(engine);
    QCOMPARE(recorder.rows.size(), 300);
    QVERIFY(recorder.inOrderFromZero());
    QVERIFY(recorder.values() == QStringList(300, u"9"_qs));
}

void TestKaloEngine::longDocumentArrivesInOrder()
{
    Recorder recorder;
    KaloEngine engine;
    engine.setLocale(QLocale(u"en_US"_qs));
    recorder.listenTo(engine);
    const int lines = 50000;
    engine.calculate(documentOfLines(lines, u"x = 2; x ^ 10"_qs));
    // The wait is raised to a minute, as 50000 lines may take longer than the default timeout.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.rows.size(), lines, 60000);
    QVERIFY(recorder.inOrderFromZero());
    QVERIFY(recorder.values() == QStringList(lines, u"2"_qs));
    // The first row leaves on its own, the rest in batches rather than one event per line.
    QCOMPARE(recorder.batchSizes.constFirst(), 1);
    // Fewer than 25000 signals for 50000 rows means more than two rows per batch on average.
    QVERIFY(recorder.batchSizes.size() < lines / 2);
}

void TestKaloEngine::destroyedWhileRunning()
{
    Recorder recorder;
    {
        // The inner block ends the engine's life while work for 100000 lines may still be running
        // or waiting. The recorder lives on outside it and can notice late rows.
        KaloEngine engine;
        recorder.listenTo(engine);
        engine.calculate(documentOfLines(100000, u"sqrt 2 * sin 30"_qs));
        QThread::msleep(5);
        engine.calculate(documentOfLines(100000, u"sqrt 3 * sin 30"_qs));
    }
    // Results queued before the engine went must not reach anybody.
    const auto delivered = recorder.rows.size();
    // Turning the event loop gives any leftover event its chance to arrive; without this the
    // comparison would prove nothing.
    QTest::qWait(50);
    QCOMPARE(recorder.rows.size(), delivered);
}

// These tests use qApp, a translator and queued signals, so main() has to create an application
// object.
KALO_TEST_GUILESS_MAIN(TestKaloEngine)
#include "tst_kaloengine.moc"
