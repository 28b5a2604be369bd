// SPDX-License-Identifier: GPL-3.0-or-later
#include "BulletinFeedConstants.h"
#include "NotificationData.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace
{

// Aborts the run on malformed JSON, so a typing error in a test can't pass for a dictionary that
// was refused.
QJsonObject object(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("Bad JSON in test: %s", json.constData());
    return document.object();
}

} // namespace

// Checks the conversion between feed dictionaries and NotificationData in both directions, with no
// server or settings involved. initTestCase() first sets a time zone and locale for the whole
// process that would disturb any date handling relying on the local ones. Most tests pass a small
// dictionary to notificationDataFromDictionary and look at the fields; the last two build an
// object and compare what dictionary() writes.
class NotificationDataTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsEveryField();
    void missingAndNullKeysAreAbsent();
    void booleans_data();
    void booleans();
    void wrongTypesAreRefused_data();
    void wrongTypesAreRefused();
    void addresses_data();
    void addresses();
    void dates_data();
    void dates();
    void dictionaryWritesTheFeedFormat();
    void dictionaryLeavesOutAbsentFields();
};

void NotificationDataTest::initTestCase()
{
    // Feed dates are GMT whatever the machine says: run in a zone with daylight saving (US
    // Eastern, POSIX rules so no time-zone database is needed) and a German locale.
    qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
    // Makes the C library take over the changed TZ variable.
    tzset();
    // German dates are written day first with dots, so a formatter that followed the default
    // locale would not match the feed's form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void NotificationDataTest::readsEveryField()
{
    const auto data = NotificationData::notificationDataFromDictionary(object(R"({
        "id": "2015-spring", "title": "Kalo 2.1", "message": "Now with units.",
        "url": "https://example.org/news?id=7", "date": "2015-03-01 09:30",
        "button": "Read", "anyway": true, "active": true})"));
    QVERIFY(data);
    QCOMPARE(data->identifier(), std::optional<QString>(QStringLiteral("2015-spring")));
    QCOMPARE(data->title(), std::optional<QString>(QStringLiteral("Kalo 2.1")));
    QCOMPARE(data->message(), std::optional<QString>(QStringLiteral("Now with units.")));
    QCOMPARE(data->url(), QUrl(QStringLiteral("https://example.org/news?id=7")));
    // This is 09:30 GMT. Read as local time in the zone set above, five hours behind GMT, it would
    // come out 18000000 milliseconds later.
    QCOMPARE(data->date().toMSecsSinceEpoch(), Q_INT64_C(1425202200000));
    QCOMPARE(data->button(), std::optional<QString>(QStringLiteral("Read")));
    QVERIFY(data->showAnyway());
    QVERIFY(data->active());
}

// A null value must act just like a missing key. Absent texts are empty optionals, an absent
// address is an empty QUrl, an absent date is invalid, and both booleans fall back to false, so a
// notice has to say that it is active.
void NotificationDataTest::missingAndNullKeysAreAbsent()
{
    for (const QByteArray& json :
         {QByteArray("{}"), QByteArray(R"({"id": null, "title": null, "message": null, "url": null,
                         "date": null, "button": null, "anyway": null, "active": null})")}) {
        const auto data = NotificationData::notificationDataFromDictionary(object(json));
        QVERIFY2(data, json.constData());
        QVERIFY(!data->identifier());
        QVERIFY(!data->title());
        QVERIFY(!data->message());
        QVERIFY(data->url().isEmpty());
        QVERIFY(!data->date().isValid());
        QVERIFY(!data->button());
        QVERIFY(!data->showAnyway());
        QVERIFY(!data->active());
    }
}

// Numbers are accepted as booleans, and whatever differs from zero is true. The row with 0.5 would
// fail if the number were cut to an integer first, and 0e5 is still zero.
void NotificationDataTest::booleans_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("one") << QByteArray("1") << true;
    QTest::newRow("zero") << QByteArray("0") << false;
    QTest::newRow("negative number") << QByteArray("-3") << true;
    QTest::newRow("fraction") << QByteArray("0.5") << true;
    QTest::newRow("zero with exponent") << QByteArray("0e5") << false;
}

