// SPDX-License-Identifier: GPL-3.0-or-later
// The storage directory and its two files, on real files in a temporary home: where they are,
// the property list, a damaged "current" kept aside, and writes that fail without harm.
#include "PropertyList.h"
#include "SingleCalculatorStorage.h"
#include "StorageTestSupport.h"
#include "TestMain.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include <memory>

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
    void earlierUnreadableFilesAreKept();
    void readOnlyDirectory();
    void directoryCannotBeCreated();

private:
    QStringList storageEntries() const
    {
        return QDir(m_home->storagePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
};

namespace
{

const QByteArray prefsHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n";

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
    QTest::newRow("as Apple writes it")
        << QByteArray(prefsHeader +
                      "<dict>\n\t<key>cursorLocation</key>\n\t<integer>250</integer>\n"
                      "</dict>\n</plist>\n")
        << 250;
    QTest::newRow("comments, no declaration, hexadecimal")
        << QByteArray("<plist version=\"1.0\"><!-- c --><dict><key>cursorLocation</key>"
                      "<!-- c --><integer> 0x1F </integer></dict></plist>")
        << 31;
    QTest::newRow("beyond 32 bits") << QByteArray("<plist><dict><key>cursorLocation</key>"
                                                  "<integer>99999999999</integer></dict></plist>")
                                    << 2147483647;
    QTest::newRow("no such key")
        << QByteArray("<plist><dict><key>other</key><integer>5</integer></dict></plist>") << 0;
    QTest::newRow("top level not a dict")
        << QByteArray("<plist><array><integer>5</integer></array></plist>") << 0;
    QTest::newRow("not a number")
        << QByteArray(
               "<plist><dict><key>cursorLocation</key><integer>five</integer></dict></plist>")
        << 0;
    QTest::newRow("not well-formed") << QByteArray("<plist><dict>") << 0;
    QTest::newRow("root not plist")
        << QByteArray("<dict><key>cursorLocation</key><integer>5</integer></dict>") << 0;
}

void TestSingleCalculatorStorage::cursorLocationFromPrefs()
{
    QFETCH(QByteArray, prefs);
    QFETCH(int, location);
    QDir().mkpath(m_home->storagePath());
    QVERIFY(writeAll(m_home->prefsPath(), prefs));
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

void TestSingleCalculatorStorage::readOnlyDirectory()
{
    SingleCalculatorStorage storage;
    CalcDoc document;
    document.setText(QStringLiteral("saved before"));
    QVERIFY(storage.saveDoc(document));
    storage.setCursorLocation(5);
    const QByteArray current = readAll(m_home->currentPath());
    const QByteArray prefs = readAll(m_home->prefsPath());

    ReadOnlyDirectory readOnly(m_home->storagePath());
    if (!readOnly.holds())
        QSKIP("This file system lets this user write into any directory.");

    document.setText(QStringLiteral("lost if written in place"));
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Can't write to %1").arg(m_home->currentPath())));
    QVERIFY(!storage.saveDoc(document));
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Can't write to %1").arg(m_home->prefsPath())));
    storage.setCursorLocation(9);

    QCOMPARE(readAll(m_home->currentPath()), current);
    QCOMPARE(readAll(m_home->prefsPath()), prefs);
    QCOMPARE(storageEntries(), (QStringList{"current", "prefs.plist"}));

    // An unreadable file that cannot be moved aside is not overwritten either.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Can't move unreadable")));
    QVERIFY(writeAll(m_home->currentPath(), "broken <"));
    QVERIFY(!storage.loadCalcDoc());
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Can't write to %1").arg(m_home->currentPath())));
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
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Can't write to %1/current").arg(directory)));
    QVERIFY(!storage.saveDoc(document));
    QCOMPARE(readAll(blocker), QByteArray("a file"));
}

KALO_TEST_GUILESS_MAIN(TestSingleCalculatorStorage)
#include "tst_singlecalculatorstorage.moc"
