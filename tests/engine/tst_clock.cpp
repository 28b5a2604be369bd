// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's clock: held still by tests, one instant per run, until when what a row read
// holds, and the watch that says when that time has come.
#include "CalendarTestClock.h"
#include "Clock.h"
#include "ClockDependentRows.h"
#include "ClockWatch.h"
#include "EvaluationClock.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace
{

std::int64_t ms(const QDateTime& moment)
{
    return moment.toMSecsSinceEpoch();
}

} // namespace

class TestClockWatching : public QObject
{
    Q_OBJECT

private slots:
    void fixedClock();
    void settings_data();
    void settings();
    void oneInstantPerRun();
    void untilWhenARowHolds_data();
    void untilWhenARowHolds();
    void watchFiresAtTheDeadline();
    void watchFiresAtOnceForAPastDeadline();
    void disarmedWatchStaysQuiet();
    void dependentRows();
};

void TestClockWatching::fixedClock()
{
    {
        const CalendarTest::FixedClock fixed;
        QCOMPARE(Clock::now(), CalendarTest::testNow());
        QCOMPARE(Clock::now().timeZone(), CalendarTest::berlin());
        QCOMPARE(Clock::userZone(), CalendarTest::berlin());
    }
    // Released, it is the system's clock again.
    const std::int64_t drift = Clock::now().msecsTo(QDateTime::currentDateTimeUtc());
    QVERIFY2(std::abs(drift) < 5000, qPrintable(QString::number(drift)));
    QCOMPARE(Clock::userZone(), QTimeZone::systemTimeZone());
}

void TestClockWatching::settings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QDateTime>("now");

    const QDateTime monday = CalendarTest::testNow();
    QTest::newRow("minutes") << u"2027-01-25T09:30 Europe/Berlin"_qs << monday;
    QTest::newRow("seconds") << u"2027-01-25T09:30:00 Europe/Berlin"_qs << monday;
    QTest::newRow("milliseconds") << u"2027-01-25T09:30:00.250 Europe/Berlin"_qs
                                  << monday.addMSecs(250);
    QTest::newRow("another zone") << u"2027-01-25T09:30 Asia/Tokyo"_qs
                                  << QDateTime(monday.date(), monday.time(),
                                               QTimeZone("Asia/Tokyo"));
    QTest::newRow("no zone") << u"2027-01-25T09:30"_qs << QDateTime();
    QTest::newRow("an unknown zone") << u"2027-01-25T09:30 Mars/Olympus"_qs << QDateTime();
    QTest::newRow("an offset and a zone")
        << u"2027-01-25T09:30+01:00 Europe/Berlin"_qs << QDateTime();
    QTest::newRow("no date") << u"09:30 Europe/Berlin"_qs << QDateTime();
    QTest::newRow("a skipped time") << u"2027-03-28T02:30 Europe/Berlin"_qs << QDateTime();
}

void TestClockWatching::settings()
{
    QFETCH(QString, setting);
    QFETCH(QDateTime, now);
    const std::optional<QDateTime> read = TestClock::fromSetting(setting);
    QCOMPARE(read.has_value(), now.isValid());
    if (read) {
        QCOMPARE(*read, now);
        QCOMPARE(read->timeZone(), now.timeZone());
    }
}

void TestClockWatching::oneInstantPerRun()
{
    CalendarTest::FixedClock fixed;
    EvaluationClock run;
    QCOMPARE(run.now(), CalendarTest::testNow());
    // The clock moves on; the run keeps the instant its first row read.
    fixed.set(CalendarTest::testNow().addDays(1));
    QCOMPARE(run.today(), QDate(2027, 1, 25));
    QCOMPARE(run.now(), CalendarTest::testNow());
    EvaluationClock next;
    QCOMPARE(next.today(), QDate(2027, 1, 26));
}

