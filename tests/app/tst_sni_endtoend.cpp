// SPDX-License-Identifier: GPL-3.0-or-later
// Menu-bar mode through a StatusNotifierItem host, as KDE Plasma, GNOME's AppIndicator
// extension and every Wayland desktop show tray icons: the real kalo on an X server of its own
// and a private session bus, with a watcher and host of our own on it. Kalo's icon registers
// with the watcher; the host reads its title and picture, opens the panel with a click (near
// the click, since such a host tells no icon frame), closes it with the next, and reads and
// uses its menu over DBusMenu as it draws it.
#include "GuiTestMain.h"
#include "KaloProcess.h"
#include "StatusNotifierWatcherStandIn.h"
#include "Weston.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <csignal>

using namespace KaloProcessSupport;

namespace
{

constexpr QSize panelSize(460, 430); // the content and the arrow's strip above it
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");

// An item of the watcher's list: its bus name and object path.
struct Item {
    QString service;
    QString path;
};

Item itemOf(const QString& entry)
{
    const qsizetype slash = entry.indexOf(u'/');
    return {entry.left(slash), entry.mid(slash)};
}

QDBusMessage callItem(const Item& item, const QString& interface, const QString& path,
                      const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(item.service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, patience);
}

QVariantMap itemProperties(const Item& item)
{
    const QDBusMessage reply = callItem(item, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        item.path, QStringLiteral("GetAll"), {itemInterface});
    return qdbus_cast<QVariantMap>(reply.arguments().value(0));
}

// The labels and ids of a DBusMenu layout's items, as the host reads them to draw the menu.
void readLayout(const QDBusArgument& argument, QMap<QString, int>& items)
{
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        readLayout(qvariant_cast<QDBusArgument>(child.variant()), items);
    }
    argument.endArray();
    argument.endStructure();
    const QString label = properties.value(QStringLiteral("label")).toString().remove(u'&');
    if (!label.isEmpty())
        items.insert(label, id);
}

void chooseMenuBarMode(const KaloHome& home)
{
    QFile settings(home.settingsPath());
    QVERIFY(settings.open(QIODevice::Append));
    settings.write("menuBarMode=true\n");
}

// The real kalo in an environment, ended with the test.
struct KaloRun {
    explicit KaloRun(const QProcessEnvironment& environment)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(KALO_PATH), {});
    }
    ~KaloRun()
    {
        process.kill();
        process.waitForFinished(patience);
    }
    QProcess process;
};

} // namespace

class TestSniEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void menuBarModeThroughAHost();
    void menuBarModeOnWayland();
};

