// SPDX-License-Identifier: GPL-3.0-or-later
// How dates, times, moments and spans are shown in English, German and French, what a screen
// reader hears, their raw ISO 8601 forms read back as themselves, and the reasons a date line
// has no result in the three languages.
#include "CalendarTestClock.h"
#include "DateProblem.h"
#include "DateReader.h"
#include "DateText.h"
#include "DurationText.h"
#include "EvaluationClock.h"
#include "Iso8601.h"
#include "KaloTranslations.h"
#include "TestMain.h"

#include <QTest>
#include <QTranslator>

Q_DECLARE_METATYPE(Duration)
Q_DECLARE_METATYPE(DateProblem)

namespace
{

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFrench(QLocale::French, QLocale::France);

constexpr std::int64_t kHour = Duration::kMsPerHour;
constexpr std::int64_t kMinute = Duration::kMsPerMinute;

// ICU puts a narrow no-break space before AM and PM.
QString usTime(const char* digits, const char* half)
{
    return QString::fromLatin1(digits) + u'\u202F' + QString::fromLatin1(half);
}

} // namespace

class TestCalendarForms : public QObject
{
    Q_OBJECT

private slots:
    void dates_data();
    void dates();
    void times_data();
    void times();
    void moments_data();
    void moments();
    void spans_data();
    void spans();
    void rawForms_data();
    void rawForms();
    void rawFormsReadBack();
    void reasons_data();
    void reasons();
};

void TestCalendarForms::dates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");

    const QDate monday(2027, 1, 25);
    QTest::newRow("English") << kEnglish << monday << u"Mon, Jan 25, 2027"_qs
                             << u"Monday, January 25, 2027"_qs;
    QTest::newRow("German") << kGerman << monday << u"Mo., 25. Jan. 2027"_qs
                            << u"Montag, 25. Januar 2027"_qs;
    QTest::newRow("French") << kFrench << monday << u"lun. 25 janv. 2027"_qs
                            << u"lundi 25 janvier 2027"_qs;
    QTest::newRow("British") << QLocale(QLocale::English, QLocale::UnitedKingdom) << monday
                             << u"Mon, 25 Jan 2027"_qs << u"Monday, 25 January 2027"_qs;
    // On the Gregorian calendar all the way back, as Qt counts: no Julian years.
    QTest::newRow("before 1582") << kEnglish << QDate(1000, 3, 1) << u"Sat, Mar 1, 1000"_qs
                                 << u"Saturday, March 1, 1000"_qs;
    QTest::newRow("the first year")
        << kEnglish << QDate(1, 1, 1) << u"Mon, Jan 1, 1"_qs << u"Monday, January 1, 1"_qs;
}

void TestCalendarForms::dates()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    const ResultForm form = DateText::forLocale(locale).dateForm(date);
    QCOMPARE(form.text, shown);
    // A date ends where the integers of the column end.
    QCOMPARE(form.integerLength, shown.size());
    QTEST(DateText::forLocale(locale).spokenDate(date), "spoken");
    // What is shown reads back as the same date.
    EvaluationClock clock;
    const std::optional<DateRead> read = DateReader::forLocale(locale).readDateAt(shown, 0, clock);
    if (date.year() >= 1000) {
        QVERIFY(read);
        QCOMPARE(read->value, date);
    }
}

void TestCalendarForms::times_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shown");

    QTest::newRow("English") << kEnglish << QTime(11, 45) << usTime("11:45", "AM");
    QTest::newRow("English afternoon") << kEnglish << QTime(17, 45) << usTime("5:45", "PM");
    QTest::newRow("English with seconds")
        << kEnglish << QTime(9, 30, 15) << usTime("9:30:15", "AM");
    QTest::newRow("German") << kGerman << QTime(9, 30) << u"09:30"_qs;
    QTest::newRow("French") << kFrench << QTime(17, 45) << u"17:45"_qs;
    QTest::newRow("Canadian French")
        << QLocale(QLocale::French, QLocale::Canada) << QTime(17, 45) << u"17 h 45"_qs;
}

void TestCalendarForms::times()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    const ResultForm form = DateText::forLocale(locale).timeForm(time);
    QCOMPARE(form.text, shown);
    QCOMPARE(form.integerLength, shown.size());
}

