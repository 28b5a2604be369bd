// SPDX-License-Identifier: GPL-3.0-or-later
// The line engine evaluates again the rows whose results read the clock, from the first of
// them down, when their time is up or the clock may have moved, and wakes for nothing else.
// A row that reads the clock is handed to the engine as a run hands it over: a run's line
// result that says until when its value holds.
#include "CalendarTestClock.h"
#include "ClockWatch.h"
#include "KaloEngine.h"
#include "ResultText.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

// The rows of every batch the engine hands on, in order.
QList<std::int32_t> deliveredRows(const QSignalSpy& spy)
{
    QList<std::int32_t> rows;
    for (const QList<QVariant>& batch : spy) {
        for (const KaloEngineOperationLineResult& result :
             batch.constFirst().value<QList<KaloEngineOperationLineResult>>())
            rows.append(result.row);
    }
    return rows;
}

void settle(KaloEngine& engine)
{
    engine.operationQueue()->waitForDone();
    QTest::qWait(30);
}

// Row `row` of the current text came back from a run whose line read the clock.
void readTheClock(KaloEngine& engine, std::int32_t row, std::int64_t validUntil)
{
    engine.kaloEngineOperationLineCalculated({KaloEngineOperationLineResult{
        engine.modId(), row, Value::number(Decimal::one()), validUntil}});
}

std::int64_t inAnHour()
{
    return CalendarTest::testNow().addSecs(3600).toMSecsSinceEpoch();
}

} // namespace

class TestClockDependence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<KaloEngineOperationLineResult>>();
        m_clock = std::make_unique<CalendarTest::FixedClock>();
    }
    void cleanupTestCase() { m_clock.reset(); }

    void aDocumentWithoutTheClockNeverWakes();
    void rowsFromTheFirstThatReadTheClockComeAgain();
    void theDeadlineEvaluatesAgain();
    void editsKeepOrForgetTheRows();
    void theEarliestDeadlineCounts();

private:
    std::unique_ptr<CalendarTest::FixedClock> m_clock;
};

void TestClockDependence::aDocumentWithoutTheClockNeverWakes()
{
    KaloEngine engine;
    QSignalSpy delivered(&engine, &KaloEngine::resultsCalculated);
    engine.calculate(u"1\n2\n3"_qs);
    settle(engine);
    QCOMPARE(deliveredRows(delivered), (QList<std::int32_t>{0, 1, 2}));
    QVERIFY(engine.clockDependentRows().isEmpty());
    // No watch was ever made: nothing ticks.
    QVERIFY(engine.clockWatch() == nullptr);
    delivered.clear();
    engine.clockMayHaveChanged();
    settle(engine);
    QCOMPARE(delivered.size(), 0);
}

void TestClockDependence::rowsFromTheFirstThatReadTheClockComeAgain()
{
    KaloEngine engine;
    QSignalSpy delivered(&engine, &KaloEngine::resultsCalculated);
    engine.calculate(u"1\n2\n3\n4"_qs);
    settle(engine);
    readTheClock(engine, 1, inAnHour());
    QCOMPARE(engine.clockDependentRows().firstRow(), 1);
    QVERIFY(engine.clockWatch() && engine.clockWatch()->isArmed());
    QCOMPARE(engine.clockWatch()->deadline(), inAnHour());

    delivered.clear();
    engine.clockMayHaveChanged();
    settle(engine);
    // Rows 1 to 3, not row 0 above the first that read the clock; those below may use it.
    QCOMPARE(deliveredRows(delivered), (QList<std::int32_t>{1, 2, 3}));
    // The lines themselves read nothing of the clock: the watch is down again.
    QVERIFY(engine.clockDependentRows().isEmpty());
    QVERIFY(!engine.clockWatch()->isArmed());
}

void TestClockDependence::theDeadlineEvaluatesAgain()
{
    KaloEngine engine;
    QSignalSpy delivered(&engine, &KaloEngine::resultsCalculated);
    engine.calculate(u"1\n2\n3"_qs);
    settle(engine);
    delivered.clear();
    // What row 2 read holds for another 200 ms on the test's clock.
    readTheClock(engine, 2, CalendarTest::testNow().toMSecsSinceEpoch() + 200);
    QVERIFY(delivered.wait(5000));
    settle(engine);
    QCOMPARE(deliveredRows(delivered), (QList<std::int32_t>{2, 2}));
}

void TestClockDependence::editsKeepOrForgetTheRows()
{
    KaloEngine engine;
    engine.calculate(u"1\n2\n3"_qs);
    settle(engine);
    readTheClock(engine, 1, inAnHour());
    // An edit below keeps the row above it, and its watch.
    engine.calculate(u"1\n2\n3 + 1"_qs);
    QCOMPARE(engine.clockDependentRows().firstRow(), 1);
    QVERIFY(engine.clockWatch()->isArmed());
    settle(engine);
    QVERIFY(!engine.clockDependentRows().isEmpty());
    // An edit above makes it come again, and it reads nothing now.
    engine.calculate(u"5\n2\n3 + 1"_qs);
    QVERIFY(engine.clockDependentRows().isEmpty());
    QVERIFY(!engine.clockWatch()->isArmed());
    settle(engine);
    QVERIFY(engine.clockDependentRows().isEmpty());
}

void TestClockDependence::theEarliestDeadlineCounts()
{
    KaloEngine engine;
    engine.calculate(u"1\n2\n3"_qs);
    settle(engine);
    readTheClock(engine, 0, inAnHour());
    readTheClock(engine, 2, inAnHour() - 1000);
    QCOMPARE(engine.clockWatch()->deadline(), inAnHour() - 1000);
    QCOMPARE(engine.clockDependentRows().firstRow(), 0);
}

KALO_TEST_GUILESS_MAIN(TestClockDependence)
#include "tst_clockdependence.moc"
