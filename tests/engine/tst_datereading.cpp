// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and clock times read at a position of a line in English, German and French: every
// form a person writes, what the calendar lacks, and the shapes of arithmetic that must stay
// arithmetic.
#include "CalendarTestClock.h"
#include "DateReader.h"
#include "EvaluationClock.h"
#include "TestMain.h"
#include "TimeReader.h"

#include <QTest>

Q_DECLARE_METATYPE(DateForm)
Q_DECLARE_METATYPE(DateProblemKind)

namespace
{

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFrench(QLocale::French, QLocale::France);

QDate iso(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

class TestDateReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_clock = std::make_unique<CalendarTest::FixedClock>(); }
    void cleanupTestCase() { m_clock.reset(); }

    void dates_data();
    void dates();
    void arithmeticStaysArithmetic_data();
    void arithmeticStaysArithmetic();
    void datesThatDoNotExist_data();
    void datesThatDoNotExist();
    void readingTodayMarksTheClock();
    void times_data();
    void times();
    void timesThatDoNotExist_data();
    void timesThatDoNotExist();
    void notTimes_data();
    void notTimes();

private:
    std::unique_ptr<CalendarTest::FixedClock> m_clock;
};

void TestDateReading::dates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("length");
    QTest::addColumn<DateForm>("form");

    const auto row = [](const char* name, const QLocale& locale, const QString& line,
                        const char* date, DateForm form, int position = 0, int length = -1) {
        QTest::newRow(name) << locale << line << position << iso(date)
                            << (length < 0 ? int(line.size()) - position : length) << form;
    };
    using F = DateForm;
    row("ISO", kEnglish, u"2027-03-01"_qs, "2027-03-01", F::Iso);
    row("ISO in German", kGerman, u"2027-03-01"_qs, "2027-03-01", F::Iso);
    row("ISO before a minus", kEnglish, u"2027-03-01 - 2027-01-04"_qs, "2027-03-01", F::Iso, 0, 10);
    row("ISO after a minus", kEnglish, u"2027-03-01 - 2027-01-04"_qs, "2027-01-04", F::Iso, 13);
    row("ISO touching a minus", kEnglish, u"2027-03-01-2027-01-04"_qs, "2027-03-01", F::Iso, 0, 10);
    row("US numeric", kEnglish, u"3/1/2027"_qs, "2027-03-01", F::Numeric);
    row("US numeric padded", kEnglish, u"03/01/2027"_qs, "2027-03-01", F::Numeric);
    row("German numeric", kGerman, u"1.3.2027"_qs, "2027-03-01", F::Numeric);
    row("German numeric padded", kGerman, u"01.03.2027"_qs, "2027-03-01", F::Numeric);
    row("French numeric", kFrench, u"01/03/2027"_qs, "2027-03-01", F::Numeric);
    row("French numeric unpadded", kFrench, u"1/3/2027"_qs, "2027-03-01", F::Numeric);
    row("US written", kEnglish, u"March 1, 2027"_qs, "2027-03-01", F::Written);
    row("US written without the comma", kEnglish, u"March 1 2027"_qs, "2027-03-01", F::Written);
    row("US abbreviated", kEnglish, u"Mar 1, 2027"_qs, "2027-03-01", F::Written);
    row("US in lower case", kEnglish, u"march 1, 2027"_qs, "2027-03-01", F::Written);
    row("British written", kEnglish, u"1 March 2027"_qs, "2027-03-01", F::Written);
    row("English in a German line", kGerman, u"March 1, 2027"_qs, "2027-03-01", F::Written);
    row("German written", kGerman, u"1. März 2027"_qs, "2027-03-01", F::Written);
    row("German without the day's dot", kGerman, u"1 März 2027"_qs, "2027-03-01", F::Written);
    row("German without the umlaut", kGerman, u"1. Marz 2027"_qs, "2027-03-01", F::Written);
    row("German abbreviated", kGerman, u"25. Jan. 2027"_qs, "2027-01-25", F::Written);
    row("German abbreviated without dot", kGerman, u"25. Jan 2027"_qs, "2027-01-25", F::Written);
    row("French written", kFrench, u"1 mars 2027"_qs, "2027-03-01", F::Written);
    row("French abbreviated", kFrench, u"25 janv. 2027"_qs, "2027-01-25", F::Written);
    row("French without the accent", kFrench, u"1 aout 2027"_qs, "2027-08-01", F::Written);
    row("US with weekday", kEnglish, u"Mon, Jan 25, 2027"_qs, "2027-01-25", F::Written);
    row("US in full", kEnglish, u"Monday, January 25, 2027"_qs, "2027-01-25", F::Written);
    row("German with weekday", kGerman, u"Mo., 25. Jan. 2027"_qs, "2027-01-25", F::Written);
    row("German in full", kGerman, u"Montag, 25. Januar 2027"_qs, "2027-01-25", F::Written);
    row("French with weekday", kFrench, u"lun. 25 janv. 2027"_qs, "2027-01-25", F::Written);
    row("French in full", kFrench, u"lundi 25 janvier 2027"_qs, "2027-01-25", F::Written);
    row("written before a plus", kEnglish, u"March 1, 2027 + 3 days"_qs, "2027-03-01", F::Written,
        0, 13);
    row("leap day", kEnglish, u"2028-02-29"_qs, "2028-02-29", F::Iso);
    row("leap day of a century year", kEnglish, u"2000-02-29"_qs, "2000-02-29", F::Iso);
    row("the first year", kEnglish, u"0001-01-01"_qs, "0001-01-01", F::Iso);

    // The fixed clock says Monday, 25 January 2027.
    row("today", kEnglish, u"today"_qs, "2027-01-25", F::RelativeDay);
    row("Today", kEnglish, u"Today"_qs, "2027-01-25", F::RelativeDay);
    row("tomorrow", kEnglish, u"tomorrow"_qs, "2027-01-26", F::RelativeDay);
    row("yesterday", kEnglish, u"yesterday"_qs, "2027-01-24", F::RelativeDay);
    row("today before a plus", kEnglish, u"today + 3 weeks"_qs, "2027-01-25", F::RelativeDay, 0, 5);
    row("heute", kGerman, u"heute"_qs, "2027-01-25", F::RelativeDay);
    row("morgen", kGerman, u"morgen"_qs, "2027-01-26", F::RelativeDay);
    row("gestern", kGerman, u"gestern"_qs, "2027-01-24", F::RelativeDay);
    row("übermorgen", kGerman, u"übermorgen"_qs, "2027-01-27", F::RelativeDay);
    row("vorgestern", kGerman, u"vorgestern"_qs, "2027-01-23", F::RelativeDay);
    row("aujourd'hui", kFrench, u"aujourd'hui"_qs, "2027-01-25", F::RelativeDay);
    row("aujourd’hui", kFrench, u"aujourd’hui"_qs, "2027-01-25", F::RelativeDay);
    row("demain", kFrench, u"demain"_qs, "2027-01-26", F::RelativeDay);
    row("hier", kFrench, u"hier"_qs, "2027-01-24", F::RelativeDay);
    row("après-demain", kFrench, u"après-demain"_qs, "2027-01-27", F::RelativeDay);
    row("avant-hier", kFrench, u"avant-hier"_qs, "2027-01-23", F::RelativeDay);
    row("English words in German", kGerman, u"tomorrow"_qs, "2027-01-26", F::RelativeDay);
    row("English words in French", kFrench, u"yesterday"_qs, "2027-01-24", F::RelativeDay);
    row("next Monday on a Monday", kEnglish, u"next Monday"_qs, "2027-02-01", F::Weekday);
    row("next Friday", kEnglish, u"next Friday"_qs, "2027-01-29", F::Weekday);
    row("next Sunday", kEnglish, u"next Sunday"_qs, "2027-01-31", F::Weekday);
    row("next Mon", kEnglish, u"next Mon"_qs, "2027-02-01", F::Weekday);
    row("last Monday on a Monday", kEnglish, u"last Monday"_qs, "2027-01-18", F::Weekday);
    row("last Sunday", kEnglish, u"last Sunday"_qs, "2027-01-24", F::Weekday);
    row("nächsten Montag", kGerman, u"nächsten Montag"_qs, "2027-02-01", F::Weekday);
    row("kommenden Mittwoch", kGerman, u"kommenden Mittwoch"_qs, "2027-01-27", F::Weekday);
    row("letzten Freitag", kGerman, u"letzten Freitag"_qs, "2027-01-22", F::Weekday);
    row("lundi prochain", kFrench, u"lundi prochain"_qs, "2027-02-01", F::Weekday);
    row("mardi prochain", kFrench, u"mardi prochain"_qs, "2027-01-26", F::Weekday);
    row("vendredi dernier", kFrench, u"vendredi dernier"_qs, "2027-01-22", F::Weekday);
}

