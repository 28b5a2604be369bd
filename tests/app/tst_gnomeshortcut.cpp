// SPDX-License-Identifier: GPL-3.0-or-later
// The global key on GNOME's Wayland session, where no portal offers global shortcuts: Kalo's
// entry in GNOME's own keyboard shortcuts, written with the real gsettings into a settings file
// of the test's own (GLib's keyfile backend) under a stand-in of GNOME's schema, and
// Preferences, which offers it and keeps it in step with the recorded shortcut.
#include "AppDelegate.h"
#include "GnomeCustomShortcut.h"
#include "GuiTestMain.h"
#include "PreferencesNotifier.h"
#include "PreferencesWindowController.h"
#include "ShortcutRecorder.h"
#include "TemporaryHome.h"
#include "UserDefaults.h"
#include "ui_PreferencesWindow.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{

const QString listSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString entrySchema =
    QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");
const QString otherEntry =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");

QString gsettings(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString entryKey(const QString& path, const QString& key)
{
    return gsettings({QStringLiteral("get"), entrySchema + u':' + path, key});
}

} // namespace

class TestGnomeShortcut : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void accelerators_data();
    void accelerators();
    void commandLines();
    void entryKeepsTheUsersOthers();
    void preferencesOfferItAndKeepItInStep();
    void notOfferedOffWayland();

private:
    std::unique_ptr<KaloTest::TemporaryHome> m_home;
};

void TestGnomeShortcut::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    const QString schemas = m_home->path(QStringLiteral("schemas"));
    QVERIFY(QDir().mkpath(schemas));
    QCOMPARE(QProcess::execute(QStringLiteral("glib-compile-schemas"),
                               {QStringLiteral("--targetdir=") + schemas,
                                QStringLiteral(KALO_TEST_GNOME_SCHEMAS)}),
             0);
    // gsettings, here and in what Kalo runs, writes to the home's own settings file.
    qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
    qputenv("GSETTINGS_BACKEND", "keyfile");
    // The user's own entry, which Kalo leaves alone.
    gsettings({QStringLiteral("set"), listSchema, QStringLiteral("custom-keybindings"),
               QStringLiteral("['%1']").arg(otherEntry)});
    gsettings({QStringLiteral("set"), entrySchema + u':' + otherEntry, QStringLiteral("name"),
               QStringLiteral("'Terminal'")});
    QCOMPARE(entryKey(otherEntry, QStringLiteral("name")), QStringLiteral("'Terminal'"));
}

void TestGnomeShortcut::cleanup()
{
    qunsetenv("GSETTINGS_SCHEMA_DIR");
    qunsetenv("GSETTINGS_BACKEND");
    m_home.reset();
}

void TestGnomeShortcut::accelerators_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("accelerator");
    QTest::newRow("a letter") << QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K)
                              << "<Control><Alt>k";
    QTest::newRow("a function key")
        << QKeyCombination(Qt::ShiftModifier, Qt::Key_F5) << "<Shift>F5";
    QTest::newRow("space") << QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space)
                           << "<Control><Alt>space";
    QTest::newRow("a sign") << QKeyCombination(Qt::AltModifier, Qt::Key_Comma) << "<Alt>comma";
    QTest::newRow("a digit") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_1)
                             << "<Control><Shift>1";
}

void TestGnomeShortcut::accelerators()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, accelerator);
    QCOMPARE(GnomeCustomShortcut::acceleratorFromKey(key), accelerator);
}

// GNOME splits the command as a shell would.
void TestGnomeShortcut::commandLines()
{
    QCOMPARE(GnomeCustomShortcut::commandLine(QStringLiteral("/usr/bin/kalo"),
                                              {QStringLiteral("--hotkey")}),
             QStringLiteral("'/usr/bin/kalo' '--hotkey'"));
    const QString odd = GnomeCustomShortcut::commandLine(
        QStringLiteral("/home/o'brien/my apps/kalo"), {QStringLiteral("--hotkey")});
    QCOMPARE(odd, QStringLiteral("'/home/o'\\''brien/my apps/kalo' '--hotkey'"));
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + odd});
    QVERIFY(shell.waitForFinished());
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()),
             QStringLiteral("/home/o'brien/my apps/kalo|--hotkey|"));
}