void NotificationDataTest::booleans()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, expected);
    // The same value goes under both keys, as in {"active": 0.5, "anyway": 0.5}, so the two are
    // held to one rule.
    const auto data = NotificationData::notificationDataFromDictionary(
        object("{\"active\": " + value + ", \"anyway\": " + value + "}"));
    QVERIFY(data);
    QCOMPARE(data->active(), expected);
    QCOMPARE(data->showAnyway(), expected);
}

// One field of a wrong type refuses the whole dictionary, even when the others are fine, as in the
// first row. The error names the key, the type found and the type wanted; the feed logs the same
// text after "Exception: ".
void NotificationDataTest::wrongTypesAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("id as number") << QByteArray(R"({"id": 42, "title": "t", "message": "m"})")
                                  << QStringLiteral("\"id\" is a number, not a string");
    QTest::newRow("id as boolean")
        << QByteArray(R"({"id": true})") << QStringLiteral("\"id\" is a boolean, not a string");
    QTest::newRow("title as array") << QByteArray(R"({"title": ["a"]})")
                                    << QStringLiteral("\"title\" is an array, not a string");
    QTest::newRow("message as object") << QByteArray(R"({"message": {"en": "m"}})")
                                       << QStringLiteral("\"message\" is an object, not a string");
    QTest::newRow("url as number")
        << QByteArray(R"({"url": 7})") << QStringLiteral("\"url\" is a number, not a string");
    QTest::newRow("date as number") << QByteArray(R"({"date": 1425202200})")
                                    << QStringLiteral("\"date\" is a number, not a string");
    // A false is not taken for an absent button; only null or a missing key is.
    QTest::newRow("button as boolean") << QByteArray(R"({"button": false})")
                                       << QStringLiteral("\"button\" is a boolean, not a string");
    // Numbers pass as booleans, but text does not, whatever it says.
    QTest::newRow("active as string") << QByteArray(R"({"active": "yes"})")
                                      << QStringLiteral("\"active\" is a string, not a boolean");
    QTest::newRow("anyway as array") << QByteArray(R"({"anyway": []})")
                                     << QStringLiteral("\"anyway\" is an array, not a boolean");
}

void NotificationDataTest::wrongTypesAreRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    QString problem;
    QVERIFY(!NotificationData::notificationDataFromDictionary(object(json), &problem));
    QCOMPARE(problem, error);
}

// An address that can't be parsed gives an empty QUrl and leaves the rest of the notice usable,
// whereas a value of a wrong type refuses it all.
void NotificationDataTest::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("https") << QStringLiteral("https://example.org/a%20b?q=1#top")
                           << QUrl(QStringLiteral("https://example.org/a%20b?q=1#top"));
    QTest::newRow("other schemes are kept for the opener to refuse")
        << QStringLiteral("file:///etc/passwd") << QUrl(QStringLiteral("file:///etc/passwd"));
    QTest::newRow("empty text") << QString() << QUrl();
    QTest::newRow("space in the host") << QStringLiteral("http://exa mple.org/") << QUrl();
    // QUrl's default tolerant parsing would turn the space into %20 and accept this, so the
    // expected result requires strict parsing.
    QTest::newRow("unencoded space") << QStringLiteral("https://example.org/a b") << QUrl();
}

void NotificationDataTest::addresses()
{
    QFETCH(QString, text);
    QFETCH(QUrl, expected);
    QJsonObject json;
    json.insert(NotificationDataURLKey, text);
    const auto data = NotificationData::notificationDataFromDictionary(json);
    QVERIFY(data);
    QCOMPARE(data->url(), expected);
}

