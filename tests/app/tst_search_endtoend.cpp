// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's search as GNOME Shell and KRunner use it, on a private session bus that starts
// the real kalo-search (and the real kalo) from the build tree's service files: the provider
// and the runner answer a line with Kalo's result in the user's locale, choosing the answer
// copies it, and the line goes into Kalo's document, Kalo started where it did not run.
#include "GuiTestMain.h"
#include "KRunnerTypes.h"
#include "KaloProcess.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace KaloProcessSupport;

namespace
{

const QString provider = QStringLiteral("com.quellmark.kalo2.SearchProvider");
const QString gnomePath = QStringLiteral("/com/quellmark/kalo2/SearchProvider");
const QString gnomeInterface = QStringLiteral("org.gnome.Shell.SearchProvider2");
const QString krunnerPath = QStringLiteral("/com/quellmark/kalo2/krunner");
const QString krunnerInterface = QStringLiteral("org.kde.krunner1");

QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(provider, path, interface, method);
    message.setArguments(arguments);
    // As the shell does: the bus starts the provider for the first call.
    return QDBusConnection::sessionBus().call(message, QDBus::Block, patience);
}

QStringList initialResults(const QStringList& terms)
{
    const QDBusReply<QStringList> reply =
        call(gnomePath, gnomeInterface, QStringLiteral("GetInitialResultSet"), {terms});
    return reply.isValid() ? reply.value()
                           : QStringList{QStringLiteral("<%1>").arg(reply.error().message())};
}

QList<QVariantMap> resultMetas(const QStringList& ids)
{
    const QDBusReply<QList<QVariantMap>> reply =
        call(gnomePath, gnomeInterface, QStringLiteral("GetResultMetas"), {ids});
    return reply.isValid() ? reply.value() : QList<QVariantMap>();
}

RemoteMatches runnerMatches(const QString& query)
{
    const QDBusReply<RemoteMatches> reply =
        call(krunnerPath, krunnerInterface, QStringLiteral("Match"), {query});
    return reply.isValid() ? reply.value() : RemoteMatches();
}

// What the services the bus starts find in their environment: the test's home and display, a
// locale.
bool setActivationEnvironment(const KaloHome& home, const QString& locale)
{
    QMap<QString, QString> environment;
    const QProcessEnvironment own = home.environment();
    for (const QString& name : own.keys())
        environment.insert(name, own.value(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
    message << QVariant::fromValue(environment);
    return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
}

// Ends the provider, so that the next call starts one in the environment set since.
void endProvider()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus->isServiceRegistered(provider))
        return;
    const uint pid = bus->servicePid(provider);
    ::kill(pid_t(pid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(provider), patience);
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

} // namespace

class TestSearchEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { endProvider(); }

    void answers_data();
    void answers();
    void startedByTheBusAnswersAtOnce();
    void choosingAnAnswerCopiesIt();
    void lineGoesIntoKalosDocument();

private:
    std::unique_ptr<KaloHome> m_home;
};

void TestSearchEndToEnd::initTestCase()
{
    registerKRunnerTypes();
    qDBusRegisterMetaType<QList<QVariantMap>>();
    qDBusRegisterMetaType<QMap<QString, QString>>();
    m_home = std::make_unique<KaloHome>();
}

void TestSearchEndToEnd::answers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits"); // 0: the default
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("shown"); // empty: no answer
    QTest::addColumn<QString>("copied");
    QTest::newRow("2 + 3") << "en_US.UTF-8" << 0 << QStringList{"2", "+", "3"} << "5"
                           << "5";
    QTest::newRow("1/3") << "en_US.UTF-8" << 0 << QStringList{"1/3"} << "0.33"
                         << "0.33";
    QTest::newRow("1/3 with six digits") << "en_US.UTF-8" << 6 << QStringList{"1/3"} << "0.333333"
                                         << "0.333333";
    QTest::newRow("grouping") << "en_US.UTF-8" << 0 << QStringList{"1200", "*", "12"} << "14,400"
                              << "14,400";
    QTest::newRow("German") << "de_DE.UTF-8" << 0 << QStringList{"2,5", "*", "1000"} << "2.500"
                            << "2.500";
    QTest::newRow("French 1/3") << "fr_FR.UTF-8" << 0 << QStringList{"1/3"} << "0,33"
                                << "0,33";
    QTest::newRow("a program, no calculation") << "en_US.UTF-8" << 0 << QStringList{"firefox"} << ""
                                               << "";
    QTest::newRow("a label and its number")
        << "en_US.UTF-8" << 0 << QStringList{"Rent", "1200"} << ""
        << "";
}

