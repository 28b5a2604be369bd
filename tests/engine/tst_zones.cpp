// SPDX-License-Identifier: GPL-3.0-or-later
// Places and time zones read at a position of a line in English, German and French, the
// letters people write for zones, and times shown in another zone.
#include "CalendarArithmetic.h"
#include "CalendarTestClock.h"
#include "DateProblem.h"
#include "DateText.h"
#include "EvaluationClock.h"
#include "TestMain.h"
#include "ZoneNames.h"

#include <QTest>

namespace
{

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFrench(QLocale::French, QLocale::France);

// A time of a place today there, shown in another zone: "3pm Berlin in Tokyo".
QDateTime shownIn(QTime time, const char* from, const char* to, EvaluationClock& clock)
{
    const CalendarResult<QDateTime> placed =
        CalendarArithmetic::placeTimeToday(time, QTimeZone(from), clock);
    return placed.value->toTimeZone(QTimeZone(to));
}

} // namespace

class TestZones : public QObject
{
    Q_OBJECT

private slots:
    void places_data();
    void places();
    void offsets_data();
    void offsets();
    void ambiguousLetters_data();
    void ambiguousLetters();
    void notZones_data();
    void notZones();
    void placeNames_data();
    void placeNames();
    void timesInAnotherZone();
};

void TestZones::places_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("length");

    const auto row = [](const char* name, const QLocale& locale, const QString& line,
                        const char* zone, int position = 0, int length = -1) {
        QTest::newRow(name) << locale << line << position << QByteArray(zone)
                            << (length < 0 ? int(line.size()) - position : length);
    };
    row("Berlin", kEnglish, u"Berlin"_qs, "Europe/Berlin");
    row("Tokyo", kEnglish, u"Tokyo"_qs, "Asia/Tokyo");
    row("Tokio in German", kGerman, u"Tokio"_qs, "Asia/Tokyo");
    row("Tokyo in German too", kGerman, u"Tokyo"_qs, "Asia/Tokyo");
    row("Wien", kGerman, u"Wien"_qs, "Europe/Vienna");
    row("Londres", kFrench, u"Londres"_qs, "Europe/London");
    row("Vienne", kFrench, u"Vienne"_qs, "Europe/Vienna");
    row("New York", kEnglish, u"New York"_qs, "America/New_York");
    row("new york", kEnglish, u"new york"_qs, "America/New_York");
    row("New York before in", kEnglish, u"New York in Tokyo"_qs, "America/New_York", 0, 8);
    row("after in", kEnglish, u"now in Los Angeles"_qs, "America/Los_Angeles", 7);
    row("the sentence's dot", kEnglish, u"Tokyo."_qs, "Asia/Tokyo", 0, 5);
    row("Zürich", kGerman, u"Zürich"_qs, "Europe/Zurich");
    row("zurich", kEnglish, u"zurich"_qs, "Europe/Zurich");
    row("Europe/Paris", kEnglish, u"Europe/Paris"_qs, "Europe/Paris");
    row("America/Los_Angeles", kFrench, u"America/Los_Angeles"_qs, "America/Los_Angeles");
    row("without the underscore", kEnglish, u"America/Los Angeles"_qs, "America/Los_Angeles");
    row("Kolkata", kEnglish, u"Kolkata"_qs, "Asia/Kolkata");
    row("Kalkutta", kGerman, u"Kalkutta"_qs, "Asia/Kolkata");
    row("Asia/Calcutta", kEnglish, u"Asia/Calcutta"_qs, "Asia/Kolkata");
    row("Kyiv", kEnglish, u"Kyiv"_qs, "Europe/Kyiv");
    row("Kiew", kGerman, u"Kiew"_qs, "Europe/Kyiv");
    row("Ho Chi Minh City", kEnglish, u"Ho Chi Minh City"_qs, "Asia/Ho_Chi_Minh");
    // The system knows zones ICU's copy of 2022 does not.
    row("Ciudad Juárez", kEnglish, u"Ciudad Juarez"_qs, "America/Ciudad_Juarez");
    row("PT follows Los Angeles", kEnglish, u"PT"_qs, "America/Los_Angeles");
}