void TestCalendarForms::moments_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("place");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");

    using Day = MomentParts::Day;
    const QDateTime now = CalendarTest::testNow();
    QTest::newRow("now") << kEnglish << now << int(Day::Date) << false
                         << u"Mon, Jan 25, 2027, "_qs + usTime("9:30", "AM")
                         << u"Monday, January 25, 2027 at "_qs + usTime("9:30", "AM");
    QTest::newRow("jetzt") << kGerman << now << int(Day::Date) << false
                           << u"Mo., 25. Jan. 2027, 09:30"_qs
                           << u"Montag, 25. Januar 2027 um 09:30"_qs;
    QTest::newRow("maintenant") << kFrench << now << int(Day::Date) << false
                                << u"lun. 25 janv. 2027, 09:30"_qs
                                << u"lundi 25 janvier 2027 à 09:30"_qs;
    const QDateTime newYork = now.toTimeZone(QTimeZone("America/New_York"));
    QTest::newRow("now in New York")
        << kEnglish << newYork << int(Day::None) << true << usTime("3:30", "AM") + u" New York"_qs
        << usTime("3:30", "AM") + u" New York"_qs;
    QTest::newRow("with the weekday") << kGerman << newYork << int(Day::Weekday) << true
                                      << u"Mo., 03:30 New York"_qs << u"Montag, 03:30 New York"_qs;
}

void TestCalendarForms::moments()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, moment);
    QFETCH(int, day);
    QFETCH(bool, place);
    const MomentParts parts{MomentParts::Day(day), place};
    QTEST(DateText::forLocale(locale).momentForm(moment, parts).text, "shown");
    QTEST(DateText::forLocale(locale).spokenMoment(moment, parts), "spoken");
}

void TestCalendarForms::spans_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Duration>("span");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("integerLength");
    QTest::addColumn<QString>("spoken");

    const Duration workday = Duration::ofMilliseconds(8 * kHour + 15 * kMinute);
    const Duration days = Duration::daysBetweenDates(56);
    const Duration months = Duration::ofMonths(14);
    QTest::newRow("8 h 15 min") << kEnglish << workday << u"8 h 15 min"_qs << 1
                                << u"8 hours 15 minutes"_qs;
    QTest::newRow("8 Std.") << kGerman << workday << u"8 h 15 min"_qs << 1
                            << u"8 Stunden 15 Minuten"_qs;
    // ICU writes French units after a no-break space.
    QTest::newRow("8 heures") << kFrench << workday << u"8 h 15 min"_qs << 1
                              << u"8\u00A0heures 15 minutes"_qs;
    QTest::newRow("56 days") << kEnglish << days << u"56 days"_qs << 2 << u"56 days"_qs;
    QTest::newRow("56 Tage") << kGerman << days << u"56 Tage"_qs << 2 << u"56 Tage"_qs;
    QTest::newRow("56 jours") << kFrench << days << u"56\u00A0jours"_qs << 2 << u"56\u00A0jours"_qs;
    QTest::newRow("one day") << kEnglish << Duration::daysBetweenDates(1) << u"1 day"_qs << 1
                             << u"1 day"_qs;
    QTest::newRow("no days") << kEnglish << Duration::daysBetweenDates(0) << u"0 days"_qs << 1
                             << u"0 days"_qs;
    QTest::newRow("many days stay days") << kEnglish << Duration::daysBetweenDates(1400)
                                         << u"1,400 days"_qs << 5 << u"1,400 days"_qs;
    QTest::newRow("1 year 2 months")
        << kEnglish << months << u"1 year 2 months"_qs << 1 << u"1 year 2 months"_qs;
    QTest::newRow("1 Jahr 2 Monate")
        << kGerman << months << u"1 Jahr 2 Monate"_qs << 1 << u"1 Jahr 2 Monate"_qs;
    QTest::newRow("1 an 2 mois") << kFrench << months << u"1\u00A0an 2\u00A0mois"_qs << 1
                                 << u"1\u00A0an 2\u00A0mois"_qs;
    QTest::newRow("days and hours")
        << kEnglish << (Duration{0, 3, 4 * kHour}) << u"3 days 4 h"_qs << 1 << u"3 days 4 hours"_qs;
    QTest::newRow("negative") << kEnglish << Duration::ofMilliseconds(-(kHour + 15 * kMinute))
                              << u"-1 h 15 min"_qs << 2 << u"-1 hour 15 minutes"_qs;
    QTest::newRow("seconds with a fraction")
        << kGerman << Duration::ofMilliseconds(2500) << u"2,5 s"_qs << 1 << u"2,5 Sekunden"_qs;
    QTest::newRow("a clock") << kEnglish << Duration::ofClock(6, 8) << u"6:08"_qs << 4
                             << u"6 hours 8 minutes"_qs;
    QTest::newRow("a clock past a day")
        << kEnglish << Duration::ofClock(25, 0) << u"25:00"_qs << 5 << u"25 hours"_qs;
    QTest::newRow("a negative clock")
        << kEnglish << Duration::ofClock(-3, -22) << u"-3:22"_qs << 5 << u"-3 hours 22 minutes"_qs;
    QTest::newRow("a clock with seconds") << kFrench << Duration::ofClock(0, 1, 30) << u"0:01:30"_qs
                                          << 7 << u"1 minute 30\u00A0secondes"_qs;
    QTest::newRow("no time") << kEnglish << Duration() << u"0 min"_qs << 1 << u"0 minutes"_qs;
}

