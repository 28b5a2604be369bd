// SPDX-License-Identifier: GPL-3.0-or-later
// The tree that `cmake --install` lays out, checked as a desktop and a package manager read
// it, and the installed kalo started from there, in English and in German.
#include "GuiTestMain.h"
#include "KaloProcess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDirIterator>
#include <QImage>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

using namespace KaloProcessSupport;

namespace
{

const QString prefix = QStringLiteral(KALO_INSTALL_PREFIX);
const QString libDir = QStringLiteral(KALO_INSTALL_LIBDIR);
const QString appId = QStringLiteral("com.quellmark.kalo2");
const QList<int> pngSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

QString installed(const QString& relative)
{
    return prefix + u'/' + relative;
}

QString gunzip(const QString& path)
{
    return run(QStringLiteral("gzip"), {QStringLiteral("-dc"), path}).output;
}

} // namespace

class TstInstalledTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsExactlyTheDeliverables();
    void librariesCarryTheirSoname_data();
    void librariesCarryTheirSoname();
    void iconsHaveTheirSizes();
    void validatorsAcceptTheDesktopFiles();
    void manPageNamesEveryOption();
    void movedTreeFindsItsLibraries();
    void programsNeverLoadFromTheCurrentDirectory_data();
    void programsNeverLoadFromTheCurrentDirectory();
    void installedHelperStartsInstalledKalo();
    void installedKaloStartsAndSaves();
    void installedKaloShowsItsHelp();
    void installedKaloSpeaksGerman();
    void searchFilesNameWhatIsInstalled();
};

void TstInstalledTree::initTestCase()
{
    QVERIFY(QDir(prefix).removeRecursively());
    const Run install = run(QStringLiteral(KALO_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(KALO_BUILD_DIR),
                             QStringLiteral("--prefix"), prefix});
    QVERIFY2(install.status == 0, qPrintable(install.output));
    // The installed programs must find their libraries by themselves, wherever the prefix is.
    qunsetenv("LD_LIBRARY_PATH");
}

// Nothing missing, and nothing a user should not get: no headers, no static libraries, no
// unversioned development links, no test programs.
void TstInstalledTree::installsExactlyTheDeliverables()
{
    QSet<QString> expected = {
        QStringLiteral("bin/kalo"),
        QStringLiteral("bin/kalocalc"),
        QStringLiteral(KALO_INSTALL_LIBEXECDIR "/kalo/kalo2helper"),
        QStringLiteral(KALO_INSTALL_LIBEXECDIR "/kalo/kalo-search"),
        QStringLiteral("share/dbus-1/services/") + appId + QStringLiteral(".service"),
        QStringLiteral("share/dbus-1/services/") + appId +
            QStringLiteral(".SearchProvider.service"),
        QStringLiteral("share/gnome-shell/search-providers/") + appId +
            QStringLiteral(".search-provider.ini"),
        QStringLiteral("share/krunner/dbusplugins/") + appId + QStringLiteral(".desktop"),
        libDir + QStringLiteral("/libtrayanchor.so.1"),
        libDir + QStringLiteral("/libtrayanchor.so.1.0.0"),
        libDir + QStringLiteral("/libbulletinfeed.so.1"),
        libDir + QStringLiteral("/libbulletinfeed.so.1.0.0"),
        QStringLiteral("share/applications/") + appId + QStringLiteral(".desktop"),
        QStringLiteral("share/metainfo/") + appId + QStringLiteral(".metainfo.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/") + appId + QStringLiteral(".svg"),
        QStringLiteral("share/man/man1/kalo.1.gz"),
        QStringLiteral("share/man/man1/kalocalc.1.gz"),
        QStringLiteral("share/doc/kalo/copyright"),
        QStringLiteral("share/doc/kalo/changelog.Debian.gz"),
        QStringLiteral("share/kalo/help/Help.html"),
        QStringLiteral("share/kalo/help/Help_de.html"),
        QStringLiteral("share/kalo/help/Help_fr.html"),
    };
    for (int size : pngSizes)
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);

    QSet<QString> found;
    QDirIterator it(prefix, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(prefix).relativeFilePath(it.next());

    QStringList missing = (expected - found).values(), unexpected = (found - expected).values();
    missing.sort();
    unexpected.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(u"missing: "_qs + missing.join(QStringLiteral(", "))));
    QVERIFY2(unexpected.isEmpty(),
             qPrintable(u"unexpected: "_qs + unexpected.join(QStringLiteral(", "))));
    for (const QString& program : {u"bin/kalo"_qs, u"bin/kalocalc"_qs,
                                   QStringLiteral(KALO_INSTALL_LIBEXECDIR "/kalo/kalo2helper"),
                                   QStringLiteral(KALO_INSTALL_LIBEXECDIR "/kalo/kalo-search")})
        QVERIFY2(QFileInfo(installed(program)).isExecutable(), qPrintable(program));
}

