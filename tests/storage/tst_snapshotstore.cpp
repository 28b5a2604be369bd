// SPDX-License-Identifier: GPL-3.0-or-later
// Earlier versions in a real folder, on a clock of the test's own: which are taken, which the
// thinning keeps as they age, the bound on their size, and snapshots that cannot be read.
#include "SnapshotStore.h"
#include "StorageTestSupport.h"
#include "StoredFile.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

using namespace StorageTestSupport;

namespace
{

QDateTime utc(const QString& iso)
{
    QDateTime time = QDateTime::fromString(iso, Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time;
}

// A clock that the test moves.
struct SimulatedClock {
    QDateTime now = utc(QStringLiteral("2024-03-10T12:30:00"));
    SnapshotStore::Clock clock()
    {
        return [this] { return now; };
    }
};

QStringList texts(const SnapshotStore& store)
{
    QStringList found;
    for (const SnapshotStore::Snapshot& snapshot : store.snapshots())
        found.append(store.read(snapshot).value_or(QStringLiteral("<unreadable>")));
    return found;
}

} // namespace

class TestSnapshotStore : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void snapshotIsPlainTextNamedByItsTime();
    void whatIsNotKept();
    void textIsKeptExactly_data();
    void textIsKeptExactly();
    void dueAfterTenMinutes();
    void timesToKeep_data();
    void timesToKeep();
    void hundredDaysOfSnapshotsThinned();
    void sizeBoundTakesTheOldestFirst();
    void otherFilesAreLeftAlone();
    void damagedSnapshotsAreSkippedAndReported_data();
    void damagedSnapshotsAreSkippedAndReported();
    void folderThatRefusesWrites();

private:
    QString folder() const { return m_dir.filePath(QStringLiteral("versions")); }
    QString pathOf(const QDateTime& time) const
    {
        return QDir(folder()).filePath(SnapshotStore::fileNameForTime(time));
    }

    QTemporaryDir m_dir;
};

void TestSnapshotStore::init()
{
    QVERIFY(m_dir.isValid());
    QDir(folder()).removeRecursively();
    // A line of the storage's that the test does not expect fails it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(Can't|Error)")));
}

void TestSnapshotStore::snapshotIsPlainTextNamedByItsTime()
{
    SimulatedClock clock;
    clock.now = utc(QStringLiteral("2024-05-01T14:03:22.123"));
    SnapshotStore store(folder(), clock.clock());
    const QString text = QStringLiteral("rent = 1200 & more\n<b>food</b> 3 * 4\n\tzürich € 😀");
    QVERIFY(store.takeSnapshot(text));

    const QString path = QDir(folder()).filePath(QStringLiteral("2024-05-01T14-03-22.123Z.txt"));
    QCOMPARE(readAll(path), text.toUtf8());
    const QList<SnapshotStore::Snapshot> all = store.snapshots();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().time, clock.now);
    QCOMPARE(all.first().size, text.toUtf8().size());
    QCOMPARE(store.read(all.first()), std::optional<QString>(text));

    // Two in one millisecond keep both, in the order taken.
    QVERIFY(store.takeSnapshot(QStringLiteral("second")));
    QCOMPARE(texts(store), QStringList({QStringLiteral("second"), text}));

    const SnapshotStore::Listing listing = store.listing();
    QCOMPARE(listing.summaries.size(), 2);
    QCOMPARE(listing.summaries.last().lines, 3);
    QCOMPARE(listing.summaries.last().firstLine, QStringLiteral("rent = 1200 & more"));
    QVERIFY(listing.damaged.isEmpty());
}

void TestSnapshotStore::whatIsNotKept()
{
    SimulatedClock clock;
    SnapshotStore store(folder(), clock.clock());
    QVERIFY(!store.takeSnapshot(QString()));
    QVERIFY(!QFileInfo::exists(folder()));

    QVERIFY(store.takeSnapshot(QStringLiteral("a\nb")));
    clock.now = clock.now.addSecs(3600);
    // The newest already holds it, also for a store made afresh, as at the next start.
    QVERIFY(!store.takeSnapshot(QStringLiteral("a\nb")));
    QVERIFY(!SnapshotStore(folder(), clock.clock()).takeSnapshot(QStringLiteral("a\nb")));
    QVERIFY(store.takeSnapshot(QStringLiteral("a\nb\n")));
    QCOMPARE(texts(store), QStringList({QStringLiteral("a\nb\n"), QStringLiteral("a\nb")}));
}

