// SPDX-License-Identifier: GPL-3.0-or-later
// The storage directory and its two files, on real files in a temporary home: where they are,
// the property list, a damaged "current" kept aside, values it lacks or holds out of range,
// files private to their owner, and writes that fail without harm.
#include "PropertyList.h"
#include "SingleCalculatorStorage.h"
#include "SnapshotStore.h"
#include "StorageTestSupport.h"
#include "TestMain.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include <memory>
#include <utility>

#include <sys/stat.h>

using namespace StorageTestSupport;

class TestSingleCalculatorStorage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_home.reset(); }

    void storageDirectory_data();
    void storageDirectory();
    void documentSavedAndLoaded();
    void cursorLocationIsKeptInPrefs();
    void prefsKeepOtherEntries();
    void cursorLocationFromPrefs_data();
    void cursorLocationFromPrefs();
    void propertyListRoundTrip_data();
    void propertyListRoundTrip();
    void unreadableCurrentIsMovedAside_data();
    void unreadableCurrentIsMovedAside();
    void hostileCurrentIsSetAside_data();
    void hostileCurrentIsSetAside();
    void outOfRangeValuesAreClamped_data();
    void outOfRangeValuesAreClamped();
    void missingValuesTakeTheirDefaults_data();
    void missingValuesTakeTheirDefaults();
    void filesArePrivateWhateverTheUmask();
    void earlierFilesAreMadePrivate();
    void earlierUnreadableFilesAreKept();
    void writesThatFailLeaveEveryFileWhole_data();
    void writesThatFailLeaveEveryFileWhole();
    void directoryCannotBeCreated();

private:
    QStringList storageEntries() const
    {
        return QDir(m_home->storagePath())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
};

namespace
{

const QByteArray prefsHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n";

// A file of `size` bytes that starts with `head` and ends with `tail`, holes between, so that
// a large file costs no disk.
bool writeSparse(const QString& path, qint64 size, const QByteArray& head, const QByteArray& tail)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(head) == head.size() && file.seek(size - tail.size()) &&
           file.write(tail) == tail.size();
}

QByteArray currentWithValues(const QByteArray& digits, const QByteArray& em)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<content>\n  <text>1/3</text>\n"
           "  <maxfrdigits>" +
           digits + "</maxfrdigits>\n  <resultPaneEm>" + em + "</resultPaneEm>\n</content>\n";
}

} // namespace

void TestSingleCalculatorStorage::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    QVERIFY(m_home->isValid());
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestSingleCalculatorStorage::storageDirectory_data()
{
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG data home") << QStringLiteral("data") << QStringLiteral("data");
    QTest::newRow("XDG data home with missing folders")
        << QStringLiteral("a/b/c") << QStringLiteral("a/b/c");
    QTest::newRow("no XDG data home") << QString() << QStringLiteral("home/.local/share");
}

void TestSingleCalculatorStorage::storageDirectory()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, expected);
    if (dataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path(dataHome)));

    SingleCalculatorStorage storage;
    const QString directory = m_home->path(expected) + QStringLiteral("/com.quellmark.kalo2");
    QCOMPARE(storage.storageURL(), QUrl::fromLocalFile(directory));
    QVERIFY(QFileInfo(directory).isDir());
    QCOMPARE(storage.prefsURL(), QUrl::fromLocalFile(directory + QStringLiteral("/prefs.plist")));
    QVERIFY(storage.prefs().isEmpty());
}

void TestSingleCalculatorStorage::documentSavedAndLoaded()
{
    SingleCalculatorStorage storage;
    QVERIFY(!storage.loadCalcDoc());
    QCOMPARE(storageEntries(), QStringList());

    CalcDoc document;
    document.setText(QStringLiteral("12 + 30\nx = 4"));
    document.setMaxFractionDigits(3);
    QVERIFY(storage.saveDoc(document));
    document.setText(QStringLiteral("12 + 31\nx = 4"));
    QVERIFY(storage.saveDoc(document));
    // The temporary file has replaced the old one; nothing else is left behind.
    QCOMPARE(storageEntries(), QStringList{"current"});

    std::unique_ptr<CalcDoc> loaded = SingleCalculatorStorage().loadCalcDoc();
    QVERIFY(loaded);
    QCOMPARE(loaded->text(), QStringLiteral("12 + 31\nx = 4"));
    QCOMPARE(loaded->maxFractionDigits(), 3);
    QCOMPARE(loaded->fileName(), QStringLiteral("current"));
}