void TstInstalledTree::librariesCarryTheirSoname_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tray") << "libtrayanchor";
    QTest::newRow("notice feed") << "libbulletinfeed";
}

// Programs record the SONAME, so the .so.1 link is what they load; kalo must name it.
void TstInstalledTree::librariesCarryTheirSoname()
{
    QFETCH(QString, name);
    const QString link = installed(libDir + u'/' + name + QStringLiteral(".so.1"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(),
             installed(libDir + u'/' + name + QStringLiteral(".so.1.0.0")));
    const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), link});
    QCOMPARE(dynamic.status, 0);
    QVERIFY2(dynamic.output.contains(QStringLiteral("Library soname: [") + name +
                                     QStringLiteral(".so.1]")),
             qPrintable(dynamic.output));
    if (name == QStringLiteral("libtrayanchor")) {
        const Run kalo =
            run(QStringLiteral("readelf"), {QStringLiteral("-d"), installed(u"bin/kalo"_qs)});
        QVERIFY(kalo.output.contains(QStringLiteral("Shared library: [") + name +
                                     QStringLiteral(".so.1]")));
    }
}

// A PNG in the wrong folder is scaled by the desktop, blurred, or skipped.
void TstInstalledTree::iconsHaveTheirSizes()
{
    for (int size : pngSizes) {
        const QImage icon(installed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)));
        QCOMPARE(icon.size(), QSize(size, size));
        // Not an empty canvas: the middle of the sheet is drawn.
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 0);
    }
}

void TstInstalledTree::validatorsAcceptTheDesktopFiles()
{
    const QString entry = installed(u"share/applications/"_qs + appId + QStringLiteral(".desktop"));
    const Run desktop = run(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(desktop.status == 0 && desktop.output.trimmed().isEmpty(), qPrintable(desktop.output));
    const Run appstream =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
             installed(u"share/metainfo/"_qs + appId + QStringLiteral(".metainfo.xml"))});
    QVERIFY2(appstream.status == 0, qPrintable(appstream.output));

    // The entry starts the installed program and shows the installed icon.
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("\nExec=kalo\n")));
    QVERIFY(text.contains(QStringLiteral("\nIcon=") + appId + u'\n'));
}

