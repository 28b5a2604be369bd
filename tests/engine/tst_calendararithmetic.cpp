// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of dates, clock times, moments and spans: the months on the calendar with the
// day clamped, leap years, the edges of the calendar, the days the clocks change, and the
// examples a line will compute once the grammar calls it.
#include "CalendarArithmetic.h"
#include "CalendarTestClock.h"
#include "DurationText.h"
#include "EvaluationClock.h"
#include "TestMain.h"

#include <QTest>

Q_DECLARE_METATYPE(Duration)
Q_DECLARE_METATYPE(DateProblemKind)

namespace
{

QDate iso(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QDateTime inBerlin(const char* date, int hour, int minute = 0)
{
    return QDateTime(iso(date), QTime(hour, minute), CalendarTest::berlin());
}

constexpr std::int64_t kHour = Duration::kMsPerHour;
constexpr std::int64_t kMinute = Duration::kMsPerMinute;

Duration hoursAndMinutes(std::int64_t hours, std::int64_t minutes)
{
    return Duration::ofMilliseconds(hours * kHour + minutes * kMinute);
}

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

} // namespace

class TestCalendarArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void addToDate_data();
    void addToDate();
    void beyondTheCalendar_data();
    void beyondTheCalendar();
    void daysBetweenDates_data();
    void daysBetweenDates();
    void clockTimes_data();
    void clockTimes();
    void timeDifferences_data();
    void timeDifferences();
    void spansWrittenAsClocks();
    void daysAcrossTheChangeOfClocks_data();
    void daysAcrossTheChangeOfClocks();
    void placingATime_data();
    void placingATime();
    void skippedTime();
    void spansInSeconds_data();
    void spansInSeconds();
    void examplesOfTheIssue();
};

void TestCalendarArithmetic::addToDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<Duration>("span");
    QTest::addColumn<QDate>("expected");

    const auto row = [](const char* name, const char* date, Duration span, const char* expected) {
        QTest::newRow(name) << iso(date) << span << iso(expected);
    };
    row("three weeks", "2027-01-25", Duration::ofWeeks(3), "2027-02-15");
    row("a month clamps to February's end", "2027-01-31", Duration::ofMonths(1), "2027-02-28");
    row("into a leap February", "2028-01-31", Duration::ofMonths(1), "2028-02-29");
    row("two months keep the 31st", "2027-01-31", Duration::ofMonths(2), "2027-03-31");
    row("back a month clamps", "2027-03-31", Duration::ofMonths(-1), "2027-02-28");
    row("to April's 30th", "2027-03-31", Duration::ofMonths(1), "2027-04-30");
    row("a year from a leap day", "2024-02-29", Duration::ofYears(1), "2025-02-28");
    row("four years from a leap day", "2024-02-29", Duration::ofYears(4), "2028-02-29");
    row("months before days", "2027-01-31", (Duration{1, 1, 0}), "2027-03-01");
    row("a year and two months", "2027-01-25", Duration::ofMonths(14), "2028-03-25");
    row("a leap day comes", "2028-02-28", Duration::ofDays(1), "2028-02-29");
    row("no leap day in a common year", "2027-02-28", Duration::ofDays(1), "2027-03-01");
    row("no leap day in 2100", "2100-02-28", Duration::ofDays(1), "2100-03-01");
    row("a leap day in 2000", "2000-02-28", Duration::ofDays(1), "2000-02-29");
    row("hours of whole days", "2027-01-25", Duration::ofMilliseconds(48 * kHour), "2027-01-27");
    row("days back", "2027-03-01", Duration::ofDays(-56), "2027-01-04");
    row("to the calendar's last day", "9999-12-30", Duration::ofDays(1), "9999-12-31");
}

void TestCalendarArithmetic::addToDate()
{
    QFETCH(QDate, date);
    QFETCH(Duration, span);
    const CalendarResult<QDate> result = CalendarArithmetic::addToDate(date, span);
    QVERIFY(result.hasValue());
    QTEST(*result.value, "expected");
}

