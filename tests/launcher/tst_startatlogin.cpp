// SPDX-License-Identifier: GPL-3.0-or-later
// The login item as an XDG autostart entry, in a temporary XDG_CONFIG_HOME: written, read,
// disabled by other tools, removed, and run the way the desktop runs it (GLib's gio).
#include "StartAtLogin.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace
{

// Both StartAtLogin and entryPath() build on this ID, the latter as the entry's file name, so the
// two must stay the same for the tests to look at the right file.
const QString bundleID = QStringLiteral("com.quellmark.kalo2helper");

} // namespace

// Drives StartAtLogin against a real entry file. A test places an executable script with
// makeHelper(), switches the login item or plants an entry with writeEntry(), then looks at the
// file as well as at isStartedAtLogin(), so that writing and reading cannot agree on a wrong
// format unnoticed.
class TestStartAtLogin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no entry or
    // script is left over from the one before.
    void init();
    void enableWritesAnEntryForTheHelper();
    void execLineQuotesThePath_data();
    void execLineQuotesThePath();
    void entryRunsTheHelperAsTheDesktopWould_data();
    void entryRunsTheHelperAsTheDesktopWould();
    void disableRemovesTheEntry();
    void readsEntriesWrittenByOthers_data();
    void readsEntriesWrittenByOthers();
    void enableRepairsADisabledEntry();
    void failuresAreLogged_data();
    void failuresAreLogged();

private:
    // An executable stand-in for kalo2helper that leaves a mark when it runs.
    QString makeHelper(const QString& directoryName);
    // Worked out without asking StartAtLogin, which gives the tests an independent path to compare
    // with. It needs the home that init() makes.
    QString entryPath() const
    {
        return m_home->path(QStringLiteral("config/autostart/") + bundleID +
                            QStringLiteral(".desktop"));
    }
    // Plants raw bytes as the entry without going through StartAtLogin, for files that other tools
    // might have left.
    void writeEntry(const QByteArray& contents);

    // The entries go to its config folder, the stand-ins to "programs".
    std::unique_ptr<KaloTest::TemporaryHome> m_home;
};

void TestStartAtLogin::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    QVERIFY(m_home->isValid());
}