// `kalocalc --help` and its man page are written by hand; an option added to one and not the
// other is caught here. The installed kalocalc also shows that its libraries resolve.
void TstInstalledTree::manPageNamesEveryOption()
{
    const Run help = run(installed(u"bin/kalocalc"_qs), {QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    const QString page = gunzip(installed(u"share/man/man1/kalocalc.1.gz"_qs));
    QVERIFY(page.contains(QStringLiteral(".SH OPTIONS")));
    static const QRegularExpression option(QStringLiteral("^\\s+(--[a-z]+)"),
                                           QRegularExpression::MultilineOption);
    int options = 0;
    for (const auto& match : option.globalMatch(help.output)) {
        ++options;
        QString troff = match.captured(1);
        troff.replace(u"-"_qs, u"\\-"_qs);
        QVERIFY2(page.contains(troff), qPrintable(match.captured(1)));
    }
    QVERIFY(options >= 4);
    QVERIFY(!gunzip(installed(u"share/man/man1/kalo.1.gz"_qs)).isEmpty());
}

// A prefix copied elsewhere (an unpacked archive, a moved home) still resolves Kalo's own
// libraries inside itself and none from the build tree.
void TstInstalledTree::movedTreeFindsItsLibraries()
{
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath(QStringLiteral("moved"));
    QCOMPARE(run(QStringLiteral("cp"), {QStringLiteral("-a"), prefix, moved}).status, 0);
    const Run ldd = run(QStringLiteral("ldd"), {moved + QStringLiteral("/bin/kalo")});
    QCOMPARE(ldd.status, 0);
    QVERIFY2(!ldd.output.contains(QStringLiteral("not found")), qPrintable(ldd.output));
    const QString movedLibDir = QDir(moved).filePath(libDir);
    for (const QString& name : {u"libtrayanchor.so.1"_qs, u"libbulletinfeed.so.1"_qs}) {
        static const QRegularExpression line(QStringLiteral("^\\s*(\\S+) => (\\S+) "),
                                             QRegularExpression::MultilineOption);
        QString resolved;
        for (const auto& match : line.globalMatch(ldd.output)) {
            if (match.captured(1) == name)
                resolved = QFileInfo(match.captured(2)).canonicalFilePath();
        }
        QVERIFY2(resolved.startsWith(movedLibDir + u'/'), qPrintable(ldd.output));
    }
}

void TstInstalledTree::programsNeverLoadFromTheCurrentDirectory_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("kalo, built") << QStringLiteral(KALO_BUILT_PATH);
    QTest::newRow("kalocalc, built") << QStringLiteral(KALOCALC_BUILT_PATH);
    QTest::newRow("login launcher, built") << QStringLiteral(KALO2HELPER_BUILT_PATH);
    QTest::newRow("kalo, installed") << installed(u"bin/kalo"_qs);
    QTest::newRow("kalocalc, installed") << installed(u"bin/kalocalc"_qs);
}

// A folder holding a library of the same name as one a program needs, such as a download
// folder, lends it nothing when the program is started from there, from the build tree as
// run.sh does or from the installed tree.
void TstInstalledTree::programsNeverLoadFromTheCurrentDirectory()
{
    QFETCH(QString, program);
    QTemporaryDir folder;
    for (const QString& name : {u"libQt6Core.so.6"_qs, u"libc.so.6"_qs, u"libtrayanchor.so.1"_qs}) {
        QFile decoy(folder.filePath(name));
        QVERIFY(decoy.open(QIODevice::WriteOnly));
        decoy.write("not a library");
    }
    // The loader resolves the program's libraries, says where it found them, and stops.
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_TRACE_LOADED_OBJECTS"_qs, u"1"_qs);
    loader.setProcessEnvironment(environment);
    loader.setWorkingDirectory(folder.path());
    loader.setProcessChannelMode(QProcess::MergedChannels);
    loader.start(program, {});
    QVERIFY(loader.waitForFinished(30000));
    const QString found = QString::fromLocal8Bit(loader.readAll());
    QCOMPARE(loader.exitCode(), 0);
    QVERIFY2(found.contains(u"libQt6Core.so.6 => /"_qs), qPrintable(found));
    QVERIFY2(!found.contains(folder.path()) && !found.contains(u"=> ./"_qs), qPrintable(found));
}

// The login launcher, started from the installed tree as the autostart entry does, starts the
// kalo installed beside it.
void TstInstalledTree::installedHelperStartsInstalledKalo()
{
    KaloHome home;
    QProcess helper;
    helper.setProcessEnvironment(home.environment());
    helper.start(installed(QStringLiteral(KALO_INSTALL_LIBEXECDIR "/kalo/kalo2helper")), {});
    QVERIFY(helper.waitForFinished(patience));
    QCOMPARE(helper.exitCode(), 0);
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Kalo$"_qs}))
             .isEmpty(),
        patience);
    const QString pid = xdotool({u"getwindowpid"_qs, window.section(u'\n', 0, 0)});
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
             installed(u"bin/kalo"_qs));
    QCOMPARE(::kill(pid_t(pid.toLongLong()), SIGTERM), 0);
    // Gone, or a zombie when nothing in the container reaps the orphan.
    const auto ended = [&pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), patience);
}

void TstInstalledTree::installedKaloStartsAndSaves()
{
    KaloHome home;
    KaloProcess kalo(home);
    QVERIFY(kalo.start());
    kalo.type(QStringLiteral("2 + 3"));
    // The autosave writes within seconds of the change.
    QTRY_COMPARE_WITH_TIMEOUT(home.storedText(), std::optional<QString>(u"2 + 3"_qs), patience);
    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
    QCOMPARE(home.storedText(), std::optional<QString>(u"2 + 3"_qs));
}

// F1 finds the pages installed beside the program, wherever the tree was installed.
void TstInstalledTree::installedKaloShowsItsHelp()
{
    KaloHome home;
    KaloProcess kalo(home);
    QVERIFY(kalo.start());
    kalo.key({u"F1"_qs});
    const QString pid = QString::number(kalo.process().processId());
    QTRY_VERIFY_WITH_TIMEOUT(!xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--pid"_qs, pid,
                                       u"--name"_qs, u"^Kalo Help$"_qs})
                                  .isEmpty(),
                             patience);
    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
    const QString log = kalo.standardError();
    QVERIFY2(!log.contains(u"Can't read the help page"_qs), qPrintable(log));
}