void TestZones::places()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QFETCH(int, position);
    const auto read = ZoneNames::forLocale(locale).readZoneAt(line, position);
    QVERIFY(read);
    QVERIFY2(read->hasValue(), qPrintable(DateProblemText::message(read->problem)));
    QTEST(read->value.id(), "zone");
    QTEST(int(read->length), "length");
}

void TestZones::offsets_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("offsetMinutes");

    QTest::newRow("UTC") << u"UTC"_qs << 0;
    QTest::newRow("GMT") << u"GMT"_qs << 0;
    QTest::newRow("CET") << u"CET"_qs << 60;
    QTest::newRow("CEST") << u"CEST"_qs << 120;
    QTest::newRow("MEZ") << u"MEZ"_qs << 60;
    QTest::newRow("PST") << u"PST"_qs << -480;
    QTest::newRow("PDT") << u"PDT"_qs << -420;
    QTest::newRow("JST") << u"JST"_qs << 540;
    QTest::newRow("NPT") << u"NPT"_qs << 345;
    QTest::newRow("UTC+5:30") << u"UTC+5:30"_qs << 330;
    QTest::newRow("UTC+1") << u"UTC+1"_qs << 60;
    QTest::newRow("GMT-8") << u"GMT-8"_qs << -480;
    QTest::newRow("UTC−3") << u"UTC−3"_qs << -180;
}

void TestZones::offsets()
{
    QFETCH(QString, line);
    const auto read = ZoneNames::forLocale(kEnglish).readZoneAt(line, 0);
    QVERIFY(read);
    QVERIFY(read->hasValue());
    QCOMPARE(read->length, line.size());
    // Letters of one offset keep it in summer as in winter.
    for (const QDate day : {QDate(2027, 1, 25), QDate(2027, 7, 1)})
        QTEST(read->value.offsetFromUtc(QDateTime(day, QTime(12, 0), QTimeZone::utc())) / 60,
              "offsetMinutes");
}

void TestZones::ambiguousLetters_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("message");

    QTest::newRow("IST") << kEnglish << u"IST"_qs
                         << u"“IST” is ambiguous: the time of India, Israel or Ireland; write "
                            "the place"_qs;
    QTest::newRow("CST") << kEnglish << u"CST"_qs
                         << u"“CST” is ambiguous: the time of the central United States, China "
                            "or Cuba; write the place"_qs;
    QTest::newRow("BST") << kEnglish << u"BST"_qs
                         << u"“BST” is ambiguous: British summer time or the time of "
                            "Bangladesh; write the place"_qs;
}

void TestZones::ambiguousLetters()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, letters);
    const QString line = u"3pm "_qs + letters + u" in Tokyo"_qs;
    const auto read = ZoneNames::forLocale(locale).readZoneAt(line, 4);
    QVERIFY(read);
    QVERIFY(!read->hasValue());
    QCOMPARE(read->length, letters.size());
    QCOMPARE(read->problem, DateProblem(DateProblemKind::AmbiguousZone, letters));
    QTEST(DateProblemText::message(read->problem), "message");
}

void TestZones::notZones_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");

    QTest::newRow("Boston is no zone's city") << kEnglish << u"Boston"_qs;
    QTest::newRow("ist is a German word") << kGerman << u"ist"_qs;
    QTest::newRow("a misspelt zone") << kEnglish << u"Europe/Pariss"_qs;
    QTest::newRow("a city inside a word") << kEnglish << u"Tokyoite"_qs;
    QTest::newRow("letters that name nothing") << kEnglish << u"XYZ"_qs;
    QTest::newRow("an offset too far") << kEnglish << u"UTC+15"_qs;
    QTest::newRow("a number") << kEnglish << u"15"_qs;
}

void TestZones::notZones()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    const auto read = ZoneNames::forLocale(locale).readZoneAt(line, 0);
    QVERIFY2(!read || read->length != line.size(), read ? read->value.id().constData() : "");
}