void TestCalendarForms::spans()
{
    QFETCH(QLocale, locale);
    QFETCH(Duration, span);
    const ResultForm form = DurationText::forLocale(locale).form(span);
    QTEST(form.text, "shown");
    QTEST(int(form.integerLength), "integerLength");
    QTEST(DurationText::forLocale(locale).spoken(span), "spoken");
}

void TestCalendarForms::rawForms_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");

    const QDateTime now = CalendarTest::testNow();
    QTest::newRow("date") << Iso8601::date(QDate(2027, 1, 25)) << u"2027-01-25"_qs;
    QTest::newRow("early date") << Iso8601::date(QDate(7, 3, 1)) << u"0007-03-01"_qs;
    QTest::newRow("time") << Iso8601::time(QTime(9, 30)) << u"09:30"_qs;
    QTest::newRow("time with seconds") << Iso8601::time(QTime(9, 30, 15)) << u"09:30:15"_qs;
    QTest::newRow("time with milliseconds")
        << Iso8601::time(QTime(9, 30, 15, 250)) << u"09:30:15.250"_qs;
    QTest::newRow("moment") << Iso8601::moment(now) << u"2027-01-25T09:30:00+01:00"_qs;
    QTest::newRow("moment west") << Iso8601::moment(now.toTimeZone(QTimeZone("America/St_Johns")))
                                 << u"2027-01-25T05:00:00-03:30"_qs;
    QTest::newRow("moment in UTC")
        << Iso8601::moment(now.toTimeZone(QTimeZone::utc())) << u"2027-01-25T08:30:00Z"_qs;
    QTest::newRow("days") << Iso8601::duration(Duration::daysBetweenDates(56)) << u"P56D"_qs;
    QTest::newRow("hours and minutes")
        << Iso8601::duration(Duration::ofMilliseconds(8 * kHour + 15 * kMinute)) << u"PT8H15M"_qs;
    QTest::newRow("years and months") << Iso8601::duration(Duration::ofMonths(14)) << u"P1Y2M"_qs;
    QTest::newRow("negative") << Iso8601::duration(Duration::ofMilliseconds(-90 * kMinute))
                              << u"-PT1H30M"_qs;
    QTest::newRow("mixed signs") << Iso8601::duration(Duration{1, -3, 0}) << u"P1M-3D"_qs;
    QTest::newRow("fraction of a second")
        << Iso8601::duration(Duration::ofMilliseconds(2500)) << u"PT2.5S"_qs;
    QTest::newRow("everything") << Iso8601::duration(
                                       Duration{14, 3, 4 * kHour + 5 * kMinute + 6000})
                                << u"P1Y2M3DT4H5M6S"_qs;
    QTest::newRow("nothing") << Iso8601::duration(Duration()) << u"PT0S"_qs;
}

void TestCalendarForms::rawForms()
{
    QFETCH(QString, raw);
    QTEST(raw, "expected");
}