void TestDateReading::dates()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QFETCH(int, position);
    EvaluationClock clock;
    const std::optional<DateRead> read =
        DateReader::forLocale(locale).readDateAt(line, position, clock);
    QVERIFY(read);
    QCOMPARE(read->problem.kind, DateProblemKind::None);
    QTEST(read->value, "date");
    QTEST(int(read->length), "length");
    QTEST(read->form, "form");
}

void TestDateReading::arithmeticStaysArithmetic_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");

    QTest::newRow("US form in German") << kGerman << u"3/1/2027"_qs << 0;
    QTest::newRow("German form in English") << kEnglish << u"1.3.2027"_qs << 0;
    QTest::newRow("two-digit year") << kEnglish << u"3/1/27"_qs << 0;
    QTest::newRow("two-digit year, German") << kGerman << u"1.3.27"_qs << 0;
    QTest::newRow("inside a chain of divisions") << kEnglish << u"5/3/1/2027"_qs << 2;
    QTest::newRow("a division goes on") << kEnglish << u"3/1/2027/2"_qs << 0;
    QTest::newRow("ISO with a fraction after") << kEnglish << u"2027-03-01.5"_qs << 0;
    QTest::newRow("German with a decimal comma after") << kGerman << u"1.3.2027,5"_qs << 0;
    QTest::newRow("ISO inside a word") << kEnglish << u"x2027-03-01"_qs << 1;
    QTest::newRow("ISO with digits after") << kEnglish << u"2027-03-012"_qs << 0;
    QTest::newRow("short ISO is subtraction") << kEnglish << u"2027-3-1"_qs << 0;
    QTest::newRow("a year alone") << kEnglish << u"2027"_qs << 0;
    QTest::newRow("a sum") << kEnglish << u"12 + 5"_qs << 0;
    QTest::newRow("German grouping") << kGerman << u"1.300.000"_qs << 0;
    QTest::newRow("German decimal") << kGerman << u"1,5"_qs << 0;
    QTest::newRow("a written date needs its year") << kEnglish << u"March 1"_qs << 0;
    QTest::newRow("a year of five digits") << kEnglish << u"March 1, 20271"_qs << 0;
    QTest::newRow("a weekday alone") << kEnglish << u"Monday"_qs << 0;
    QTest::newRow("a weekday as a label") << kEnglish << u"Monday: 5"_qs << 0;
    QTest::newRow("next without a weekday") << kEnglish << u"next 5"_qs << 0;
    QTest::newRow("German hier is here") << kGerman << u"hier"_qs << 0;
    QTest::newRow("German words in English") << kEnglish << u"morgen"_qs << 0;
    QTest::newRow("a word that begins like one") << kEnglish << u"todays"_qs << 0;
    QTest::newRow("a month's name alone") << kEnglish << u"March"_qs << 0;
}