void TestZones::placeNames_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("place");

    const QDateTime tokyo(QDate(2027, 1, 25), QTime(12, 0), QTimeZone("Asia/Tokyo"));
    QTest::newRow("Tokyo") << kEnglish << tokyo << u"Tokyo"_qs;
    QTest::newRow("Tokio") << kGerman << tokyo << u"Tokio"_qs;
    QTest::newRow("Londres") << kFrench
                             << QDateTime(QDate(2027, 1, 25), QTime(12, 0),
                                          QTimeZone("Europe/London"))
                             << u"Londres"_qs;
    QTest::newRow("an offset") << kEnglish
                               << QDateTime(QDate(2027, 1, 25), QTime(12, 0), QTimeZone(3600))
                               << u"UTC+1"_qs;
    QTest::newRow("a negative offset")
        << kEnglish << QDateTime(QDate(2027, 1, 25), QTime(12, 0), QTimeZone(-9000))
        << u"UTC−2:30"_qs;
    QTest::newRow("UTC") << kEnglish
                         << QDateTime(QDate(2027, 1, 25), QTime(12, 0), QTimeZone::utc())
                         << u"UTC"_qs;
}

void TestZones::placeNames()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, moment);
    QTEST(ZoneNames::forLocale(locale).placeName(moment), "place");
}

void TestZones::timesInAnotherZone()
{
    CalendarTest::FixedClock fixed;
    EvaluationClock winter;
    // 3pm Berlin in Tokyo: eight hours on in winter...
    const QDateTime tokyo = shownIn(QTime(15, 0), "Europe/Berlin", "Asia/Tokyo", winter);
    QCOMPARE(tokyo.time(), QTime(23, 0));
    QCOMPARE(DateText::forLocale(kEnglish).momentForm(tokyo, {MomentParts::Day::None, true}).text,
             u"11:00\u202FPM Tokyo"_qs);
    QCOMPARE(DateText::forLocale(kGerman).momentForm(tokyo, {MomentParts::Day::None, true}).text,
             u"23:00 Tokio"_qs);
    // ... and the next day at seven in the morning from midnight on.
    const QDateTime late = shownIn(QTime(23, 0), "Europe/Berlin", "Asia/Tokyo", winter);
    QCOMPARE(late.date(), QDate(2027, 1, 26));
    QCOMPARE(DateText::forLocale(kFrench).momentForm(late, {MomentParts::Day::Weekday, true}).text,
             u"mar. 07:00 Tokyo"_qs);
    // 9:00 Europe/Paris in America/Los_Angeles; now in New York.
    QCOMPARE(shownIn(QTime(9, 0), "Europe/Paris", "America/Los_Angeles", winter).time(),
             QTime(0, 0));
    QCOMPARE(winter.now().toTimeZone(QTimeZone("America/New_York")).time(), QTime(3, 30));

    // Seven hours on in summer, and five to New York in the weeks America changes first.
    fixed.set(QDateTime(QDate(2027, 7, 1), QTime(9, 30), CalendarTest::berlin()));
    EvaluationClock summer;
    QCOMPARE(shownIn(QTime(15, 0), "Europe/Berlin", "Asia/Tokyo", summer).time(), QTime(22, 0));
    fixed.set(QDateTime(QDate(2027, 3, 20), QTime(9, 30), CalendarTest::berlin()));
    EvaluationClock march;
    QCOMPARE(shownIn(QTime(15, 0), "Europe/Berlin", "America/New_York", march).time(),
             QTime(10, 0));
    // The day of the place, not the user's: at 0:30 in Berlin it is still yesterday in New York.
    fixed.set(QDateTime(QDate(2027, 1, 26), QTime(0, 30), CalendarTest::berlin()));
    EvaluationClock night;
    const QDateTime newYork = shownIn(QTime(18, 0), "America/New_York", "Europe/Berlin", night);
    QCOMPARE(newYork.date(), QDate(2027, 1, 26));
    QCOMPARE(newYork.time(), QTime(0, 0));
}

KALO_TEST_GUILESS_MAIN(TestZones)
#include "tst_zones.moc"