void TestCalendarForms::rawFormsReadBack()
{
    const CalendarTest::FixedClock fixed;
    EvaluationClock clock;
    const DateReader& reader = DateReader::forLocale(kGerman);
    for (const QDate date : {QDate(2027, 1, 25), QDate(1, 1, 1), QDate(9999, 12, 31)}) {
        const QString raw = Iso8601::date(date);
        const std::optional<DateRead> read = reader.readDateAt(raw, 0, clock);
        QVERIFY2(read && read->value == date && read->length == raw.size(), qPrintable(raw));
    }
    const QDateTime now = CalendarTest::testNow();
    for (const QDateTime& moment :
         {now, now.addMSecs(250).toTimeZone(QTimeZone("Asia/Kolkata")),
          now.toTimeZone(QTimeZone::utc()), now.toTimeZone(QTimeZone("America/St_Johns"))}) {
        const QString raw = Iso8601::moment(moment);
        const auto read = reader.readMomentAt(raw, 0, clock);
        QVERIFY2(read && read->hasValue() && read->length == raw.size(), qPrintable(raw));
        QCOMPARE(read->value, moment);
        QCOMPARE(read->value.offsetFromUtc(), moment.offsetFromUtc());
    }
    // Without an offset, a moment is the user's local time.
    const auto local = reader.readMomentAt(u"2027-01-25T09:30"_qs, 0, clock);
    QVERIFY(local);
    QCOMPARE(local->value, now);
    const auto skipped = reader.readMomentAt(u"2027-03-28T02:30"_qs, 0, clock);
    QVERIFY(skipped);
    QCOMPARE(skipped->problem, DateProblem(DateProblemKind::SkippedTime, u"2027-03-28T02:30"_qs));

    for (const Duration& span :
         {Duration::daysBetweenDates(56), Duration::ofMilliseconds(-90 * kMinute),
          Duration{1, -3, 0}, Duration::ofMilliseconds(2500), Duration(),
          Duration{14, 3, 4 * kHour + 5 * kMinute + 6000}, Duration{-14, -3, -kHour}}) {
        const QString raw = Iso8601::duration(span);
        const auto read = Iso8601::readDurationAt(raw, 0);
        QVERIFY2(read && read->hasValue() && read->length == raw.size(), qPrintable(raw));
        QCOMPARE(read->value.months, span.months);
        QCOMPARE(read->value.days, span.days);
        QCOMPARE(read->value.milliseconds, span.milliseconds);
    }
    const auto weeks = Iso8601::readDurationAt(u"P3W"_qs, 0);
    QVERIFY(weeks);
    QCOMPARE(weeks->value.days, 21);
    for (const QString& notSpan : {u"P"_qs, u"PT"_qs, u"P1H"_qs, u"PT1D"_qs, u"P1D2Y"_qs,
                                   u"P1.5D"_qs, u"P99999999999D"_qs, u"Pizza"_qs})
        QVERIFY2(!Iso8601::readDurationAt(notSpan, 0), qPrintable(notSpan));
}

void TestCalendarForms::reasons_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<DateProblem>("problem");
    QTest::addColumn<QString>("message");

    using P = DateProblemKind;
    const auto rows = [](const char* name, const DateProblem& problem, const QString& english,
                         const QString& german, const QString& french) {
        QTest::newRow((QByteArray(name) + " en").constData()) << kEnglish << problem << english;
        QTest::newRow((QByteArray(name) + " de").constData()) << kGerman << problem << german;
        QTest::newRow((QByteArray(name) + " fr").constData()) << kFrench << problem << french;
    };
    rows("plain number with a date", P::PlainNumberWithDate,
         u"a plain number added to a date has no unit to go by: write days, weeks, months or "
         "years"_qs,
         u"eine Zahl ohne Einheit lässt sich nicht zu einem Datum zählen: Tage, Wochen, Monate "
         "oder Jahre schreiben"_qs,
         u"un nombre sans unité ne s’ajoute pas à une date : écrire des jours, des semaines, "
         "des mois ou des années"_qs);
    rows("ambiguous zone", DateProblem(P::AmbiguousZone, u"IST"_qs),
         u"“IST” is ambiguous: the time of India, Israel or Ireland; write the place"_qs,
         u"„IST“ ist mehrdeutig: die Zeit Indiens, Israels oder Irlands; den Ort schreiben"_qs,
         u"« IST » est ambigu : l’heure de l’Inde, d’Israël ou de l’Irlande ; écrire le lieu"_qs);
    rows("unknown place", DateProblem(P::UnknownPlace, u"Boston"_qs),
         u"unknown place or time zone “Boston”"_qs,
         u"unbekannter Ort oder unbekannte Zeitzone „Boston“"_qs,
         u"lieu ou fuseau horaire inconnu « Boston »"_qs);
    rows("no such date", DateProblem(P::NoSuchDate, u"2027-02-30"_qs),
         u"there is no date 2027-02-30"_qs, u"das Datum 2027-02-30 gibt es nicht"_qs,
         u"la date 2027-02-30 n’existe pas"_qs);
}

void TestCalendarForms::reasons()
{
    QFETCH(QLocale, locale);
    QFETCH(DateProblem, problem);
    // Kalo's own catalog for the language, as the programs install it; none for English.
    QTranslator catalog;
    const QString language = KaloTranslations::languageForLocale(locale);
    if (!language.isEmpty()) {
        QVERIFY(catalog.load(u":/i18n/kalo_"_qs + language));
        QCoreApplication::installTranslator(&catalog);
    }
    QTEST(DateProblemText::message(problem), "message");
    QCoreApplication::removeTranslator(&catalog);
}

KALO_TEST_GUILESS_MAIN(TestCalendarForms)
#include "tst_calendarforms.moc"