void TestSniEndToEnd::menuBarModeThroughAHost()
{
    StatusNotifierWatcherStandIn watcher;
    QVERIFY(watcher.start());
    KaloHome home;
    chooseMenuBarMode(home);
    KaloRun run(home.environment());
    QProcess& kalo = run.process;
    QVERIFY(kalo.waitForStarted(patience));
    const qint64 pid = kalo.processId();

    // Its icon goes to the host, not to an XEmbed tray, and the panel opens at the start.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, patience);
    const Item item = itemOf(watcher.items().first());
    QString panel = waitForWindowOfSize(panelSize, pid);
    QVERIFY(!panel.isEmpty());
    const QVariantMap properties = itemProperties(item);
    QCOMPARE(properties.value(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    // Named as the user knows it where the pointer rests on it: the tool tip's title.
    QString tipIcon, tipTitle, tipText;
    const QDBusArgument tip =
        qvariant_cast<QDBusArgument>(properties.value(QStringLiteral("ToolTip")));
    tip.beginStructure();
    tip >> tipIcon;
    tip.beginArray();
    while (!tip.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        tip.beginStructure();
        tip >> width >> height >> pixels;
        tip.endStructure();
    }
    tip.endArray();
    tip >> tipTitle >> tipText;
    tip.endStructure();
    QCOMPARE(tipTitle, QStringLiteral("Kalo"));
    // A picture of its own: the icon theme of a build tree knows no Kalo.
    QVERIFY(properties.contains(QStringLiteral("IconPixmap")));
    const QString menuPath =
        qvariant_cast<QDBusObjectPath>(properties.value(QStringLiteral("Menu"))).path();
    QVERIFY(!menuPath.isEmpty());

    // A click on the icon closes the panel; the next one opens it where the host says the click
    // was, the arrow pointing up at it.
    const QPoint click(900, 12);
    xdotool({QStringLiteral("mousemove"), QString::number(click.x()), QString::number(click.y())});
    callItem(item, itemInterface, item.path, QStringLiteral("Activate"), {click.x(), click.y()});
    QTRY_VERIFY_WITH_TIMEOUT(windowOfSize(panelSize, pid).isEmpty(), patience);
    QTest::qWait(300);
    callItem(item, itemInterface, item.path, QStringLiteral("Activate"), {click.x(), click.y()});
    panel = waitForWindowOfSize(panelSize, pid);
    QVERIFY(!panel.isEmpty());
    const QRect frame = windowFrame(panel);
    saveScreen(QStringLiteral("kalo-sni-panel.png"));
    QVERIFY2(frame.left() < click.x() && frame.right() > click.x() && frame.top() > click.y() &&
                 frame.top() <= click.y() + 12,
             qPrintable(QStringLiteral("panel at %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));

    // The host draws the menu from its layout: the menu hides the panel, and its one item
    // switches Kalo to the dock.
    const QDBusMessage shown =
        callItem(item, menuInterface, menuPath, QStringLiteral("AboutToShow"), {0});
    QCOMPARE(shown.type(), QDBusMessage::ReplyMessage);
    const QDBusMessage layout = callItem(item, menuInterface, menuPath, QStringLiteral("GetLayout"),
                                         {0, -1, QStringList{QStringLiteral("label")}});
    QCOMPARE(layout.type(), QDBusMessage::ReplyMessage);
    QMap<QString, int> items;
    readLayout(qvariant_cast<QDBusArgument>(layout.arguments().value(1)), items);
    QVERIFY2(items.contains(QStringLiteral("Switch to dock")), qPrintable(items.keys().join(u',')));
    QTRY_VERIFY_WITH_TIMEOUT(windowOfSize(panelSize, pid).isEmpty(), patience);
    callItem(item, menuInterface, menuPath, QStringLiteral("Event"),
             {items.value(QStringLiteral("Switch to dock")), QStringLiteral("clicked"),
              QVariant::fromValue(QDBusVariant(0)), 0u});
    // Kalo saves, starts again in dock mode, and this one ends.
    QVERIFY(kalo.waitForFinished(patience));
    QTRY_COMPARE_WITH_TIMEOUT(QSettings(home.settingsPath(), QSettings::IniFormat)
                                  .value(QStringLiteral("menuBarMode"))
                                  .toString(),
                              QStringLiteral("false"), patience);
    QString dock;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(dock = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), QStringLiteral("^Kalo$")}))
             .isEmpty(),
        patience);
    const qint64 dockPid =
        xdotool({QStringLiteral("getwindowpid"), dock.section(u'\n', 0, 0)}).toLongLong();
    QVERIFY(dockPid > 0 && dockPid != pid);
    ::kill(pid_t(dockPid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral("^Kalo$")})
                                 .isEmpty(),
                             patience);
}

// On a Wayland session, which has no XEmbed tray, the icon goes to the host as well, and its
// clicks open and close the panel, which the compositor places.
void TestSniEndToEnd::menuBarModeOnWayland()
{
    StatusNotifierWatcherStandIn watcher;
    QVERIFY(watcher.start());
    KaloHome home;
    chooseMenuBarMode(home);
    Weston weston(home, Weston::Headless, QStringLiteral("kalo-test-wayland-sni"));
    QVERIFY2(weston.start(), qPrintable(weston.log()));
    KaloRun run(weston.clientEnvironment());
    QProcess& kalo = run.process;
    QVERIFY(kalo.waitForStarted(patience));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, patience);
    const Item item = itemOf(watcher.items().first());
    // The panel shows at the start: a window of the compositor's.
    const auto panels = [&] { return int(weston.log().count(QStringLiteral(".get_toplevel("))); };
    QTRY_COMPARE_WITH_TIMEOUT(panels(), 1, patience);
    const auto gone = [&] {
        return int(weston.log().count(
            QRegularExpression(QStringLiteral(R"(rq xdg_toplevel@\d+\.destroy\(\))"))));
    };
    callItem(item, itemInterface, item.path, QStringLiteral("Activate"), {400, 10});
    QTRY_COMPARE_WITH_TIMEOUT(gone(), 1, patience);
    callItem(item, itemInterface, item.path, QStringLiteral("Activate"), {400, 10});
    QTRY_COMPARE_WITH_TIMEOUT(panels(), 2, patience);
    weston.screenshot().save(QDir::temp().filePath(QStringLiteral("kalo-sni-wayland.png")));
    QCOMPARE(kalo.state(), QProcess::Running);
}

KALO_TEST_MAIN(TestSniEndToEnd)
#include "tst_sni_endtoend.moc"
