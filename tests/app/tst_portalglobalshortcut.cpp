// SPDX-License-Identifier: GPL-3.0-or-later
// The global key on Wayland: the desktop portal's GlobalShortcuts, spoken to a portal stand-in
// of our own on the private session bus. Sessions, binding with the recorded combination as the
// preferred trigger, rebinding, the Activated signal and its token, and a portal that is absent
// or says no.
#include "GlobalHotKey.h"
#include "GlobalShortcutsPortalStandIn.h"
#include "PortalGlobalShortcut.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{

const QString shortcutId = QStringLiteral("globalkey");

// Reads portable text, whose modifier names do not change with the locale, and keeps the first
// chord only. The text is taken as Latin-1, so it suits plain ASCII combinations.
QKeyCombination keyFrom(const char* text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText)[0];
}

// What the hot key says in its log, kept for the test to count.
QStringList hotKeyLog;
QtMessageHandler previousHandler = nullptr;

// Keeps only messages whose category matches exactly and passes every message on, so the usual
// test output is not lost. Other categories stay out of the list, which lets the tests compare its
// size with an exact number.
void keepHotKeyLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("kalo.hotkey"))
        hotKeyLog.append(message);
    previousHandler(type, context, message);
}

} // namespace

// QtTest pairs a slot ending in _data with the test of the same name and runs init() and cleanup()
// around each of its rows. A row therefore starts without sessions or log lines from the row
// before.
class TestPortalGlobalShortcut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void preferredTriggerAsTheSpecificationWritesIt_data();
    void preferredTriggerAsTheSpecificationWritesIt();
    void bindsTheRecordedCombinationInASessionOfItsOwn();
    void pressBringsKaloForwardWithTheDesktopsToken_data();
    void pressBringsKaloForwardWithTheDesktopsToken();
    void pressesMeantForOthersAreIgnored_data();
    void pressesMeantForOthersAreIgnored();
    void anotherCombinationTakesANewSession();
    void reapplyingTheSameCombinationKeepsItsSession();
    void releaseClosesTheSession();
    void aSessionReplacedWhileMadeIsClosed();
    void withoutAPortalOneLineAndNothingBound_data();
    void withoutAPortalOneLineAndNothingBound();
    void desktopSayingNoIsLogged_data();
    void desktopSayingNoIsLogged();
    void desktopClosingTheSessionEndsTheKey();

private:
    // The portal's own connection, apart from the one Kalo uses, as another process's would be.
    static QDBusConnection portalBus();
    std::unique_ptr<GlobalHotKey> makeHotKey();
    // Waits for one open session with its shortcut bound, and gives it.
    bool waitForBoundSession(GlobalShortcutsPortalStandIn::Session* session);
    // Lets every message under way arrive.
    static void settle() { QTest::qWait(200); }

    // The desktop's side of the conversation. init() makes a started one for each row;
    // withoutAPortalOneLineAndNothingBound() replaces it with another kind.
    std::unique_ptr<GlobalShortcutsPortalStandIn> m_portal;
};

void TestPortalGlobalShortcut::initTestCase()
{
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(portalBus().isConnected());
    previousHandler = qInstallMessageHandler(keepHotKeyLog);
    // Turns the info level on explicitly, so that the line counts do not depend on the category's
    // default threshold.
    QLoggingCategory::setFilterRules(QStringLiteral("kalo.hotkey.info=true"));
}

void TestPortalGlobalShortcut::init()
{
    hotKeyLog.clear();
    m_portal = std::make_unique<GlobalShortcutsPortalStandIn>(portalBus());
    QVERIFY(m_portal->start());
}

void TestPortalGlobalShortcut::cleanup()
{
    m_portal.reset();
    settle();
}

// The connection name makes Qt open a second connection with a unique bus name of its own. Later
// calls with the same name give that same connection back, so calling this repeatedly opens no
// more.
QDBusConnection TestPortalGlobalShortcut::portalBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
}

// The same id goes to the hot key and to its portal backend; the tests look for it in the binding
// and send it with presses. The caller owns the result, so the hot key ends with the test
// function.
std::unique_ptr<GlobalHotKey> TestPortalGlobalShortcut::makeHotKey()
{
    return std::make_unique<GlobalHotKey>(
        shortcutId,
        std::make_unique<PortalGlobalShortcut>(QDBusConnection::sessionBus(), shortcutId));
}

bool TestPortalGlobalShortcut::waitForBoundSession(GlobalShortcutsPortalStandIn::Session* session)
{
    const bool bound = QTest::qWaitFor(
        [this] {
            // The size is tested before first() is called, as the list is empty until the portal
            // has made a session.
            const QList<GlobalShortcutsPortalStandIn::Session> open = m_portal->openSessions();
            return open.size() == 1 && open.first().bound;
        },
        10000);
    if (bound)
        *session = m_portal->openSessions().first();
    return bound;
}