// A first start in German: the welcome sheet in German and the German sample, which the
// document keeps when Kalo ends and shows with its German results at the next start.
void TstInstalledTree::installedKaloSpeaksGerman()
{
    const QByteArray locale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    qunsetenv("LANGUAGE");
    auto restore = qScopeGuard([&] { qputenv("LC_ALL", locale); });

    KaloHome home;
    home.makeFirstStart();
    KaloProcess kalo(home);
    QVERIFY(kalo.start());
    const QString pid = QString::number(kalo.process().processId());
    QString sheet;
    QTRY_VERIFY_WITH_TIMEOUT(!(sheet = xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--pid"_qs, pid,
                                                u"--name"_qs, u"^Willkommen bei Kalo$"_qs}))
                                  .isEmpty(),
                             patience);
    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
    QFile sample(QStringLiteral(KALO_SAMPLE_DE_PATH));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QCOMPARE(home.storedText(), std::optional<QString>(QString::fromUtf8(sample.readAll())));

    // The next start shows the document with German results, and the German word adds up the
    // month.
    KaloProcess again(home);
    QVERIFY(again.start());
    const QString shown = textOf(again.windowId());
    QVERIFY2(shown.contains(QStringLiteral("\nMonat: Summe\t= 1.238,1\n")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\nKaffee 2 * 8,90\t= 17,8\n")), qPrintable(shown));
    QVERIFY(again.signal(SIGTERM));
    QVERIFY(again.finishesNormally());
}

// The shell and KRunner find the search by the files installed, and the bus starts the
// installed programs from them; the installed kalo-search answers.
void TstInstalledTree::searchFilesNameWhatIsInstalled()
{
    const auto read = [](const QString& relative) {
        QFile file(installed(relative));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString search = installed(QStringLiteral(KALO_INSTALL_LIBEXECDIR "/kalo/kalo-search"));
    QCOMPARE(read(u"share/dbus-1/services/"_qs + appId + u".SearchProvider.service"_qs),
             QStringLiteral("[D-BUS Service]\nName=com.quellmark.kalo2.SearchProvider\nExec=%1\n")
                 .arg(search));
    QCOMPARE(read(u"share/dbus-1/services/"_qs + appId + u".service"_qs),
             QStringLiteral("[D-BUS Service]\nName=com.quellmark.kalo2\nExec=%1\n")
                 .arg(installed(u"bin/kalo"_qs)));
    const QString provider =
        read(u"share/gnome-shell/search-providers/"_qs + appId + u".search-provider.ini"_qs);
    for (const char* line :
         {"DesktopId=com.quellmark.kalo2.desktop", "BusName=com.quellmark.kalo2.SearchProvider",
          "ObjectPath=/com/quellmark/kalo2/SearchProvider", "Version=2"})
        QVERIFY2(provider.contains(QLatin1String(line)), line);
    const QString runner = read(u"share/krunner/dbusplugins/"_qs + appId + u".desktop"_qs);
    for (const char* line :
         {"X-Plasma-API=DBus", "X-Plasma-DBusRunner-Service=com.quellmark.kalo2.SearchProvider",
          "X-Plasma-DBusRunner-Path=/com/quellmark/kalo2/krunner"})
        QVERIFY2(runner.contains(QLatin1String(line)), line);
    const Run valid = run(QStringLiteral("desktop-file-validate"),
                          {installed(u"share/krunner/dbusplugins/"_qs + appId + u".desktop"_qs)});
    QVERIFY2(valid.status == 0, qPrintable(valid.output));

    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(search, {});
    QVERIFY(service.waitForStarted(patience));
    const auto stop = qScopeGuard([&service] {
        service.terminate();
        service.waitForFinished(patience);
    });
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QTRY_VERIFY_WITH_TIMEOUT(
        bus->isServiceRegistered(QStringLiteral("com.quellmark.kalo2.SearchProvider")), patience);
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("com.quellmark.kalo2.SearchProvider"),
        QStringLiteral("/com/quellmark/kalo2/SearchProvider"),
        QStringLiteral("org.gnome.Shell.SearchProvider2"), QStringLiteral("GetInitialResultSet"));
    ask << QStringList{QStringLiteral("2"), QStringLiteral("+"), QStringLiteral("3")};
    const QDBusMessage answer = QDBusConnection::sessionBus().call(ask);
    QCOMPARE(answer.arguments().value(0).toStringList(), QStringList{QStringLiteral("2 + 3")});
}

KALO_TEST_MAIN(TstInstalledTree)
#include "tst_installedtree.moc"