void TestSingleCalculatorStorage::cursorLocationIsKeptInPrefs()
{
    {
        SingleCalculatorStorage storage;
        QCOMPARE(storage.cursorLocation(), 0);
        storage.setCursorLocation(17);
        QCOMPARE(storage.cursorLocation(), 17);
    }
    QCOMPARE(readAll(m_home->prefsPath()), prefsHeader + "<dict>\n"
                                                         "\t<key>cursorLocation</key>\n"
                                                         "\t<integer>17</integer>\n"
                                                         "</dict>\n"
                                                         "</plist>\n");
    SingleCalculatorStorage storage;
    QCOMPARE(storage.cursorLocation(), 17);
}

void TestSingleCalculatorStorage::prefsKeepOtherEntries()
{
    QDir().mkpath(m_home->storagePath());
    QVERIFY(writeAll(m_home->prefsPath(),
                     prefsHeader + "<dict>\n"
                                   "<key>cursorLocation</key><integer>3</integer>\n"
                                   "<key>name</key><string>a &amp; b</string>\n"
                                   "<key>list</key><array><true/><real>1.5</real></array>\n"
                                   "</dict></plist>"));
    SingleCalculatorStorage storage;
    QCOMPARE(storage.cursorLocation(), 3);
    storage.setCursorLocation(42);

    std::optional<QVariant> read = PropertyList::propertyListFromData(readAll(m_home->prefsPath()));
    QVERIFY(read.has_value());
    const QVariantMap expected{{"cursorLocation", qint64(42)},
                               {"name", QStringLiteral("a & b")},
                               {"list", QVariantList{true, 1.5}}};
    QCOMPARE(read->toMap(), expected);
}

void TestSingleCalculatorStorage::cursorLocationFromPrefs_data()
{
    QTest::addColumn<QByteArray>("prefs");
    QTest::addColumn<int>("location");
    // The reason logged for a file that is ignored; empty for one that is read.
    QTest::addColumn<QString>("ignored");
    QTest::newRow("as Apple writes it")
        << QByteArray(prefsHeader +
                      "<dict>\n\t<key>cursorLocation</key>\n\t<integer>250</integer>\n"
                      "</dict>\n</plist>\n")
        << 250 << QString();
    QTest::newRow("comments, no declaration, hexadecimal")
        << QByteArray("<plist version=\"1.0\"><!-- c --><dict><key>cursorLocation</key>"
                      "<!-- c --><integer> 0x1F </integer></dict></plist>")
        << 31 << QString();
    QTest::newRow("beyond 32 bits") << QByteArray("<plist><dict><key>cursorLocation</key>"
                                                  "<integer>99999999999</integer></dict></plist>")
                                    << 2147483647 << QString();
    QTest::newRow("below 32 bits") << QByteArray("<plist><dict><key>cursorLocation</key>"
                                                 "<integer>-99999999999</integer></dict></plist>")
                                   << int(-2147483647 - 1) << QString();
    QTest::newRow("no such key")
        << QByteArray("<plist><dict><key>other</key><integer>5</integer></dict></plist>") << 0
        << QString();
    QTest::newRow("top level not a dict")
        << QByteArray("<plist><array><integer>5</integer></array></plist>") << 0
        << QStringLiteral("the top level is not a dict");
    QTest::newRow("not a number")
        << QByteArray(
               "<plist><dict><key>cursorLocation</key><integer>five</integer></dict></plist>")
        << 0 << QStringLiteral("not an integer: five");
    QTest::newRow("beyond 64 bits")
        << QByteArray("<plist><dict><key>cursorLocation</key>"
                      "<integer>99999999999999999999</integer></dict></plist>")
        << 0 << QStringLiteral("not an integer: 99999999999999999999");
    QTest::newRow("not well-formed")
        << QByteArray("<plist><dict>") << 0 << QStringLiteral("Premature end of data");
    QTest::newRow("root not plist")
        << QByteArray("<dict><key>cursorLocation</key><integer>5</integer></dict>") << 0
        << QStringLiteral("the root is not <plist>");
    // As deep as a reader that recursed once per level could not go.
    QTest::newRow("100,000 nested arrays")
        << QByteArray("<plist>" + QByteArray("<array>").repeated(100000) +
                      QByteArray("</array>").repeated(100000) + "</plist>")
        << 0 << QStringLiteral("elements nested more than 256 deep");
    QTest::newRow("a pipe") << QByteArray("<pipe>") << 0 << QStringLiteral("not a regular file");
}