void TestDateReading::arithmeticStaysArithmetic()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QFETCH(int, position);
    EvaluationClock clock;
    const std::optional<DateRead> read =
        DateReader::forLocale(locale).readDateAt(line, position, clock);
    QVERIFY2(!read, read ? qPrintable(read->value.toString(Qt::ISODate)) : "");
}

void TestDateReading::datesThatDoNotExist_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<DateProblemKind>("problem");

    using P = DateProblemKind;
    QTest::newRow("30 February") << kEnglish << u"2027-02-30"_qs << P::NoSuchDate;
    QTest::newRow("29 February of a common year") << kEnglish << u"2027-02-29"_qs << P::NoSuchDate;
    QTest::newRow("29 February 1900") << kEnglish << u"1900-02-29"_qs << P::NoSuchDate;
    QTest::newRow("month 13") << kEnglish << u"2027-13-01"_qs << P::NoSuchDate;
    QTest::newRow("year 0") << kEnglish << u"0000-01-01"_qs << P::NoSuchDate;
    QTest::newRow("31 April, German") << kGerman << u"31.4.2027"_qs << P::NoSuchDate;
    QTest::newRow("British order in the US") << kEnglish << u"25/1/2027"_qs << P::NoSuchDate;
    QTest::newRow("30 February, French") << kFrench << u"30 février 2027"_qs << P::NoSuchDate;
    QTest::newRow("the wrong weekday") << kEnglish << u"Tue, Jan 25, 2027"_qs << P::WrongWeekday;
    QTest::newRow("the wrong weekday, German")
        << kGerman << u"Di., 25. Jan. 2027"_qs << P::WrongWeekday;
}