void TestPortalGlobalShortcut::preferredTriggerAsTheSpecificationWritesIt_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("letter") << "Ctrl+Alt+K"
                            << "CTRL+ALT+K";
    QTest::newRow("function key") << "Ctrl+Shift+F5"
                                  << "CTRL+SHIFT+F5";
    QTest::newRow("space") << "Alt+Space"
                           << "ALT+space";
    QTest::newRow("punctuation") << "Ctrl+Alt+,"
                                 << "CTRL+ALT+comma";
    QTest::newRow("digit") << "Ctrl+Shift+1"
                           << "CTRL+SHIFT+1";
    QTest::newRow("return") << "Ctrl+Return"
                            << "CTRL+Return";
    // The order of the modifiers is the trigger's own, not that of the recorded text: Meta is
    // written first here but comes out as LOGO behind ALT.
    QTest::newRow("logo key") << "Meta+Alt+Home"
                              << "ALT+LOGO+Home";
    // Keys other than plain letters, digits and function keys go by their keysym names, so Ä
    // becomes Adiaeresis just as the comma above becomes comma.
    QTest::newRow("letter beyond ASCII") << "Ctrl+Alt+Ä"
                                         << "CTRL+ALT+Adiaeresis";
}

void TestPortalGlobalShortcut::preferredTriggerAsTheSpecificationWritesIt()
{
    QFETCH(QString, recorded);
    QFETCH(QString, trigger);
    // keyFrom() would not do here: it reads Latin-1, and the Ä of the last row arrives as a
    // QString already decoded from UTF-8.
    const QKeySequence key = QKeySequence::fromString(recorded, QKeySequence::PortableText);
    QCOMPARE(PortalGlobalShortcut::preferredTrigger(key[0]), trigger);
}

void TestPortalGlobalShortcut::bindsTheRecordedCombinationInASessionOfItsOwn()
{
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    QVERIFY(hotKey->registerKey(keyFrom("Ctrl+Alt+K")));
    // Compared before any wait for the portal, so key() must give the combination as soon as it is
    // registered, whether or not the desktop has bound it yet.
    QCOMPARE(hotKey->key(), keyFrom("Ctrl+Alt+K"));

    GlobalShortcutsPortalStandIn::Session session;

    QVERIFY(waitForBoundSession(&session));
    QCOMPARE(session.owner, QDBusConnection::sessionBus().baseService());
    QCOMPARE(session.bound->size(), 1);
    QCOMPARE(session.bound->first().first, shortcutId);
    QCOMPARE(m_portal->preferredTrigger(session), QStringLiteral("CTRL+ALT+K"));
    // The description is what a desktop can show the user beside the key. Its wording is left
    // open, but it must not be empty.
    QVERIFY(
        !session.bound->first().second.value(QStringLiteral("description")).toString().isEmpty());
    // What the desktop bound is said once.
    QTRY_COMPARE(hotKeyLog.filter(QStringLiteral("The desktop binds Ctrl+Alt+K")).size(), 1);
}

void TestPortalGlobalShortcut::pressBringsKaloForwardWithTheDesktopsToken_data()
{
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<ActivationToken>("token");
    QTest::newRow("with a token") << QVariantMap{{QStringLiteral("activation_token"),
                                                  QStringLiteral("desktop-token-1")}}
                                  << ActivationToken(QStringLiteral("desktop-token-1"), QString());
    // Portals before the activation token.
    QTest::newRow("without") << QVariantMap() << ActivationToken();
}

void TestPortalGlobalShortcut::pressBringsKaloForwardWithTheDesktopsToken()
{
    QFETCH(QVariantMap, options);
    QFETCH(ActivationToken, token);
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::activated);
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    GlobalShortcutsPortalStandIn::Session session;
    QVERIFY(waitForBoundSession(&session));

    m_portal->press(session, shortcutId, options);
    QTRY_COMPARE(activated.size(), 1);
    // The token is the signal's argument. When the portal sends no activation_token, the signal
    // must still come, carrying a token equal to a default-made one.
    QCOMPARE(activated.first().first().value<ActivationToken>(), token);
    // And again: a binding outlives its first use.
    m_portal->press(session, shortcutId, options);
    QTRY_COMPARE(activated.size(), 2);
}

void TestPortalGlobalShortcut::pressesMeantForOthersAreIgnored_data()
{
    QTest::addColumn<QString>("whose");
    QTest::newRow("another session") << "session";
    QTest::newRow("another shortcut") << "shortcut";
    QTest::newRow("a sender that is not the portal") << "sender";
}