void TestSingleCalculatorStorage::cursorLocationFromPrefs()
{
    QFETCH(QByteArray, prefs);
    QFETCH(int, location);
    QFETCH(QString, ignored);
    QDir().mkpath(m_home->storagePath());
    // Nothing ever writes into the pipe: a reader that waited for it would never return.
    if (prefs == "<pipe>")
        QCOMPARE(::mkfifo(QFile::encodeName(m_home->prefsPath()).constData(), 0600), 0);
    else
        QVERIFY(writeAll(m_home->prefsPath(), prefs));
    if (!ignored.isEmpty())
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^Ignored unreadable %1: %2")
                                   .arg(QRegularExpression::escape(m_home->prefsPath()),
                                        QRegularExpression::escape(ignored))));
    SingleCalculatorStorage storage;
    QCOMPARE(storage.cursorLocation(), location);
}

void TestSingleCalculatorStorage::propertyListRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("empty dict") << QVariant(QVariantMap());
    QTest::newRow("integers") << QVariant(
        QVariantList{qint64(0), qint64(-7), qint64(INT64_MIN), quint64(UINT64_MAX)});
    QTest::newRow("reals") << QVariant(QVariantList{1.5, -0.25, 1e300, 0.1});
    QTest::newRow("strings with markup and lines")
        << QVariant(QVariantList{QStringLiteral("a & <b> \"c\"\r\n\td 😀"), QString()});
    QTest::newRow("booleans, date and data") << QVariant(
        QVariantList{true, false, QDateTime(QDate(2024, 5, 1), QTime(12, 0, 1), QTimeZone::utc()),
                     QByteArray("\0\1\2binary", 9)});
    QTest::newRow("nested") << QVariant(QVariantMap{
        {"a", QVariantMap{{"b", QVariantList{QVariantMap(), QVariantList()}}}}, {"z", 1.0}});
}

void TestSingleCalculatorStorage::propertyListRoundTrip()
{
    QFETCH(QVariant, value);
    const QByteArray data = PropertyList::dataFromPropertyList(value);
    QVERIFY(data.startsWith(prefsHeader));
    std::optional<QVariant> read = PropertyList::propertyListFromData(data);
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
}

void TestSingleCalculatorStorage::unreadableCurrentIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("file");
    // Whether the file parses, so that only the storage's own line is logged.
    QTest::addColumn<bool>("parses");
    QTest::newRow("not well-formed") << QByteArray("<content><text>half a doc") << false;
    QTest::newRow("not UTF-8") << QByteArray("<content><text>caf\xE9 1+1</text></content>")
                               << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("declares an entity")
        << QByteArray("<!DOCTYPE content [<!ENTITY a \"b\">]><content><text>&a;</text></content>")
        << false;
    // A directory cannot be read as a file, by root neither.
    QTest::newRow("a directory") << QByteArray("<directory>") << false;
    // Both parse, but their text would not show and the first save would replace it.
    QTest::newRow("root not content") << QByteArray("<notes><text>mine</text></notes>") << true;
    QTest::newRow("several texts")
        << QByteArray("<content><text>one</text><text>two</text></content>") << true;
}