void TestClockWatching::untilWhenARowHolds_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("reads");
    QTest::addColumn<QDateTime>("validUntil");

    const QTimeZone& berlin = CalendarTest::berlin();
    const QDateTime monday = CalendarTest::testNow();
    QTest::newRow("today: midnight")
        << monday << u"today"_qs << QDateTime(QDate(2027, 1, 26), QTime(0, 0), berlin);
    QTest::newRow("now: the next minute") << monday.addSecs(17) << u"now"_qs << monday.addSecs(60);
    QTest::newRow("both: the sooner")
        << monday.addSecs(17) << u"today now"_qs << monday.addSecs(60);
    QTest::newRow("a day in Tokyo: midnight there")
        << monday << u"tokyo"_qs
        << QDateTime(QDate(2027, 1, 26), QTime(0, 0), QTimeZone("Asia/Tokyo"));
    // Where the clocks skip midnight, the next day begins at one.
    const QTimeZone havana("America/Havana");
    QTest::newRow("a skipped midnight")
        << QDateTime(QDate(2027, 3, 13), QTime(20, 0), havana) << u"today"_qs
        << QDateTime(QDate(2027, 3, 14), QTime(1, 0), havana);
    QTest::newRow("the zone alone: forever") << monday << u"zone"_qs << QDateTime();
}

void TestClockWatching::untilWhenARowHolds()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, reads);
    QFETCH(QDateTime, validUntil);
    const CalendarTest::FixedClock fixed(now);
    EvaluationClock clock;
    clock.beginRow();
    QCOMPARE(clock.rowValidUntil(), EvaluationClock::kForever);
    for (const QString& what : reads.split(u' ')) {
        if (what == u"today")
            clock.today();
        else if (what == u"now")
            clock.now();
        else if (what == u"tokyo")
            clock.todayIn(QTimeZone("Asia/Tokyo"));
        else
            clock.userZone();
    }
    QCOMPARE(clock.rowValidUntil(),
             validUntil.isValid() ? ms(validUntil) : EvaluationClock::kForever);
    // The next row starts afresh.
    clock.beginRow();
    QCOMPARE(clock.rowValidUntil(), EvaluationClock::kForever);
}

void TestClockWatching::watchFiresAtTheDeadline()
{
    // A test's clock stands still; what counts is how long until the deadline on it.
    const QDateTime beforeMidnight(QDate(2027, 1, 25), QTime(23, 59, 59, 700),
                                   CalendarTest::berlin());
    const CalendarTest::FixedClock fixed(beforeMidnight);
    ClockWatch watch;
    QSignalSpy fired(&watch, &ClockWatch::clockMayHaveChanged);
    QElapsedTimer elapsed;
    elapsed.start();
    watch.armUntil(ms(beforeMidnight) + 300);
    QVERIFY(watch.isArmed());
    QVERIFY(fired.wait(5000));
    QVERIFY2(elapsed.elapsed() >= 290, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(fired.size(), 1);
    QVERIFY(!watch.isArmed());
    // Once: a fired watch waits to be armed again.
    QTest::qWait(100);
    QCOMPARE(fired.size(), 1);
}

void TestClockWatching::watchFiresAtOnceForAPastDeadline()
{
    const CalendarTest::FixedClock fixed;
    ClockWatch watch;
    QSignalSpy fired(&watch, &ClockWatch::clockMayHaveChanged);
    watch.armUntil(ms(CalendarTest::testNow()) - 60'000);
    QVERIFY(fired.wait(1000));
}

void TestClockWatching::disarmedWatchStaysQuiet()
{
    const CalendarTest::FixedClock fixed;
    ClockWatch watch;
    QSignalSpy fired(&watch, &ClockWatch::clockMayHaveChanged);
    watch.armUntil(ms(CalendarTest::testNow()) + 50);
    watch.disarm();
    QVERIFY(!watch.isArmed());
    QTest::qWait(200);
    QCOMPARE(fired.size(), 0);
    // A later deadline replaces an earlier one.
    watch.armUntil(ms(CalendarTest::testNow()) + 50);
    watch.armUntil(ms(CalendarTest::testNow()) + 400);
    QTest::qWait(250);
    QCOMPARE(fired.size(), 0);
    QVERIFY(fired.wait(2000));
}

void TestClockWatching::dependentRows()
{
    ClockDependentRows rows;
    QVERIFY(rows.isEmpty());
    rows.record(3, EvaluationClock::kForever);
    QVERIFY(rows.isEmpty());
    rows.record(7, 2000);
    rows.record(3, 5000);
    rows.record(9, 1000);
    QCOMPARE(rows.firstRow(), 3);
    QCOMPARE(rows.validUntil(), 1000);
    rows.forgetFrom(8);
    QCOMPARE(rows.validUntil(), 2000);
    rows.forgetFrom(3);
    QVERIFY(rows.isEmpty());
}

KALO_TEST_GUILESS_MAIN(TestClockWatching)
#include "tst_clock.moc"