// The directory name may contain slashes, as mkpath() creates the whole chain. An empty result
// means that the script could not be written.
QString TestStartAtLogin::makeHelper(const QString& directoryName)
{
    const QString directory = m_home->path(QStringLiteral("programs/") + directoryName);
    QDir().mkpath(directory);
    const QString path = directory + QStringLiteral("/kalo2helper");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // $0 is the path the script was started by, and it goes into a file "ran" in the script's own
    // folder. The quotes keep blanks and shell characters in that path together, and printf's %s
    // prints backslashes as they are, which echo does not do in every sh.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" > \"$(dirname \"$0\")/ran\"\n");
    script.close();
    // A file made by QFile has no execute permission, and without it the desktop could not start
    // the script.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

void TestStartAtLogin::writeEntry(const QByteArray& contents)
{
    // QFile does not create missing parent folders, and the autostart folder may not be there yet.
    QDir().mkpath(QFileInfo(entryPath()).path());
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void TestStartAtLogin::enableWritesAnEntryForTheHelper()
{
    const QString helper = makeHelper(QStringLiteral("libexec"));
    StartAtLogin login(bundleID, helper);
    QCOMPARE(login.entryPath(), entryPath());
    QVERIFY(!login.isStartedAtLogin());

    login.setStartAtLogin(true);
    QVERIFY(login.isStartedAtLogin());
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    QVERIFY(contents.startsWith("[Desktop Entry]\n"));
    QVERIFY(contents.contains("\nType=Application\n"));
    // The line breaks on both sides make this match a whole line. The path is expected in quotes
    // although "libexec" has nothing that needs them.
    QVERIFY(contents.contains("\nExec=\"" + QFile::encodeName(helper) + "\"\n"));

    // Another object, as the preferences window makes on each opening, reads the same.
    QVERIFY(StartAtLogin(bundleID, helper).isStartedAtLogin());
}

void TestStartAtLogin::execLineQuotesThePath_data()
{
    QTest::addColumn<QString>("directoryName");
    QTest::addColumn<QByteArray>("written"); // as the entry spells the directory
    QTest::newRow("spaces") << QStringLiteral("a b") << QByteArray("a b");
    // The escaping has two layers. Inside quotes, a dollar sign, backquote, double quote or
    // backslash gets a backslash, and the entry's string format then doubles every backslash. So
    // $x becomes \$x and is stored as \\$x.
    QTest::newRow("shell characters")
        << QStringLiteral("$x `y` \"z\"") << QByteArray(R"(\\$x \\`y\\` \\"z\\")");
    // The same two layers turn one backslash into two and then four.
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QByteArray(R"(a\\\\b)");
    // GLib cannot start such a path at all, but the entry says what the standard asks.
    QTest::newRow("percent") << QStringLiteral("100% %U") << QByteArray("100%% %%U");
}

void TestStartAtLogin::execLineQuotesThePath()
{
    QFETCH(QString, directoryName);
    QFETCH(QByteArray, written);
    StartAtLogin login(bundleID, makeHelper(directoryName));
    login.setStartAtLogin(true);
    QVERIFY(login.isStartedAtLogin());
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The folder above goes in unescaped, so the temporary home's own path must be free of
    // characters that need escaping. Just the last directory is taken from the row.
    const QByteArray exec = "\nExec=\"" +
                            QFile::encodeName(m_home->path(QStringLiteral("programs"))) + '/' +
                            written + "/kalo2helper\"\n";
    QVERIFY2(file.readAll().contains(exec), exec.constData());
}

void TestStartAtLogin::entryRunsTheHelperAsTheDesktopWould_data()
{
    QTest::addColumn<QString>("directoryName");
    QTest::newRow("plain") << QStringLiteral("libexec");
    QTest::newRow("spaces") << QStringLiteral("My Programs/kalo 2");
    // If anything on the way expanded $HOME or ran `id`, the script would be looked for under
    // another path and leave no mark here.
    QTest::newRow("shell characters") << QStringLiteral("$HOME `id` 'x' \"y\" ; & | *");
    // The directory is a\b\\c\s. In an entry \s stands for a blank, so a missing layer of escaping
    // would change the name.
    QTest::newRow("backslashes") << QStringLiteral("a\\b\\\\c\\s");
    QTest::newRow("non-ASCII") << QStringLiteral("Programme für Zürich");
}

void TestStartAtLogin::entryRunsTheHelperAsTheDesktopWould()
{
    QFETCH(QString, directoryName);
    const QString helper = makeHelper(directoryName);
    QVERIFY(!helper.isEmpty());
    StartAtLogin login(bundleID, helper);
    login.setStartAtLogin(true);
    QVERIFY(login.isStartedAtLogin());

    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // Skipping this late means that writing and reading the entry are still tested where gio is
    // missing.
    if (gio.isEmpty())
        QSKIP("gio (libglib2.0-bin) is not installed");
    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), entryPath()});
    QVERIFY(launch.waitForFinished());
    QCOMPARE(launch.exitCode(), 0);
    const QString mark = QFileInfo(helper).path() + QStringLiteral("/ran");
    QTRY_VERIFY(QFileInfo::exists(mark));
    QFile ran(mark);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // Equality shows that the path came through the entry's quoting and GLib's unquoting
    // unchanged. trimmed() drops the line break that printf added.
    QCOMPARE(QString::fromUtf8(ran.readAll()).trimmed(), helper);
}

void TestStartAtLogin::disableRemovesTheEntry()
{
    StartAtLogin login(bundleID, makeHelper(QStringLiteral("libexec")));
    login.setStartAtLogin(true);
    QVERIFY(QFileInfo::exists(entryPath()));

    // From here on any warning with text in it fails the test. This covers both calls that switch
    // off, but not the enabling above.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    login.setStartAtLogin(false);
    QVERIFY(!QFileInfo::exists(entryPath()));
    QVERIFY(!login.isStartedAtLogin());
    // Switching off what is off is no failure.
    login.setStartAtLogin(false);
}