void TestSingleCalculatorStorage::unreadableCurrentIsMovedAside()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, parses);
    QDir().mkpath(m_home->storagePath());
    const bool directory = file == "<directory>";
    if (directory) {
        QVERIFY(QDir().mkpath(m_home->currentPath()));
        QVERIFY(writeAll(m_home->currentPath() + QStringLiteral("/inside"), "kept"));
    } else {
        QVERIFY(writeAll(m_home->currentPath(), file));
    }

    const QString current = QRegularExpression::escape(m_home->currentPath());
    if (!parses)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^Can't load post from url %1:").arg(current)));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Moved unreadable %1 aside to "
                                                           "%1\\.unreadable-\\d{8}-\\d{6}$")
                                                .arg(current)));
    const QDateTime before = QDateTime::currentDateTime();
    SingleCalculatorStorage storage;
    QVERIFY(!storage.loadCalcDoc());

    const QStringList entries = storageEntries();
    QCOMPARE(entries.size(), 1);
    const QString aside = entries.first();
    QVERIFY2(aside.startsWith(QStringLiteral("current.unreadable-")), qPrintable(aside));
    const QDateTime stamp = QDateTime::fromString(aside.mid(19), QStringLiteral("yyyyMMdd-HHmmss"));
    QVERIFY(stamp >= before.addSecs(-1) && stamp <= QDateTime::currentDateTime());
    const QString asidePath = m_home->storagePath() + u'/' + aside;
    if (directory)
        QCOMPARE(readAll(asidePath + QStringLiteral("/inside")), QByteArray("kept"));
    else
        QCOMPARE(readAll(asidePath), file);

    // The new document takes the name; the one kept aside stays as it was.
    CalcDoc document;
    document.setText(QStringLiteral("new"));
    QVERIFY(storage.saveDoc(document));
    QCOMPARE(storageEntries(), (QStringList{"current", aside}));
    if (!directory)
        QCOMPARE(readAll(asidePath), file);
}