void TestDateReading::datesThatDoNotExist()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    EvaluationClock clock;
    const std::optional<DateRead> read = DateReader::forLocale(locale).readDateAt(line, 0, clock);
    QVERIFY(read);
    QTEST(read->problem.kind, "problem");
    // What was written, for the message.
    QCOMPARE(read->problem.detail, line);
    QCOMPARE(read->length, line.size());
}

void TestDateReading::readingTodayMarksTheClock()
{
    const DateReader& reader = DateReader::forLocale(kEnglish);
    EvaluationClock clock;
    clock.beginRow();
    QVERIFY(reader.readDateAt(u"2027-03-01"_qs, 0, clock));
    QCOMPARE(clock.rowValidUntil(), EvaluationClock::kForever);
    QVERIFY(reader.readDateAt(u"tomorrow"_qs, 0, clock));
    // Until midnight in Berlin.
    QCOMPARE(
        clock.rowValidUntil(),
        QDateTime(QDate(2027, 1, 26), QTime(0, 0), CalendarTest::berlin()).toMSecsSinceEpoch());
    clock.beginRow();
    const auto now = reader.readMomentAt(u"now"_qs, 0, clock);
    QVERIFY(now);
    QCOMPARE(now->value, CalendarTest::testNow());
    QCOMPARE(clock.rowValidUntil(), CalendarTest::testNow().addSecs(60).toMSecsSinceEpoch());
}

void TestDateReading::times_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("bare");
    QTest::addColumn<int>("length");

    const auto row = [](const char* name, const QLocale& locale, const QString& line, QTime time,
                        bool bare, int length = -1) {
        QTest::newRow(name) << locale << line << time << bare
                            << (length < 0 ? int(line.size()) : length);
    };
    row("9:30", kEnglish, u"9:30"_qs, QTime(9, 30), true);
    row("17:45", kEnglish, u"17:45"_qs, QTime(17, 45), true);
    row("09:30:15", kEnglish, u"09:30:15"_qs, QTime(9, 30, 15), true);
    row("with milliseconds", kEnglish, u"09:30:15.25"_qs, QTime(9, 30, 15, 250), true);
    row("before a plus", kEnglish, u"9:30 + 2h 15min"_qs, QTime(9, 30), true, 4);
    row("3pm", kEnglish, u"3pm"_qs, QTime(15, 0), false);
    row("3 pm", kEnglish, u"3 pm"_qs, QTime(15, 0), false);
    row("3 PM", kEnglish, u"3 PM"_qs, QTime(15, 0), false);
    row("3 p.m.", kEnglish, u"3 p.m."_qs, QTime(15, 0), false);
    row("3:15 am", kEnglish, u"3:15 am"_qs, QTime(3, 15), false);
    row("as ICU writes it", kEnglish, u"3:15\u202FAM"_qs, QTime(3, 15), false);
    row("9:30am", kEnglish, u"9:30am"_qs, QTime(9, 30), false);
    row("12am is midnight", kEnglish, u"12am"_qs, QTime(0, 0), false);
    row("12pm is noon", kEnglish, u"12pm"_qs, QTime(12, 0), false);
    row("12:30 am", kEnglish, u"12:30 am"_qs, QTime(0, 30), false);
    row("the sentence's dot", kEnglish, u"3 am."_qs, QTime(3, 0), false, 4);
    row("3pm before a place", kEnglish, u"3pm Berlin in Tokyo"_qs, QTime(15, 0), false, 3);
    row("15 Uhr", kGerman, u"15 Uhr"_qs, QTime(15, 0), false);
    row("15:30 Uhr", kGerman, u"15:30 Uhr"_qs, QTime(15, 30), false);
    row("15.30 Uhr", kGerman, u"15.30 Uhr"_qs, QTime(15, 30), false);
    row("15 Uhr 30", kGerman, u"15 Uhr 30"_qs, QTime(15, 30), false);
    row("capital AM in German", kGerman, u"3 AM"_qs, QTime(3, 0), false);
    row("9:30 in German", kGerman, u"9:30"_qs, QTime(9, 30), true);
    row("15 h 30", kFrench, u"15 h 30"_qs, QTime(15, 30), false);
    row("15h30", kFrench, u"15h30"_qs, QTime(15, 30), false);
    row("15 h 30 before a place", kFrench, u"15 h 30 Berlin"_qs, QTime(15, 30), false, 7);
    row("9:30 in French", kFrench, u"9:30"_qs, QTime(9, 30), true);
}