void TestSnapshotStore::textIsKeptExactly_data()
{
    QTest::addColumn<QString>("text");
    const QChar zeroWidthNoBreak(0xFEFF);
    QTest::newRow("U+FEFF at the start") << zeroWidthNoBreak + QStringLiteral("rent 1200");
    QTest::newRow("U+FEFF twice at the start")
        << QString(2, zeroWidthNoBreak) + QStringLiteral("rent 1200");
    QTest::newRow("control characters and line ends")
        << QStringLiteral("a\tb\r\nc\rd\x01e\x1b\u0085f\u2028g\u2029");
    QTest::newRow("non-BMP characters") << QStringLiteral("𝛑 😀 𝄞");
}

void TestSnapshotStore::textIsKeptExactly()
{
    QFETCH(QString, text);
    SnapshotStore store(folder());
    QVERIFY(store.takeSnapshot(text));
    QCOMPARE(store.read(store.snapshots().constFirst()), std::optional<QString>(text));
    // Read afresh, as at the next start, it is the newest already.
    QVERIFY(!SnapshotStore(folder()).takeSnapshot(text));
}

void TestSnapshotStore::dueAfterTenMinutes()
{
    SimulatedClock clock;
    SnapshotStore store(folder(), clock.clock());
    // None yet: due at once.
    QVERIFY(store.takeSnapshotIfDue(QStringLiteral("1")));
    clock.now = clock.now.addSecs(600);
    QVERIFY(!store.takeSnapshotIfDue(QStringLiteral("12")));
    clock.now = clock.now.addMSecs(1);
    QVERIFY(store.takeSnapshotIfDue(QStringLiteral("123")));

    // A clock set back an hour: the newest counts as just taken, and the one taken before a
    // replacement still comes after it.
    clock.now = clock.now.addSecs(-3600);
    QVERIFY(!store.takeSnapshotIfDue(QStringLiteral("1234")));
    QVERIFY(store.takeSnapshot(QStringLiteral("12345")));
    QCOMPARE(texts(store),
             QStringList({QStringLiteral("12345"), QStringLiteral("123"), QStringLiteral("1")}));
}

void TestSnapshotStore::timesToKeep_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QStringList>("kept");
    // Now is 2024-03-10T12:30Z.
    QTest::newRow("all of the last day")
        << QStringList{"2024-03-10T12:29:59", "2024-03-10T12:29:00", "2024-03-10T02:00:00",
                       "2024-03-09T12:30:01"}
        << QStringList{"2024-03-10T12:29:59", "2024-03-10T12:29:00", "2024-03-10T02:00:00",
                       "2024-03-09T12:30:01"};
    QTest::newRow("the newest of each hour for a week")
        << QStringList{"2024-03-09T11:50:00", "2024-03-09T11:35:00", "2024-03-09T10:40:00",
                       "2024-03-03T13:10:00", "2024-03-03T13:05:00"}
        << QStringList{"2024-03-09T11:50:00", "2024-03-09T10:40:00", "2024-03-03T13:10:00"};
    QTest::newRow("the newest of each day for three months")
        << QStringList{"2024-03-03T12:00:00", "2024-03-01T16:00:00", "2024-03-01T08:00:00",
                       "2024-02-29T09:00:00", "2023-12-12T13:00:00"}
        << QStringList{"2024-03-03T12:00:00", "2024-03-01T16:00:00", "2024-02-29T09:00:00",
                       "2023-12-12T13:00:00"};
    QTest::newRow("none older than three months")
        << QStringList{"2024-03-10T12:00:00", "2023-12-11T12:00:00", "2023-01-01T00:00:00"}
        << QStringList{"2024-03-10T12:00:00"};
    QTest::newRow("the newest stays however old")
        << QStringList{"2023-01-02T00:00:00", "2023-01-01T00:00:00"}
        << QStringList{"2023-01-02T00:00:00"};
    QTest::newRow("taken after now, as by a clock set back")
        << QStringList{"2024-03-11T09:00:00", "2024-03-11T08:00:00"}
        << QStringList{"2024-03-11T09:00:00", "2024-03-11T08:00:00"};
}