void TestSingleCalculatorStorage::hostileCurrentIsSetAside_data()
{
    // The file, or for those made otherwise, its description in angle brackets.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("reason");
    QByteArray attributes;
    for (int i = 0; i < 300'000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("text with 300,000 attributes")
        << "<content><text" + attributes + ">1+1</text></content>" << false
        << QStringLiteral("a tag with more than 64 attributes (line 1)");
    QTest::newRow("10,000,000 nested elements after text")
        << "<content><text>1+1</text>" + QByteArray("<a>").repeated(10'000'000) + "</content>"
        << false << QStringLiteral("elements nested more than 256 deep");
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0c\0o\0n\0t\0e\0n\0t\0/\0>\0", 22) << false
                            << QStringLiteral("Start tag expected");
    // Nothing ever writes into the pipe; a reader that waited for it would never return.
    QTest::newRow("a pipe") << QByteArray("<pipe>") << false
                            << QStringLiteral("not a regular file");
    QTest::newRow("a link to an endless device")
        << QByteArray("<link to /dev/zero>") << false << QStringLiteral("not a regular file");
    // Read whole, to find it damaged: the limit is the last size that is loaded.
    QTest::newRow("50,000,000 bytes") << QByteArray("<sparse 50000000>") << false << QString();
    QTest::newRow("50,000,001 bytes") << QByteArray("<sparse 50000001>") << true
                                      << QStringLiteral("larger than the 50000000 bytes");
    QTest::newRow("100 MB of text") << QByteArray("<sparse 100000000>") << true
                                    << QStringLiteral("larger than the 50000000 bytes");
}

void TestSingleCalculatorStorage::hostileCurrentIsSetAside()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, tooLarge);
    QFETCH(QString, reason);
    QDir().mkpath(m_home->storagePath());
    const QString path = m_home->currentPath();
    const QByteArray encodedPath = QFile::encodeName(path);
    qint64 size = file.size();
    if (file == "<pipe>") {
        QCOMPARE(::mkfifo(encodedPath.constData(), 0600), 0);
    } else if (file == "<link to /dev/zero>") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (file.startsWith("<sparse ")) {
        size = file.mid(8).chopped(1).toLongLong();
        QVERIFY(writeSparse(path, size, "<content><text>", "</text></content>\n"));
    } else {
        QVERIFY(writeAll(path, file));
    }

    const QString current = QRegularExpression::escape(path);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Can't load post from url %1:%2")
                                                .arg(current, QRegularExpression::escape(reason))));
    const QString why = tooLarge ? QStringLiteral("too large") : QStringLiteral("unreadable");
    const QString suffix = tooLarge ? QStringLiteral("too-large") : QStringLiteral("unreadable");
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^Moved %1 %2 aside to %2\\.%3-\\d{8}-\\d{6}$")
                               .arg(why, current, suffix)));
    SingleCalculatorStorage storage;
    QVERIFY(!storage.loadCalcDoc());

    // The application learns why, and where the file is now, to tell the user.
    QVERIFY(storage.lastLoadProblem());
    const DocumentLoadProblem problem = *storage.lastLoadProblem();
    QCOMPARE(problem.problem.kind, tooLarge ? StoredFile::Problem::Kind::TooLarge
                                            : StoredFile::Problem::Kind::Unreadable);
    QVERIFY2(problem.problem.reason.startsWith(reason), qPrintable(problem.problem.reason));
    QCOMPARE(problem.path, path);
    if (tooLarge)
        QCOMPARE(problem.problem.size, size);
    QCOMPARE(storageEntries(), QStringList{QFileInfo(problem.keptAs).fileName()});
    QVERIFY(problem.keptAs.startsWith(path + u'.' + suffix + u'-'));

    // Kept as it was: a link stays a link, a pipe a pipe, a file keeps every byte.
    const QFileInfo aside(problem.keptAs);
    if (file == "<link to /dev/zero>")
        QCOMPARE(aside.symLinkTarget(), QStringLiteral("/dev/zero"));
    else if (file == "<pipe>")
        QVERIFY(!aside.isFile() && aside.exists());
    else if (file.startsWith("<sparse "))
        QCOMPARE(aside.size(), size);
    else
        QCOMPARE(readAll(problem.keptAs), file);

    // The next document takes the name and loads without a problem.
    CalcDoc document;
    document.setText(QStringLiteral("new"));
    QVERIFY(storage.saveDoc(document));
    QVERIFY(storage.loadCalcDoc());
    QVERIFY(!storage.lastLoadProblem());
}

void TestSingleCalculatorStorage::outOfRangeValuesAreClamped_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QByteArray>("em");
    QTest::addColumn<int>("clampedDigits");
    QTest::addColumn<int>("clampedEm");
    // What the log line says was changed; empty when nothing was.
    QTest::addColumn<QString>("changes");
    QTest::newRow("in range") << QByteArray("20") << QByteArray("2000") << 20 << 2000 << QString();
    QTest::newRow("digits at the top of 32 bits")
        << QByteArray("2147483647") << QByteArray("9") << 20 << 9
        << QStringLiteral("maxfrdigits 2147483647 to 20");
    QTest::newRow("digits beyond 32 bits") << QByteArray("99999999999") << QByteArray("9") << 20
                                           << 9 << QStringLiteral("maxfrdigits 99999999999 to 20");
    QTest::newRow("digits beyond 64 bits")
        << QByteArray("99999999999999999999999") << QByteArray("9") << 20 << 9
        << QStringLiteral("maxfrdigits 9223372036854775807 to 20");
    QTest::newRow("negative digits")
        << QByteArray("-3") << QByteArray("9") << 0 << 9 << QStringLiteral("maxfrdigits -3 to 0");
    QTest::newRow("a column wider than any screen")
        << QByteArray("2") << QByteArray("2001") << 2 << 2000
        << QStringLiteral("resultPaneEm 2001 to 2000");
    QTest::newRow("both") << QByteArray("21") << QByteArray("-2147483648") << 20 << 0
                          << QStringLiteral("maxfrdigits 21 to 20, resultPaneEm -2147483648 to 0");
}