void TestDateReading::times()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    const auto read = TimeReader::forLocale(locale).readTimeAt(line, 0);
    QVERIFY(read);
    QCOMPARE(read->problem.kind, DateProblemKind::None);
    QTEST(read->value.timeOfDay(), "time");
    QTEST(read->value.bare, "bare");
    QTEST(int(read->length), "length");
}

void TestDateReading::timesThatDoNotExist_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");

    QTest::newRow("9:75") << kEnglish << u"9:75"_qs;
    QTest::newRow("9:30:60") << kEnglish << u"9:30:60"_qs;
    QTest::newRow("13pm") << kEnglish << u"13pm"_qs;
    QTest::newRow("0 am") << kEnglish << u"0 am"_qs;
    QTest::newRow("25 Uhr") << kGerman << u"25 Uhr"_qs;
    QTest::newRow("24 h 30") << kFrench << u"24 h 30"_qs;
}

void TestDateReading::timesThatDoNotExist()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    const auto read = TimeReader::forLocale(locale).readTimeAt(line, 0);
    QVERIFY(read);
    QCOMPARE(read->problem.kind, DateProblemKind::NoSuchTime);
    QCOMPARE(read->problem.detail, line);
}

void TestDateReading::notTimes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");

    QTest::newRow("a label's colon") << kEnglish << u"Step 2: 30"_qs << 5;
    QTest::newRow("one digit of minutes") << kEnglish << u"9:5"_qs << 0;
    QTest::newRow("three digits of minutes") << kEnglish << u"9:300"_qs << 0;
    QTest::newRow("a third number") << kEnglish << u"9:30:7"_qs << 0;
    QTest::newRow("a plain number") << kEnglish << u"15"_qs << 0;
    QTest::newRow("a word after") << kEnglish << u"3pmx"_qs << 0;
    QTest::newRow("inside a number") << kEnglish << u"19:30"_qs << 1;
    QTest::newRow("am in German") << kGerman << u"3 am Montag"_qs << 0;
    QTest::newRow("a decimal in German") << kGerman << u"15.30"_qs << 0;
    QTest::newRow("Uhr in English") << kEnglish << u"15 Uhr"_qs << 0;
    QTest::newRow("fifteen hours in French") << kFrench << u"15 h"_qs << 0;
    QTest::newRow("a span in French") << kFrench << u"2 h 30 min"_qs << 0;
    QTest::newRow("15 h 30 in English") << kEnglish << u"15 h 30"_qs << 0;
    QTest::newRow("a span in units") << kEnglish << u"2 h 15 min"_qs << 0;
}

void TestDateReading::notTimes()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QFETCH(int, position);
    const auto read = TimeReader::forLocale(locale).readTimeAt(line, position);
    QVERIFY2(!read, read ? qPrintable(read->value.timeOfDay().toString()) : "");
}

KALO_TEST_GUILESS_MAIN(TestDateReading)
#include "tst_datereading.moc"