// Kalo's entry goes in once, changes in place, and goes; the user's own stays.
void TestGnomeShortcut::entryKeepsTheUsersOthers()
{
    GnomeCustomShortcut shortcut;
    QVERIFY(!shortcut.isInstalled());
    const QString command = QStringLiteral("'/usr/bin/kalo' '--hotkey'");
    QVERIFY(shortcut.install(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K,
                             QStringLiteral("Kalo"), command));
    QVERIFY(shortcut.isInstalled());
    const QString both =
        QStringLiteral("['%1', '%2']").arg(otherEntry, GnomeCustomShortcut::entryPath());
    QCOMPARE(gsettings({QStringLiteral("get"), listSchema, QStringLiteral("custom-keybindings")}),
             both);
    QCOMPARE(shortcut.binding(), QStringLiteral("<Control><Alt>k"));
    QCOMPARE(shortcut.command(), command);
    QCOMPARE(shortcut.name(), QStringLiteral("Kalo"));

    QVERIFY(shortcut.install(Qt::ShiftModifier | Qt::Key_F5, QStringLiteral("Kalo"), command));
    QCOMPARE(gsettings({QStringLiteral("get"), listSchema, QStringLiteral("custom-keybindings")}),
             both);
    QCOMPARE(shortcut.binding(), QStringLiteral("<Shift>F5"));

    QVERIFY(shortcut.remove());
    QVERIFY(!shortcut.isInstalled());
    QCOMPARE(gsettings({QStringLiteral("get"), listSchema, QStringLiteral("custom-keybindings")}),
             QStringLiteral("['%1']").arg(otherEntry));
    QCOMPARE(entryKey(otherEntry, QStringLiteral("name")), QStringLiteral("'Terminal'"));
    QCOMPARE(shortcut.binding(), QString());
    // Nothing to take away is no failure.
    QVERIFY(shortcut.remove());
}

void TestGnomeShortcut::preferencesOfferItAndKeepItInStep()
{
    UserDefaults defaults;
    defaults.registerDefaults(AppDelegate::registeredDefaults());
    PreferencesNotifier notifier;
    PreferencesWindowController controller(defaults, notifier);
    const Ui::PreferencesWindow& ui = controller.ui();
    QVERIFY(ui.gnomeShortcutRow->isHidden());
    const QString command = QStringLiteral("'/usr/bin/kalo' '--hotkey'");
    controller.offerGnomeShortcut(std::make_unique<GnomeCustomShortcut>(), command);
    controller.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
    QVERIFY(ui.gnomeShortcutRow->isVisible());
    // Nothing recorded, nothing to add.
    QVERIFY(ui.gnomeShortcutButton->isVisible() && !ui.gnomeShortcutButton->isEnabled());

    ui.hotkeyRecorder->setValue(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K);
    controller.hotkeyRecordingDidEnd();
    QVERIFY(ui.gnomeShortcutButton->isEnabled());
    QVERIFY(!controller.gnomeShortcut()->isInstalled());
    controller.window()->grab().save(QDir::temp().filePath(QStringLiteral("kalo-gnome-offer.png")));
    ui.gnomeShortcutButton->click();
    GnomeCustomShortcut& gnome = *controller.gnomeShortcut();
    QVERIFY(gnome.isInstalled());
    QCOMPARE(gnome.binding(), QStringLiteral("<Control><Alt>k"));
    QCOMPARE(gnome.command(), command);
    QVERIFY(!ui.gnomeShortcutButton->isVisible());
    QVERIFY(ui.gnomeShortcutLabel->text().contains(QStringLiteral("“Kalo”")));

    // A new combination goes there too; clearing takes the entry out.
    ui.hotkeyRecorder->setValue(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Space);
    controller.hotkeyRecordingDidEnd();
    QCOMPARE(gnome.binding(), QStringLiteral("<Control><Shift>space"));
    ui.hotkeyRecorder->setValue(std::nullopt);
    controller.hotkeyRecordingDidEnd();
    QVERIFY(!gnome.isInstalled());
    QVERIFY(ui.gnomeShortcutButton->isVisible() && !ui.gnomeShortcutButton->isEnabled());
    QCOMPARE(gsettings({QStringLiteral("get"), listSchema, QStringLiteral("custom-keybindings")}),
             QStringLiteral("['%1']").arg(otherEntry));
}

// On X11 Kalo grabs the key itself; the offscreen platform is no Wayland either.
void TestGnomeShortcut::notOfferedOffWayland()
{
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    QVERIFY(!GnomeCustomShortcut::isOffered(QDBusConnection::sessionBus()));
    qunsetenv("XDG_CURRENT_DESKTOP");
}

KALO_TEST_MAIN(TestGnomeShortcut)
#include "tst_gnomeshortcut.moc"