void TestSingleCalculatorStorage::outOfRangeValuesAreClamped()
{
    QFETCH(QByteArray, digits);
    QFETCH(QByteArray, em);
    QFETCH(int, clampedDigits);
    QFETCH(int, clampedEm);
    QFETCH(QString, changes);
    QDir().mkpath(m_home->storagePath());
    const QByteArray file = currentWithValues(digits, em);
    QVERIFY(writeAll(m_home->currentPath(), file));

    if (!changes.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Clamped %1 to what Kalo can show: %2")
                                            .arg(m_home->currentPath(), changes)));
    std::unique_ptr<CalcDoc> document = SingleCalculatorStorage().loadCalcDoc();
    QVERIFY(document);
    QCOMPARE(document->maxFractionDigits(), clampedDigits);
    QCOMPARE(document->resultPaneEm(), clampedEm);
    QCOMPARE(document->text(), QStringLiteral("1/3"));

    // Written back at once, so that the next start finds nothing to clamp (and logs nothing);
    // a file in range is left alone.
    std::unique_ptr<CalcDoc> again = SingleCalculatorStorage().loadCalcDoc();
    QVERIFY(again);
    QCOMPARE(again->maxFractionDigits(), clampedDigits);
    QCOMPARE(again->resultPaneEm(), clampedEm);
    QCOMPARE(again->text(), QStringLiteral("1/3"));
    if (changes.isEmpty())
        QCOMPARE(readAll(m_home->currentPath()), file);
}

void TestSingleCalculatorStorage::missingValuesTakeTheirDefaults_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("em");
    // What the log line says was filled in; empty when nothing was.
    QTest::addColumn<QString>("filled");
    QTest::newRow("no fraction digits") << QByteArray("<resultPaneEm>12</resultPaneEm>") << 2 << 12
                                        << QStringLiteral("maxfrdigits 2");
    QTest::newRow("no column width")
        << QByteArray("<maxfrdigits>4</maxfrdigits>") << 4 << 9 << QStringLiteral("resultPaneEm 9");
    QTest::newRow("neither") << QByteArray() << 2 << 9
                             << QStringLiteral("maxfrdigits 2, resultPaneEm 9");
    QTest::newRow("neither is a number")
        << QByteArray("<maxfrdigits>two</maxfrdigits><resultPaneEm/>") << 2 << 9
        << QStringLiteral("maxfrdigits 2, resultPaneEm 9");
    QTest::newRow("no fraction digits is a value")
        << QByteArray("<maxfrdigits> 0</maxfrdigits><resultPaneEm>+7em</resultPaneEm>") << 0 << 7
        << QString();
}

void TestSingleCalculatorStorage::missingValuesTakeTheirDefaults()
{
    QFETCH(QByteArray, values);
    QFETCH(int, digits);
    QFETCH(int, em);
    QFETCH(QString, filled);
    QDir().mkpath(m_home->storagePath());
    QVERIFY(writeAll(m_home->currentPath(), "<content><text>1/3</text>" + values + "</content>"));
    if (!filled.isEmpty())
        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(QStringLiteral("Took the defaults for what %1 lacks: %2")
                                            .arg(m_home->currentPath(), filled)));
    std::unique_ptr<CalcDoc> document = SingleCalculatorStorage().loadCalcDoc();
    QVERIFY(document);
    QCOMPARE(document->text(), QStringLiteral("1/3"));
    QCOMPARE(document->maxFractionDigits(), digits);
    QCOMPARE(document->resultPaneEm(), em);
}

namespace
{

// The permission bits of the file or folder itself, not of what a link points to.
int modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                      : -1;
}

// Sets the process's umask for as long as it lives.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

} // namespace