void TestCalendarArithmetic::beyondTheCalendar_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<Duration>("span");
    QTest::addColumn<DateProblemKind>("problem");

    using P = DateProblemKind;
    QTest::newRow("after 9999") << iso("9999-12-31") << Duration::ofDays(1) << P::BeyondCalendar;
    QTest::newRow("before year 1")
        << iso("0001-01-01") << Duration::ofDays(-1) << P::BeyondCalendar;
    QTest::newRow("a month before year 1")
        << iso("0001-01-15") << Duration::ofMonths(-1) << P::BeyondCalendar;
    QTest::newRow("a span beyond any")
        << iso("2027-01-01") << Duration::ofYears(20000) << P::BeyondCalendar;
    QTest::newRow("hours that are no whole days")
        << iso("2027-03-01") << Duration::ofMilliseconds(5 * kHour) << P::HoursOnDate;
}

void TestCalendarArithmetic::beyondTheCalendar()
{
    QFETCH(QDate, date);
    QFETCH(Duration, span);
    const CalendarResult<QDate> result = CalendarArithmetic::addToDate(date, span);
    QVERIFY(!result.hasValue());
    QTEST(result.problem.kind, "problem");
}

void TestCalendarArithmetic::daysBetweenDates_data()
{
    QTest::addColumn<QDate>("a");
    QTest::addColumn<QDate>("b");
    QTest::addColumn<int>("days");

    QTest::newRow("56 days") << iso("2027-03-01") << iso("2027-01-04") << 56;
    QTest::newRow("backwards") << iso("2027-01-04") << iso("2027-03-01") << -56;
    QTest::newRow("the same day") << iso("2027-03-01") << iso("2027-03-01") << 0;
    QTest::newRow("a leap year") << iso("2029-01-01") << iso("2028-01-01") << 366;
    QTest::newRow("a common year") << iso("2028-01-01") << iso("2027-01-01") << 365;
    QTest::newRow("across the year 1600") << iso("1601-01-01") << iso("1600-01-01") << 366;
    QTest::newRow("the whole calendar") << iso("9999-12-31") << iso("0001-01-01") << 3652058;
}

void TestCalendarArithmetic::daysBetweenDates()
{
    QFETCH(QDate, a);
    QFETCH(QDate, b);
    QFETCH(int, days);
    const Duration between = CalendarArithmetic::dateDifference(a, b);
    QCOMPARE(between, Duration::daysBetweenDates(days));
    QCOMPARE(between.style, DurationStyle::Days);
}

void TestCalendarArithmetic::clockTimes_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<Duration>("span");
    QTest::addColumn<QTime>("expected");
    QTest::addColumn<int>("dayCarry");

    QTest::newRow("9:30 + 2 h 15 min")
        << QTime(9, 30) << hoursAndMinutes(2, 15) << QTime(11, 45) << 0;
    QTest::newRow("past midnight") << QTime(23, 0) << hoursAndMinutes(2, 0) << QTime(1, 0) << 1;
    QTest::newRow("back past midnight")
        << QTime(1, 0) << hoursAndMinutes(-2, 0) << QTime(23, 0) << -1;
    QTest::newRow("to midnight") << QTime(22, 0) << hoursAndMinutes(2, 0) << QTime(0, 0) << 1;
    QTest::newRow("two days of hours")
        << QTime(9, 0) << hoursAndMinutes(49, 0) << QTime(10, 0) << 2;
    QTest::newRow("a day leaves the clock")
        << QTime(9, 30) << Duration::ofDays(1) << QTime(9, 30) << 1;
    QTest::newRow("seconds") << QTime(9, 30) << Duration::ofMilliseconds(90'500)
                             << QTime(9, 31, 30, 500) << 0;
}