void TestSnapshotStore::timesToKeep()
{
    QFETCH(QStringList, times);
    QFETCH(QStringList, kept);
    QList<QDateTime> given;
    // Given oldest first: the order must not matter.
    for (auto time = times.crbegin(); time != times.crend(); ++time)
        given.append(utc(*time));
    QStringList result;
    for (const QDateTime& time : SnapshotStore::timesToKeep(given, SimulatedClock().now))
        result.append(time.toString(Qt::ISODate).chopped(1));
    QCOMPARE(result, kept);
}

// A snapshot every six hours from 2024-01-01 for a hundred days, each thinned as it is taken,
// as a machine that runs through them would: what is thinned early is what the rules would
// drop at the end.
void TestSnapshotStore::hundredDaysOfSnapshotsThinned()
{
    SimulatedClock clock;
    clock.now = utc(QStringLiteral("2024-01-01T00:00:00"));
    SnapshotStore store(folder(), clock.clock());
    for (int i = 0; i < 400; ++i) {
        QVERIFY(store.takeSnapshotIfDue(QStringLiteral("version %1").arg(i)));
        clock.now = clock.now.addSecs(6 * 3600);
    }
    clock.now = clock.now.addSecs(-6 * 3600);
    QCOMPARE(clock.now, utc(QStringLiteral("2024-04-09T18:00:00")));

    const QList<SnapshotStore::Snapshot> all = store.snapshots();
    int lastDay = 0;
    int lastWeek = 0;
    int earlier = 0;
    for (const SnapshotStore::Snapshot& snapshot : all) {
        const qint64 hours = snapshot.time.secsTo(clock.now) / 3600;
        if (hours < 24) {
            ++lastDay;
        } else if (hours < 7 * 24) {
            ++lastWeek;
        } else {
            ++earlier;
            // The day's last.
            QCOMPARE(snapshot.time.time(), QTime(18, 0));
            QVERIFY(hours < 90 * 24);
        }
    }
    // Every six hours of the last day and of the week before it; one a day from 2024-01-11
    // to 2024-04-02.
    QCOMPARE(lastDay, 4);
    QCOMPARE(lastWeek, 24);
    QCOMPARE(earlier, 83);
    QCOMPARE(all.first().time, clock.now);
    QCOMPARE(all.last().time, utc(QStringLiteral("2024-01-11T18:00:00")));
    QCOMPARE(store.read(all.last()), std::optional<QString>(QStringLiteral("version 43")));
}

void TestSnapshotStore::sizeBoundTakesTheOldestFirst()
{
    SimulatedClock clock;
    SnapshotStore store(folder(), clock.clock());
    store.setSizeLimit(1000);
    for (const char letter : {'a', 'b', 'c', 'd'}) {
        QVERIFY(store.takeSnapshot(QString(400, QLatin1Char(letter))));
        clock.now = clock.now.addSecs(60);
    }
    QCOMPARE(texts(store), QStringList({QString(400, u'd'), QString(400, u'c')}));

    // The newest stays whatever its size.
    QVERIFY(store.takeSnapshot(QString(1500, u'e')));
    QCOMPARE(texts(store), QStringList({QString(1500, u'e')}));
}

void TestSnapshotStore::otherFilesAreLeftAlone()
{
    QVERIFY(QDir().mkpath(folder()));
    const QStringList others = {QStringLiteral("notes.txt"),
                                QStringLiteral("2024-13-01T00-00-00.000Z.txt"),
                                QStringLiteral("2020-01-01T00-00-00.000Z.txt.bak")};
    for (const QString& name : others)
        QVERIFY(writeAll(QDir(folder()).filePath(name), "keep me"));
    SimulatedClock clock;
    SnapshotStore store(folder(), clock.clock());
    store.setSizeLimit(1);
    QVERIFY(store.takeSnapshot(QStringLiteral("one")));
    clock.now = clock.now.addYears(1);
    QVERIFY(store.takeSnapshot(QStringLiteral("two")));
    QCOMPARE(store.snapshots().size(), 1);
    for (const QString& name : others)
        QCOMPARE(readAll(QDir(folder()).filePath(name)), QByteArray("keep me"));
}