// Sends one press that differs from a proper one in a single respect, then a proper one. A total
// of one activation shows both that the first was dropped and that it did not disturb the binding.
void TestPortalGlobalShortcut::pressesMeantForOthersAreIgnored()
{
    QFETCH(QString, whose);
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::activated);
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    GlobalShortcutsPortalStandIn::Session session;
    QVERIFY(waitForBoundSession(&session));

    if (whose == QLatin1String("session")) {
        session.handle += QStringLiteral("x");
        m_portal->press(session, shortcutId);
    } else if (whose == QLatin1String("shortcut")) {
        m_portal->press(session, QStringLiteral("other"));
    } else {
        // Another program on the bus says what the portal would say.
        QDBusConnection rogue =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("rogue"));
        // Path, interface, signal name, session handle and id are all right; only the sending
        // connection differs. The row therefore passes only if the receiver looks at the sender.
        QDBusMessage forged = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
        // The arguments need the D-Bus types of the real signal: object path, string, unsigned
        // 64-bit number and map. With other types it could be ignored for its signature, and the
        // row would prove nothing about the sender.
        forged << QVariant::fromValue(QDBusObjectPath(session.handle)) << shortcutId
               << qulonglong(1) << QVariantMap();
        QVERIFY(rogue.send(forged));
    }
    // The real one afterwards: once it is in, the one before has been looked at.
    GlobalShortcutsPortalStandIn::Session again;
    // Fetched anew because the handle in the first copy may have been altered above.
    QVERIFY(waitForBoundSession(&again));
    m_portal->press(again, shortcutId);
    QTRY_COMPARE(activated.size(), 1);
    // The count has already reached one; the wait gives a wrongly accepted press time to raise it
    // to two.
    settle();
    QCOMPARE(activated.size(), 1);
}

void TestPortalGlobalShortcut::anotherCombinationTakesANewSession()
{
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::activated);
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    GlobalShortcutsPortalStandIn::Session first;
    QVERIFY(waitForBoundSession(&first));

    // As the preferences do: release, then register what was recorded.
    hotKey->unregisterKey();
    hotKey->registerKey(keyFrom("Ctrl+Alt+L"));
    // The copy's object still refers to the live session, so its closing can be watched after
    // openSessions() has stopped listing it.
    QTRY_VERIFY(first.object->isClosed());
    GlobalShortcutsPortalStandIn::Session second;
    QVERIFY(waitForBoundSession(&second));
    QVERIFY(second.handle != first.handle);
    QCOMPARE(m_portal->preferredTrigger(second), QStringLiteral("CTRL+ALT+L"));
    // sessions() also counts closed ones: one session for each of the two combinations, and none
    // made needlessly in between.
    QCOMPARE(m_portal->sessions().size(), 2);

    // The press on the closed session is sent first. If it still counted, the total after the
    // second press would be two.
    m_portal->press(first, shortcutId);
    m_portal->press(second, shortcutId);
    QTRY_COMPARE(activated.size(), 1);
    settle();
    QCOMPARE(activated.size(), 1);
}

void TestPortalGlobalShortcut::reapplyingTheSameCombinationKeepsItsSession()
{
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::activated);
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    GlobalShortcutsPortalStandIn::Session session;
    QVERIFY(waitForBoundSession(&session));

    // Any change of a preference applies all of them again; the desktop must not ask again.
    for (int i = 0; i < 3; ++i) {
        // Nothing waits between release and registration, so a release must not end the session
        // before it is known whether the same combination follows at once.
        hotKey->unregisterKey();
        QVERIFY(hotKey->registerKey(keyFrom("Ctrl+Alt+K")));
    }
    settle();
    // A count of one over all sessions, closed ones included, rules out a session that was quietly
    // closed and made again.
    QCOMPARE(m_portal->sessions().size(), 1);
    QCOMPARE(m_portal->openSessions().size(), 1);
    m_portal->press(session, shortcutId);
    QTRY_COMPARE(activated.size(), 1);
}

void TestPortalGlobalShortcut::releaseClosesTheSession()
{
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::activated);
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    GlobalShortcutsPortalStandIn::Session session;
    QVERIFY(waitForBoundSession(&session));

    // A cleared shortcut.
    hotKey->unregisterKey();
    QVERIFY(!hotKey->key());
    // key() is empty at once, but the closing travels over the bus and has to be waited for.
    QTRY_VERIFY(m_portal->openSessions().isEmpty());
    m_portal->press(session, shortcutId);
    settle();
    QCOMPARE(activated.size(), 0);
}