void TestStartAtLogin::readsEntriesWrittenByOthers_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("started");
    // HELPER stands for the helper's path.
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Kalo\n";
    QTest::newRow("ours") << head + "Exec=\"HELPER\"\n" << true;
    QTest::newRow("unquoted") << head + "Exec=HELPER\n" << true;
    QTest::newRow("with arguments") << head + "Exec=\"HELPER\" --quiet %U\n" << true;
    QTest::newRow("comments and blanks") << "# made by hand\n\n" + head + "Exec = \"HELPER\"\n"
                                         << true;
    // Hidden=true counts as if the entry were deleted, even though its Exec names the helper.
    QTest::newRow("Hidden=true") << head + "Exec=\"HELPER\"\nHidden=true\n" << false;
    QTest::newRow("Hidden=false") << head + "Exec=\"HELPER\"\nHidden=false\n" << true;
    QTest::newRow("GNOME disabled") << head + "Exec=\"HELPER\"\nX-GNOME-Autostart-enabled=false\n"
                                    << false;
    QTest::newRow("GNOME enabled") << head + "Exec=\"HELPER\"\nX-GNOME-Autostart-enabled=true\n"
                                   << true;
    QTest::newRow("foreign program") << head + "Exec=/usr/bin/xterm\n" << false;
    // What counts is the program being started, which is /bin/sh here, and not a mention of the
    // helper further along the line.
    QTest::newRow("helper as an argument") << head + "Exec=/bin/sh \"HELPER\"\n" << false;
    // The whole path is compared, so the same file name in another folder is not a match.
    QTest::newRow("another helper of the same name") << head + "Exec=/opt/elsewhere/kalo2helper\n"
                                                     << false;
    QTest::newRow("no Exec") << head << false;
    // A key belongs to the group header above it, so this Exec is not the entry's own.
    QTest::newRow("Exec in another group") << head + "[Desktop Action Other]\nExec=\"HELPER\"\n"
                                           << false;
    QTest::newRow("no main group") << QByteArray("Exec=\"HELPER\"\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
}

void TestStartAtLogin::readsEntriesWrittenByOthers()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, started);
    const QString helper = makeHelper(QStringLiteral("libexec"));
    // The rows are built before init() has made the home, so they cannot know the helper's path
    // and carry a placeholder that is filled in here.
    writeEntry(contents.replace("HELPER", QFile::encodeName(helper)));
    QCOMPARE(StartAtLogin(bundleID, helper).isStartedAtLogin(), started);
}

void TestStartAtLogin::enableRepairsADisabledEntry()
{
    const QString helper = makeHelper(QStringLiteral("libexec"));
    // Exec is already right and just Hidden=true keeps the item off, so enabling must not be
    // content with finding a matching file.
    writeEntry("[Desktop Entry]\nType=Application\nExec=\"" + QFile::encodeName(helper) +
               "\"\nHidden=true\n");
    StartAtLogin login(bundleID, helper);
    QVERIFY(!login.isStartedAtLogin());
    login.setStartAtLogin(true);
    QVERIFY(login.isStartedAtLogin());
}

void TestStartAtLogin::failuresAreLogged_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<QString>("message");
    const QString yes = QStringLiteral("Failed to SMLoginItemSetEnabled(YES)");
    const QString no = QStringLiteral("Failed to SMLoginItemSetEnabled(NO)");
    QTest::newRow("autostart is a file") << QStringLiteral("autostart file") << true << yes;
    QTest::newRow("helper missing") << QStringLiteral("no helper") << true << yes;
    QTest::newRow("entry cannot be removed") << QStringLiteral("entry directory") << false << no;
}

void TestStartAtLogin::failuresAreLogged()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, enable);
    QFETCH(QString, message);
    QString helper = makeHelper(QStringLiteral("libexec"));
    // Obstacles that hold for root too, who may write into any read-only directory.
    if (obstacle == u"autostart file") {
        // A plain file takes the name of the autostart folder, so neither the folder nor an entry
        // in it can be created.
        QFile file(m_home->path(QStringLiteral("config/autostart")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (obstacle == u"no helper") {
        helper = m_home->path(QStringLiteral("programs/missing/kalo2helper"));
    } else {
        // A directory takes the entry's name. It cannot be removed as a file, and not as an empty
        // directory either, because it holds "inside".
        QVERIFY(QDir().mkpath(entryPath() + QStringLiteral("/inside")));
    }
    StartAtLogin login(bundleID, helper);
    // This is also the check that the failure is logged: Qt Test fails the test if the announced
    // message does not arrive. It has to stand before the call that logs.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    login.setStartAtLogin(enable);
    QVERIFY(!login.isStartedAtLogin());
    // isFile() rather than exists(), because in the "entry directory" case the path is still there
    // as a directory.
    QCOMPARE(QFileInfo(entryPath()).isFile(), false);
}

KALO_TEST_GUILESS_MAIN(TestStartAtLogin)
#include "tst_startatlogin.moc"