void TestCalendarArithmetic::clockTimes()
{
    QFETCH(QTime, time);
    QFETCH(Duration, span);
    const CalendarResult<ShiftedTime> result = CalendarArithmetic::addToTime(time, span);
    QVERIFY(result.hasValue());
    QTEST(result.value->time, "expected");
    QTEST(result.value->dayCarry, "dayCarry");
}

void TestCalendarArithmetic::timeDifferences_data()
{
    QTest::addColumn<QTime>("a");
    QTest::addColumn<QTime>("b");
    QTest::addColumn<Duration>("expected");

    QTest::newRow("17:30 - 9:15") << QTime(17, 30) << QTime(9, 15) << hoursAndMinutes(8, 15);
    QTest::newRow("9:15 - 17:30") << QTime(9, 15) << QTime(17, 30) << hoursAndMinutes(-8, -15);
    QTest::newRow("the same time") << QTime(9, 15) << QTime(9, 15) << Duration();
}

void TestCalendarArithmetic::timeDifferences()
{
    QFETCH(QTime, a);
    QFETCH(QTime, b);
    QTEST(CalendarArithmetic::timeDifference(a, b), "expected");
}

void TestCalendarArithmetic::spansWrittenAsClocks()
{
    // 4:45 + 1:23 = 6:08, as a clock; a clock and a span in words give one in words.
    const std::optional<Duration> sum =
        Duration::sum(Duration::ofClock(4, 45), Duration::ofClock(1, 23));
    QVERIFY(sum);
    QCOMPARE(*sum, Duration::ofClock(6, 8));
    QCOMPARE(sum->style, DurationStyle::Clock);
    const std::optional<Duration> mixed =
        Duration::sum(Duration::ofClock(4, 45), hoursAndMinutes(1, 0));
    QVERIFY(mixed);
    QCOMPARE(mixed->style, DurationStyle::Words);
    QCOMPARE(mixed->milliseconds, 5 * kHour + 45 * kMinute);
    const std::optional<Duration> difference =
        Duration::difference(Duration::ofClock(1, 23), Duration::ofClock(4, 45));
    QVERIFY(difference);
    QCOMPARE(*difference, Duration::ofClock(-3, -22));
    // A time of day plus days or months has no clock to show it on.
    const CalendarResult<ShiftedTime> months =
        CalendarArithmetic::addToTime(QTime(9, 30), Duration::ofMonths(1));
    QVERIFY(!months.hasValue());
    QCOMPARE(months.problem.kind, DateProblemKind::MonthsWithoutDate);
    // Beyond the range, no sum.
    const Duration huge = Duration::ofMilliseconds(Duration::kMaxMilliseconds);
    QVERIFY(!Duration::sum(huge, huge));
}

void TestCalendarArithmetic::daysAcrossTheChangeOfClocks_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<Duration>("span");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<int>("elapsedHours");

    // Berlin's clocks go forward on 28 March 2027 at 2:00 and back on 31 October at 3:00.
    QTest::newRow("a day in spring lasts 23 hours")
        << inBerlin("2027-03-27", 12) << Duration::ofDays(1) << inBerlin("2027-03-28", 12) << 23;
    QTest::newRow("24 hours in spring")
        << inBerlin("2027-03-27", 12) << hoursAndMinutes(24, 0) << inBerlin("2027-03-28", 13) << 24;
    QTest::newRow("a day in autumn lasts 25 hours")
        << inBerlin("2027-10-30", 12) << Duration::ofDays(1) << inBerlin("2027-10-31", 12) << 25;
    QTest::newRow("a week across the change") << inBerlin("2027-03-25", 9) << Duration::ofWeeks(1)
                                              << inBerlin("2027-04-01", 9) << 7 * 24 - 1;
    QTest::newRow("into the skipped hour, it moves on")
        << inBerlin("2027-03-27", 2, 30) << Duration::ofDays(1) << inBerlin("2027-03-28", 3, 30)
        << 24;
    QTest::newRow("into the repeated hour, the first")
        << inBerlin("2027-10-30", 2, 30) << Duration::ofDays(1)
        << inBerlin("2027-10-31", 2, 30).addSecs(-3600) << 24;
    QTest::newRow("a month on the wall clock") << inBerlin("2027-03-15", 9) << Duration::ofMonths(1)
                                               << inBerlin("2027-04-15", 9) << 31 * 24 - 1;
}