// Only the exact form "yyyy-MM-dd HH:mm" counts as a date. Text in another form is not an error
// but gives an invalid date. The -1 can't collide with a real result, because whole minutes are
// multiples of 60000 milliseconds.
void NotificationDataTest::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("msecsSinceEpoch"); // -1: no date
    QTest::newRow("a winter morning")
        << QStringLiteral("2015-03-01 09:30") << Q_INT64_C(1425202200000);
    // In the zone set by initTestCase() the clocks jump from 02:00 to 03:00 on this day, so 02:30
    // doesn't exist locally. In GMT it is an ordinary time and must not be shifted.
    QTest::newRow("inside the local daylight-saving gap")
        << QStringLiteral("2015-03-08 02:30") << Q_INT64_C(1425781800000);
    QTest::newRow("leap day") << QStringLiteral("2016-02-29 23:59") << Q_INT64_C(1456790340000);
    QTest::newRow("year one") << QStringLiteral("0001-01-01 00:00") << Q_INT64_C(-62135596800000);
    QTest::newRow("no such day") << QStringLiteral("2015-02-29 10:00") << qint64(-1);
    QTest::newRow("hour 24") << QStringLiteral("2015-03-01 24:00") << qint64(-1);
    QTest::newRow("one-digit fields") << QStringLiteral("2015-3-1 9:30") << qint64(-1);
    QTest::newRow("ISO separator") << QStringLiteral("2015-03-01T09:30") << qint64(-1);
    QTest::newRow("with seconds") << QStringLiteral("2015-03-01 09:30:00") << qint64(-1);
    QTest::newRow("with zone") << QStringLiteral("2015-03-01 09:30 +0100") << qint64(-1);
    QTest::newRow("leading space") << QStringLiteral(" 2015-03-01 09:30") << qint64(-1);
    // A regular expression ending in $ would accept this, since $ also matches before a final line
    // feed.
    QTest::newRow("trailing line feed") << QStringLiteral("2015-03-01 09:30\n") << qint64(-1);
    QTest::newRow("non-ASCII digits") << QStringLiteral("٢٠١٥-03-01 09:30") << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
}

void NotificationDataTest::dates()
{
    QFETCH(QString, text);
    QFETCH(qint64, msecsSinceEpoch);
    QJsonObject json;
    json.insert(NotificationDataDateKey, text);
    const auto data = NotificationData::notificationDataFromDictionary(json);
    QVERIFY(data);
    if (msecsSinceEpoch == -1) {
        QVERIFY(!data->date().isValid());
        return;
    }
    // Comparing the absolute time comes first because the round trip alone could hide a mistake:
    // reading and writing in the same wrong zone would cancel out.
    QCOMPARE(data->date().toMSecsSinceEpoch(), msecsSinceEpoch);
    // And back to the same text, in GMT.
    QCOMPARE(NotificationData::dateFormatter().stringFromDate(data->date()), text);
}

void NotificationDataTest::dictionaryWritesTheFeedFormat()
{
    NotificationData data;
    data.setIdentifier(QStringLiteral("n1"));
    data.setTitle(QStringLiteral("Title"));
    data.setMessage(QStringLiteral("Message"));
    data.setButton(QStringLiteral("Go"));
    // The non-ASCII letter has to be written percent-encoded as UTF-8, so ä becomes %C3%A4. The
    // date set next is 10:30 at one hour ahead of GMT, which gives 09:30 in the output.
    data.setUrl(QUrl(QStringLiteral("https://example.org/ä")));
    // Given in another zone; written as GMT.
    data.setDate(QDateTime(QDate(2015, 3, 1), QTime(10, 30), QTimeZone(3600)));
    data.setActive(true);

    const QJsonObject dictionary = data.dictionary();
    // QJsonObject keeps its keys sorted, so the text can be compared byte for byte whatever the
    // order of the setters. "anyway" was never set and is still written, as false.
    const QByteArray expected = R"({"active":true,"anyway":false,"button":"Go",)"
                                R"("date":"2015-03-01 09:30","id":"n1","message":"Message",)"
                                R"("title":"Title","url":"https://example.org/%C3%A4"})";
    QCOMPARE(QJsonDocument(dictionary).toJson(QJsonDocument::Compact), expected);

    // Reading the result back and writing it again must give the same dictionary, which is needed
    // for a notice to be stored as text and restored later.
    const auto back = NotificationData::notificationDataFromDictionary(dictionary);
    QVERIFY(back);
    QCOMPARE(back->dictionary(), dictionary);
}

// Unset texts, address and date are left out instead of being written as null or empty, while the
// two booleans are written even when nothing was set.
void NotificationDataTest::dictionaryLeavesOutAbsentFields()
{
    const QJsonObject dictionary = NotificationData().dictionary();
    const QByteArray expected = R"({"active":false,"anyway":false})";
    QCOMPARE(QJsonDocument(dictionary).toJson(QJsonDocument::Compact), expected);
}

KALO_TEST_GUILESS_MAIN(NotificationDataTest)
#include "tst_bulletinfeed_notificationdata.moc"