void TestPortalGlobalShortcut::aSessionReplacedWhileMadeIsClosed()
{
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    // Two combinations before the portal has answered the first.
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    // No unregisterKey() comes between: registering another combination has to replace the earlier
    // one by itself.
    hotKey->registerKey(keyFrom("Ctrl+Alt+M"));
    GlobalShortcutsPortalStandIn::Session session;
    QVERIFY(waitForBoundSession(&session));
    QCOMPARE(m_portal->preferredTrigger(session), QStringLiteral("CTRL+ALT+M"));
    settle();
    // Both requests reached the portal, so two sessions were made. The first was answered after it
    // had been replaced, and must be closed then instead of being left open without an owner.
    QCOMPARE(m_portal->sessions().size(), 2);
    QCOMPARE(m_portal->openSessions().size(), 1);
}

void TestPortalGlobalShortcut::withoutAPortalOneLineAndNothingBound_data()
{
    QTest::addColumn<bool>("portalRuns");
    QTest::newRow("no portal on the bus") << false;
    // xdg-desktop-portal where no backend implements global shortcuts, as GNOME's on Debian 12.
    QTest::newRow("a portal without global shortcuts") << true;
}

void TestPortalGlobalShortcut::withoutAPortalOneLineAndNothingBound()
{
    QFETCH(bool, portalRuns);
    m_portal = std::make_unique<GlobalShortcutsPortalStandIn>(portalBus(), false);
    if (portalRuns)
        QVERIFY(m_portal->start());
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    QTRY_COMPARE(hotKeyLog.size(), 1);
    QVERIFY2(
        hotKeyLog.first().startsWith(QStringLiteral("No desktop portal offers global shortcuts")),
        qPrintable(hotKeyLog.first()));
    QVERIFY(hotKeyLog.first().endsWith(QStringLiteral("Ctrl+Alt+K does nothing")));
    settle();
    // A second line would mean that the hot key tried again or reported the same failure twice.
    QCOMPARE(hotKeyLog.size(), 1);
    QVERIFY(m_portal->sessions().isEmpty());
}

void TestPortalGlobalShortcut::desktopSayingNoIsLogged_data()
{
    QTest::addColumn<uint>("createSession");
    QTest::addColumn<uint>("bind");
    QTest::addColumn<QString>("line");
    QTest::newRow("no session") << 2u << 0u << "The desktop portal made no session";
    // The numbers are the portal's response codes: 0 for success, 1 for cancelled by the user, 2
    // for ended in another way. The bind answer matters only once a session exists, so both
    // binding rows let the session succeed.
    QTest::newRow("binding cancelled by the user")
        << 0u << 1u << "Binding Ctrl+Alt+K was cancelled";
    QTest::newRow("binding refused") << 0u << 2u << "The desktop did not bind Ctrl+Alt+K";
}

void TestPortalGlobalShortcut::desktopSayingNoIsLogged()
{
    QFETCH(uint, createSession);
    QFETCH(uint, bind);
    QFETCH(QString, line);
    // The answers must be set before registerKey(), which starts the exchange that uses them.
    m_portal->setCreateSessionResponse(createSession);
    m_portal->setBindResponse(bind);
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    QTRY_COMPARE(hotKeyLog.size(), 1);
    QVERIFY2(hotKeyLog.first().startsWith(line), qPrintable(hotKeyLog.first()));
}

void TestPortalGlobalShortcut::desktopClosingTheSessionEndsTheKey()
{
    const std::unique_ptr<GlobalHotKey> hotKey = makeHotKey();
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::activated);
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    GlobalShortcutsPortalStandIn::Session session;
    QVERIFY(waitForBoundSession(&session));
    // Waits for the line about the binding, so that the second line counted below can only come
    // after the closing.
    QTRY_COMPARE(hotKeyLog.size(), 1);

    session.object->closeFromTheDesktop();
    QTRY_COMPARE(hotKeyLog.size(), 2);
    QVERIFY2(hotKeyLog.last().contains(QStringLiteral("closed the session of Ctrl+Alt+K")),
             qPrintable(hotKeyLog.last()));
    m_portal->press(session, shortcutId);
    settle();
    QCOMPARE(activated.size(), 0);

    // Recorded again, it is bound again.
    hotKey->unregisterKey();
    hotKey->registerKey(keyFrom("Ctrl+Alt+K"));
    // While a session lives, the same combination keeps it; after the desktop has closed it, the
    // same combination needs a new one. The closed session is still counted, hence two.
    QTRY_COMPARE(m_portal->sessions().size(), 2);
    GlobalShortcutsPortalStandIn::Session again;
    QVERIFY(waitForBoundSession(&again));
    m_portal->press(again, shortcutId);
    QTRY_COMPARE(activated.size(), 1);
}

KALO_TEST_GUILESS_MAIN(TestPortalGlobalShortcut)
#include "tst_portalglobalshortcut.moc"
