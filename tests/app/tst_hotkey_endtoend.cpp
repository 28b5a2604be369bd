// SPDX-License-Identifier: GPL-3.0-or-later
// The global hot key on a real X server: the running kalo comes forward when its key is
// pressed while another program's window has the focus, whatever Num Lock and Caps Lock are;
// without a stored key the same keys do nothing.
#include "GuiTestMain.h"
#include "KaloProcess.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace KaloProcessSupport;

class TestHotKeyEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hotKeyBringsKaloForward_data();
    void hotKeyBringsKaloForward();
    void noStoredKeyBindsNothing_data();
    void noStoredKeyBindsNothing();

private:
    void storeHotKey(const QByteArray& line)
    {
        QFile settings(m_home->settingsPath());
        QVERIFY(settings.open(QIODevice::Append));
        settings.write(line + "\n");
    }
    // This test's own window stands for another program: it takes the focus from kalo.
    void focusOtherWindow()
    {
        m_other->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_other.get()));
        const QString id = QString::number(m_other->winId());
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), id, patience);
    }
    static QString focusedWindow() { return xdotool({QStringLiteral("getwindowfocus")}); }

    std::unique_ptr<KaloHome> m_home;
    std::unique_ptr<QWidget> m_other;
};

void TestHotKeyEndToEnd::init()
{
    m_home = std::make_unique<KaloHome>();
    m_other = std::make_unique<QWidget>();
    m_other->setWindowTitle(QStringLiteral("Another program"));
    m_other->setGeometry(100, 100, 300, 200);
}

void TestHotKeyEndToEnd::cleanup()
{
    m_other.reset();
    m_home.reset();
}

void TestHotKeyEndToEnd::hotKeyBringsKaloForward_data()
{
    QTest::addColumn<QStringList>("locks");
    QTest::newRow("no locks") << QStringList();
    QTest::newRow("Num Lock on") << QStringList{QStringLiteral("Num_Lock")};
    QTest::newRow("Caps Lock on") << QStringList{QStringLiteral("Caps_Lock")};
    QTest::newRow("both on") << QStringList{QStringLiteral("Num_Lock"),
                                            QStringLiteral("Caps_Lock")};
}

void TestHotKeyEndToEnd::hotKeyBringsKaloForward()
{
    QFETCH(QStringList, locks);
    storeHotKey("hotkey=Ctrl+Alt+K");
    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    focusOtherWindow();

    // A lock key pressed once stays on until it is pressed again.
    for (const QString& lock : locks)
        xdotool({QStringLiteral("key"), lock});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
    for (const QString& lock : locks)
        xdotool({QStringLiteral("key"), lock});
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), kalo.windowId(), patience);

    // Again, from the other window: the grab outlives its first use.
    focusOtherWindow();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), kalo.windowId(), patience);

    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
}

void TestHotKeyEndToEnd::noStoredKeyBindsNothing_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::newRow("no value") << QByteArray();
    QTest::newRow("empty text") << QByteArray("hotkey=");
    QTest::newRow("no key named") << QByteArray("hotkey=Ctrl+Alt+");
}

void TestHotKeyEndToEnd::noStoredKeyBindsNothing()
{
    QFETCH(QByteArray, setting);
    if (!setting.isEmpty())
        storeHotKey(setting);
    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    focusOtherWindow();
    const QString other = focusedWindow();

    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
    // The keys go to the focused window; a typed marker after them shows they have been
    // handled, so the focus is read only after kalo had its chance.
    QLineEdit* marker = new QLineEdit(m_other.get());
    marker->show();
    marker->setFocus();
    xdotool({QStringLiteral("type"), QStringLiteral("z")});
    QTRY_COMPARE_WITH_TIMEOUT(marker->text(), QStringLiteral("z"), patience);
    QCOMPARE(focusedWindow(), other);

    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
}

KALO_TEST_MAIN(TestHotKeyEndToEnd)
#include "tst_hotkey_endtoend.moc"