void TestSingleCalculatorStorage::filesArePrivateWhateverTheUmask()
{
    // The loosest umask there is: nothing Kalo writes may be open to others even then.
    const Umask open(0);
    SingleCalculatorStorage storage;
    CalcDoc document;
    document.setText(QStringLiteral("salary 4200"));
    QVERIFY(storage.saveDoc(document));
    storage.setCursorLocation(3);
    const QString versions = m_home->storagePath() + QStringLiteral("/versions");
    SnapshotStore snapshots(versions);
    QVERIFY(snapshots.takeSnapshot(QStringLiteral("salary 4200")));

    QCOMPARE(modeOf(m_home->storagePath()), 0700);
    QCOMPARE(modeOf(m_home->currentPath()), 0600);
    QCOMPARE(modeOf(m_home->prefsPath()), 0600);
    QCOMPARE(modeOf(versions), 0700);
    QCOMPARE(modeOf(versions + u'/' + snapshots.snapshots().constFirst().fileName), 0600);
    // A rewrite keeps it so.
    document.setText(QStringLiteral("salary 4300"));
    QVERIFY(storage.saveDoc(document));
    QCOMPARE(modeOf(m_home->currentPath()), 0600);
}

void TestSingleCalculatorStorage::earlierFilesAreMadePrivate()
{
    // As an earlier Kalo left them under the usual umask, with a file kept aside and a link
    // to a file of the user's elsewhere.
    const QString storagePath = m_home->storagePath();
    const QString versions = storagePath + QStringLiteral("/versions");
    QVERIFY(QDir().mkpath(versions));
    const QString version = versions + QStringLiteral("/2024-05-01T14-03-22.123Z.txt");
    const QString aside = storagePath + QStringLiteral("/current.unreadable-20240501-140322");
    const QString elsewhere = m_home->path(QStringLiteral("shared.txt"));
    for (const QString& path : {m_home->currentPath(), version, aside, elsewhere})
        QVERIFY(writeAll(path, "1"));
    QVERIFY(writeAll(m_home->prefsPath(), prefsHeader + "<dict/></plist>\n"));
    QVERIFY(QFile::link(elsewhere, storagePath + QStringLiteral("/link")));
    for (const auto& [path, mode] :
         {std::pair(storagePath, 0755), std::pair(versions, 0775),
          std::pair(m_home->currentPath(), 0644), std::pair(m_home->prefsPath(), 0664),
          std::pair(version, 0644), std::pair(aside, 0666), std::pair(elsewhere, 0644)})
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    // One line for all of them.
    QTest::ignoreMessage(
        QtInfoMsg,
        qPrintable(QStringLiteral("%1 and what it holds are private to their owner now (6 changed)")
                       .arg(storagePath)));
    SingleCalculatorStorage storage;
    QCOMPARE(modeOf(storagePath), 0700);
    QCOMPARE(modeOf(versions), 0700);
    for (const QString& path : {m_home->currentPath(), m_home->prefsPath(), version, aside})
        QCOMPARE(modeOf(path), 0600);
    // What is not Kalo's stays as it was.
    QCOMPARE(modeOf(elsewhere), 0644);
    QCOMPARE(readAll(m_home->currentPath()), QByteArray("1"));

    // Nothing left to tighten, nothing said.
    SingleCalculatorStorage again;
    QCOMPARE(modeOf(storagePath), 0700);
}

void TestSingleCalculatorStorage::earlierUnreadableFilesAreKept()
{
    QDir().mkpath(m_home->storagePath());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Moved unreadable")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Moved unreadable")));
    QVERIFY(writeAll(m_home->currentPath(), "first <"));
    QVERIFY(!SingleCalculatorStorage().loadCalcDoc());
    QVERIFY(writeAll(m_home->currentPath(), "second <"));
    QVERIFY(!SingleCalculatorStorage().loadCalcDoc());

    // Within one second the second name gets a number.
    QByteArrayList contents;
    for (const QString& entry : storageEntries()) {
        QVERIFY(entry.startsWith(QStringLiteral("current.unreadable-")));
        contents.append(readAll(m_home->storagePath() + u'/' + entry));
    }
    std::sort(contents.begin(), contents.end());
    QCOMPARE(contents, (QByteArrayList{"first <", "second <"}));
}