// GetInitialResultSet and GetResultMetas as the overview asks them, Match as KRunner does.
void TestSearchEndToEnd::answers()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QStringList, terms);
    QFETCH(QString, shown);
    QFETCH(QString, copied);
    QFile settings(m_home->settingsPath());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(digits ? QStringLiteral("[General]\nfirstRun=false\nmaximumFractDigits=%1\n")
                                .arg(digits)
                                .toUtf8()
                          : QByteArray("[General]\nfirstRun=false\n"));
    settings.close();
    QVERIFY(setActivationEnvironment(*m_home, locale));

    const QString line = terms.join(u' ');
    const QStringList ids = initialResults(terms);
    const RemoteMatches matches = runnerMatches(line);
    if (shown.isEmpty()) {
        QCOMPARE(ids, QStringList());
        QCOMPARE(matches.size(), 0);
        return;
    }
    QCOMPARE(ids, QStringList{line});
    const QList<QVariantMap> metas = resultMetas(ids);
    QCOMPARE(metas.size(), 1);
    const QVariantMap& meta = metas.first();
    QCOMPARE(meta.value(QStringLiteral("id")).toString(), line);
    QCOMPARE(meta.value(QStringLiteral("name")).toString(), shown);
    QCOMPARE(meta.value(QStringLiteral("description")).toString(), line);
    QCOMPARE(meta.value(QStringLiteral("clipboardText")).toString(), copied);
    QCOMPARE(meta.value(QStringLiteral("gicon")).toString(), QStringLiteral("com.quellmark.kalo2"));
    // A longer line asks again.
    const QDBusReply<QStringList> narrower =
        call(gnomePath, gnomeInterface, QStringLiteral("GetSubsearchResultSet"),
             {ids, terms + QStringList{QStringLiteral("+"), QStringLiteral("1")}});
    QCOMPARE(narrower.value(), QStringList{line + QStringLiteral(" + 1")});

    QCOMPARE(matches.size(), 1);
    QCOMPARE(matches.first().id, line);
    QCOMPARE(matches.first().text, shown);
    QCOMPARE(matches.first().iconName, QStringLiteral("com.quellmark.kalo2"));
    QCOMPARE(matches.first().type, int(RemoteMatch::InformationalMatch));
    QCOMPARE(matches.first().properties.value(QStringLiteral("subtext")).toString(), line);
    const QDBusReply<RemoteActions> actions =
        call(krunnerPath, krunnerInterface, QStringLiteral("Actions"), {});
    QVERIFY(actions.isValid());
    QCOMPARE(actions.value().size(), 2);
}

// Not running until the desktop first asks; then each answer takes a few milliseconds (the
// figures are printed; bench_search measures them).
void TestSearchEndToEnd::startedByTheBusAnswersAtOnce()
{
    QVERIFY(setActivationEnvironment(*m_home, QStringLiteral("en_US.UTF-8")));
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QVERIFY(!bus->isServiceRegistered(provider));
    QElapsedTimer first;
    first.start();
    QCOMPARE(initialResults({"6", "*", "7"}), QStringList{QStringLiteral("6 * 7")});
    const qint64 startedIn = first.elapsed();
    QVERIFY(bus->isServiceRegistered(provider));
    QList<qint64> times;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer one;
        one.start();
        const QString line = QStringLiteral("%1 * 7").arg(i + 1);
        QCOMPARE(resultMetas(initialResults(line.split(u' '))).size(), 1);
        times << one.elapsed();
    }
    std::sort(times.begin(), times.end());
    qInfo("Started by the bus and answered in %lld ms; then an answer with its metas in %lld ms "
          "(median of 20), %lld ms at most",
          static_cast<long long>(startedIn), static_cast<long long>(times[10]),
          static_cast<long long>(times.last()));
}

void TestSearchEndToEnd::choosingAnAnswerCopiesIt()
{
    QVERIFY(setActivationEnvironment(*m_home, QStringLiteral("en_US.UTF-8")));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTRY_COMPARE(clipboardText(), QStringLiteral("before"));
    // The overview's Return on the result.
    call(gnomePath, gnomeInterface, QStringLiteral("ActivateResult"),
         {QStringLiteral("1/3"), QStringList{QStringLiteral("1/3")}, 0u});
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QStringLiteral("0.33"), patience);
    // KRunner's Return on the match, and its copy action.
    call(krunnerPath, krunnerInterface, QStringLiteral("Run"),
         {QStringLiteral("1200 * 12"), QString()});
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QStringLiteral("14,400"), patience);
    call(krunnerPath, krunnerInterface, QStringLiteral("Run"),
         {QStringLiteral("2 + 3"), QStringLiteral("copy")});
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QStringLiteral("5"), patience);
    // No Kalo was needed for that.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("com.quellmark.kalo2")));
}

// Kalo's icon in the overview, or KRunner's "Add to Kalo": the line goes at the end of the
// document, Kalo started by the bus where it did not run, and comes forward.
void TestSearchEndToEnd::lineGoesIntoKalosDocument()
{
    QVERIFY(setActivationEnvironment(*m_home, QStringLiteral("en_US.UTF-8")));
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString kalo = QStringLiteral("com.quellmark.kalo2");
    QVERIFY(!bus->isServiceRegistered(kalo));
    call(gnomePath, gnomeInterface, QStringLiteral("LaunchSearch"),
         {QStringList{"2", "+", "3"}, 0u});
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(kalo), patience);
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QStringLiteral("^Kalo$")}))
             .isEmpty(),
        patience);
    window = window.section(u'\n', 0, 0);
    call(krunnerPath, krunnerInterface, QStringLiteral("Run"),
         {QStringLiteral("7 * 6"), QStringLiteral("add")});
    // Both lines, with their results, as the window offers the whole text.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(window), QStringLiteral("2 + 3\t= 5\n7 * 6\t= 42\n"),
                              patience);
    saveScreen(QStringLiteral("kalo-search-added.png"));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
    QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(kalo), patience);
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("2 + 3\n7 * 6")));
}

KALO_TEST_MAIN(TestSearchEndToEnd)
#include "tst_search_endtoend.moc"