void TestSnapshotStore::damagedSnapshotsAreSkippedAndReported_data()
{
    QTest::addColumn<std::function<void(const QString& path)>>("damage");
    QTest::addColumn<QString>("reason");
    using Damage = std::function<void(const QString&)>;
    QTest::newRow("not UTF-8") << Damage([](const QString& path) {
        QVERIFY(writeAll(path, "total \xff\xfe 12"));
    }) << QStringLiteral("not UTF-8 text");
    QTest::newRow("a pipe") << Damage([](const QString& path) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }) << QStringLiteral("not a regular file");
    QTest::newRow("a dangling link") << Damage([](const QString& path) {
        QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
    }) << QStringLiteral("No such file or directory");
    QTest::newRow("larger than any document") << Damage([](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(StoredFile::maximumSize + 1));
    }) << QStringLiteral("larger than the 50000000 bytes that Kalo loads");
    QTest::newRow("unreadable") << Damage([](const QString& path) {
        QVERIFY(writeAll(path, "1 + 1"));
        QFile::setPermissions(path, QFileDevice::WriteOwner);
    }) << QStringLiteral("Permission denied");
}

void TestSnapshotStore::damagedSnapshotsAreSkippedAndReported()
{
    QFETCH(std::function<void(const QString&)>, damage);
    QFETCH(QString, reason);
    SimulatedClock clock;
    SnapshotStore store(folder(), clock.clock());
    QVERIFY(store.takeSnapshot(QStringLiteral("older")));
    const QDateTime damagedTime = clock.now.addSecs(60);
    damage(pathOf(damagedTime));
    if (reason == u"Permission denied" && QFile(pathOf(damagedTime)).open(QIODevice::ReadOnly))
        QSKIP("Permission bits do not hold for this user");

    const QString expected =
        QStringLiteral("Can't read the earlier version %1: %2").arg(pathOf(damagedTime), reason);
    QTest::ignoreMessage(QtWarningMsg, qUtf8Printable(expected));
    const SnapshotStore::Listing listing = store.listing();
    QCOMPARE(listing.summaries.size(), 1);
    QCOMPARE(listing.summaries.first().firstLine, QStringLiteral("older"));
    QCOMPARE(listing.damaged.size(), 1);
    QCOMPARE(listing.damaged.first().time, damagedTime);

    // A new snapshot after a damaged newest one: taken, and the damaged one stays for a person
    // to look at.
    clock.now = clock.now.addSecs(120);
    SnapshotStore again(folder(), clock.clock());
    again.setSizeLimit(2 * StoredFile::maximumSize);
    QVERIFY(again.takeSnapshot(QStringLiteral("newer")));
    QCOMPARE(again.snapshots().size(), 3);
    QCOMPARE(again.read(again.snapshots().first()),
             std::optional<QString>(QStringLiteral("newer")));
}

void TestSnapshotStore::folderThatRefusesWrites()
{
    QVERIFY(QDir().mkpath(folder()));
    SimulatedClock clock;
    SnapshotStore store(folder(), clock.clock());
    QVERIFY(store.takeSnapshot(QStringLiteral("kept")));
    ReadOnlyDirectory readOnly(folder());
    if (!readOnly.holds())
        QSKIP("The folder cannot be made read-only here");
    clock.now = clock.now.addSecs(60);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't write to ")));
    QVERIFY(!store.takeSnapshot(QStringLiteral("new")));
    QCOMPARE(texts(store), QStringList({QStringLiteral("kept")}));
}

KALO_TEST_GUILESS_MAIN(TestSnapshotStore)
#include "tst_snapshotstore.moc"