void TestSingleCalculatorStorage::writesThatFailLeaveEveryFileWhole_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<int>("length");
    QTest::newRow("a read-only folder") << false << 100;
    // Within Qt's write buffer, beyond it, and beyond the whole disk.
    QTest::newRow("a full disk, a short text") << true << 100;
    QTest::newRow("a full disk, a text of 40 KB") << true << 40'000;
    QTest::newRow("a full disk, a text of 400 KB") << true << 400'000;
}

void TestSingleCalculatorStorage::writesThatFailLeaveEveryFileWhole()
{
    QFETCH(bool, fullDisk);
    QFETCH(int, length);
    SingleCalculatorStorage storage;
    CalcDoc document;
    document.setText(QStringLiteral("saved before"));
    QVERIFY(storage.saveDoc(document));
    storage.setCursorLocation(5);
    const QByteArray current = readAll(m_home->currentPath());
    const QByteArray prefs = readAll(m_home->prefsPath());

    std::unique_ptr<FullDirectory> full;
    std::unique_ptr<ReadOnlyDirectory> readOnly;
    if (fullDisk) {
        full = std::make_unique<FullDirectory>(m_home->storagePath());
        if (full->kind() != u"a full tmpfs")
            QSKIP("No full disk can be had here: it takes root and a tmpfs.");
    } else {
        readOnly = std::make_unique<ReadOnlyDirectory>(m_home->storagePath());
        if (!readOnly->holds())
            QSKIP("This file system lets this user write into any directory.");
    }

    document.setText(QStringLiteral("1+1\n").repeated(length / 4));
    QTest::ignoreMessage(
        QtWarningMsg,
        cantWriteTo(m_home->currentPath(),
                    fullDisk ? QStringLiteral("No space left on device") : QString()));
    QVERIFY(!storage.saveDoc(document));
    QTest::ignoreMessage(QtWarningMsg, cantWriteTo(m_home->prefsPath()));
    storage.setCursorLocation(9);
    QCOMPARE(readAll(m_home->currentPath()), current);
    QCOMPARE(readAll(m_home->prefsPath()), prefs);
    // No temporary file is left behind (to fill the disk further).
    const QStringList entries = fullDisk ? QStringList{"current", "filler", "prefs.plist"}
                                         : QStringList{"current", "prefs.plist"};
    QCOMPARE(storageEntries(), entries);
    if (fullDisk)
        return;

    // An unreadable file that cannot be moved aside is not overwritten either.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Can't move unreadable")));
    QVERIFY(writeAll(m_home->currentPath(), "broken <"));
    QVERIFY(!storage.loadCalcDoc());
    QTest::ignoreMessage(QtWarningMsg, cantWriteTo(m_home->currentPath()));
    QVERIFY(!storage.saveDoc(document));
    QCOMPARE(readAll(m_home->currentPath()), QByteArray("broken <"));
}

void TestSingleCalculatorStorage::directoryCannotBeCreated()
{
    // A file where the data folder should be stops root as well.
    const QString blocker = m_home->path(QStringLiteral("blocker"));
    QVERIFY(writeAll(blocker, "a file"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    const QString directory = blocker + QStringLiteral("/com.quellmark.kalo2");

    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Error creating directory %1").arg(directory)));
    SingleCalculatorStorage storage;
    QVERIFY(!storage.loadCalcDoc());
    CalcDoc document;
    document.setText(QStringLiteral("x"));
    QTest::ignoreMessage(QtWarningMsg, cantWriteTo(directory + QStringLiteral("/current")));
    QVERIFY(!storage.saveDoc(document));
    QCOMPARE(readAll(blocker), QByteArray("a file"));
}

KALO_TEST_GUILESS_MAIN(TestSingleCalculatorStorage)
#include "tst_singlecalculatorstorage.moc"