void TestCalendarArithmetic::daysAcrossTheChangeOfClocks()
{
    QFETCH(QDateTime, moment);
    QFETCH(Duration, span);
    QFETCH(QDateTime, expected);
    const CalendarResult<QDateTime> result = CalendarArithmetic::addToMoment(moment, span);
    QVERIFY(result.hasValue());
    QCOMPARE(*result.value, expected);
    QCOMPARE(result.value->date(), expected.date());
    QCOMPARE(result.value->time(), expected.time());
    QTEST(int(CalendarArithmetic::momentDifference(*result.value, moment).milliseconds / kHour),
          "elapsedHours");
}

void TestCalendarArithmetic::placingATime_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("offsetMinutes");

    QTest::newRow("winter in Berlin")
        << iso("2027-01-25") << QTime(15, 0) << QByteArray("Europe/Berlin") << 60;
    QTest::newRow("summer in Berlin")
        << iso("2027-07-01") << QTime(15, 0) << QByteArray("Europe/Berlin") << 120;
    QTest::newRow("twice in autumn: the first")
        << iso("2027-10-31") << QTime(2, 30) << QByteArray("Europe/Berlin") << 120;
    QTest::newRow("after the change in autumn")
        << iso("2027-10-31") << QTime(3, 30) << QByteArray("Europe/Berlin") << 60;
    QTest::newRow("twice by half an hour")
        << iso("2027-04-04") << QTime(1, 45) << QByteArray("Australia/Lord_Howe") << 660;
    // The system's rules, not ICU's copy of 2022, which still moves Mexico's clocks in summer.
    QTest::newRow("Mexico City without summer time")
        << iso("2027-06-26") << QTime(15, 0) << QByteArray("America/Mexico_City") << -360;
    QTest::newRow("Nuuk since 2023")
        << iso("2027-01-25") << QTime(15, 0) << QByteArray("America/Nuuk") << -120;
}

void TestCalendarArithmetic::placingATime()
{
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(QByteArray, zone);
    QFETCH(int, offsetMinutes);
    const CalendarResult<QDateTime> placed =
        CalendarArithmetic::placeTime(day, time, QTimeZone(zone));
    QVERIFY(placed.hasValue());
    QCOMPARE(placed.value->date(), day);
    QCOMPARE(placed.value->time(), time);
    QCOMPARE(placed.value->offsetFromUtc(), offsetMinutes * 60);
}

void TestCalendarArithmetic::skippedTime()
{
    const CalendarResult<QDateTime> placed =
        CalendarArithmetic::placeTime(iso("2027-03-28"), QTime(2, 30), CalendarTest::berlin());
    QVERIFY(!placed.hasValue());
    QCOMPARE(placed.problem, DateProblem(DateProblemKind::SkippedTime, u"2:30"_qs));
    // Where the skip is at midnight, the day begins an hour late.
    const QTimeZone havana("America/Havana");
    QVERIFY(!CalendarArithmetic::placeTime(iso("2027-03-14"), QTime(0, 30), havana).hasValue());
    QCOMPARE(iso("2027-03-14").startOfDay(havana).time(), QTime(1, 0));
}

void TestCalendarArithmetic::spansInSeconds_data()
{
    QTest::addColumn<Duration>("span");
    QTest::addColumn<QString>("seconds");

    QTest::newRow("56 days") << Duration::daysBetweenDates(56) << u"4838400"_qs;
    QTest::newRow("8 h 15 min") << hoursAndMinutes(8, 15) << u"29700"_qs;
    QTest::newRow("negative") << hoursAndMinutes(-1, -30) << u"-5400"_qs;
    QTest::newRow("milliseconds") << Duration::ofMilliseconds(2500) << u"2.5"_qs;
    QTest::newRow("a day and an hour") << (Duration{0, 1, kHour}) << u"90000"_qs;
}

void TestCalendarArithmetic::spansInSeconds()
{
    QFETCH(Duration, span);
    QFETCH(QString, seconds);
    const std::optional<Decimal> inSeconds = span.seconds();
    QVERIFY(inSeconds);
    QCOMPARE(inSeconds->stringValue(), seconds);
    // Back from the seconds: the same elapsed time, as a span of milliseconds.
    const std::optional<Duration> back = Duration::fromSeconds(*inSeconds);
    QVERIFY(back);
    QCOMPARE(back->milliseconds, std::int64_t(span.days) * Duration::kMsPerDay + span.milliseconds);
}

void TestCalendarArithmetic::examplesOfTheIssue()
{
    const CalendarTest::FixedClock fixed;
    EvaluationClock clock;
    const DurationText& words = DurationText::forLocale(QLocale(QLocale::English));

    // today + 3 weeks
    QCOMPARE(*CalendarArithmetic::addToDate(clock.today(), Duration::ofWeeks(3)).value,
             iso("2027-02-15"));
    // 2027-03-01 - 2027-01-04 = 56 days, 8 in weeks
    const Duration between =
        CalendarArithmetic::dateDifference(iso("2027-03-01"), iso("2027-01-04"));
    QCOMPARE(words.form(between).text, u"56 days"_qs);
    QCOMPARE(between.seconds()->decimalNumberByDividingBy(D("604800")).stringValue(), u"8"_qs);
    // 9:30 + 2h 15min = 11:45; 17:30 - 9:15 = 8 h 15 min; 4:45 + 1:23 = 6:08
    QCOMPARE(CalendarArithmetic::addToTime(QTime(9, 30), hoursAndMinutes(2, 15)).value->time,
             QTime(11, 45));
    QCOMPARE(words.form(CalendarArithmetic::timeDifference(QTime(17, 30), QTime(9, 15))).text,
             u"8 h 15 min"_qs);
    QCOMPARE(words.form(*Duration::sum(Duration::ofClock(4, 45), Duration::ofClock(1, 23))).text,
             u"6:08"_qs);
    // 1 year 2 months
    QCOMPARE(words.form(*Duration::sum(Duration::ofYears(1), Duration::ofMonths(2))).text,
             u"1 year 2 months"_qs);
    // 3pm Berlin in Tokyo; 9:00 Europe/Paris in America/Los_Angeles; now in New York
    const CalendarResult<QDateTime> berlin =
        CalendarArithmetic::placeTimeToday(QTime(15, 0), CalendarTest::berlin(), clock);
    const QDateTime tokyo = berlin.value->toTimeZone(QTimeZone("Asia/Tokyo"));
    QCOMPARE(tokyo.date(), iso("2027-01-25"));
    QCOMPARE(tokyo.time(), QTime(23, 0));
    const CalendarResult<QDateTime> paris =
        CalendarArithmetic::placeTimeToday(QTime(9, 0), QTimeZone("Europe/Paris"), clock);
    QCOMPARE(paris.value->toTimeZone(QTimeZone("America/Los_Angeles")).time(), QTime(0, 0));
    const QDateTime newYork = clock.now().toTimeZone(QTimeZone("America/New_York"));
    QCOMPARE(newYork.date(), iso("2027-01-25"));
    QCOMPARE(newYork.time(), QTime(3, 30));
}

KALO_TEST_GUILESS_MAIN(TestCalendarArithmetic)
#include "tst_calendararithmetic.moc"
