// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActivationToken.h"
#include "KaloPalette.h"
#include "PreferencesNotifier.h"

#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

class AnalyticsClient;
class AppearanceController;
class BulletinFeed;
class DesktopButtonLayout;
class DesktopColorScheme;
class DockModeController;
class ExchangeRatesController;
class GlobalHotKey;
class HelpWindow;
class KaloWidget;
class KeyboardMenus;
class KaloWidgetDocumentEditor;
class MainSingleController;
class MenuBarModeController;
class PreferencesWindowController;
class QAction;
class QMenu;
class QWidget;
class SingleInstance;
class SleepWatch;
class StorageAlerts;
class Updater;
class VersionsWindow;
class UserDefaults;

// Assembles the running application at launch and takes it apart at the end: registers the
// default settings, loads the current document before any window exists, starts the mode the
// settings choose and applies the settings to its widget. The document is saved, with the
// cursor location, whenever the process ends in an ordinary way.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // The settings store; the application's own unless one is given.
    explicit AppDelegate(QObject* parent = nullptr);
    explicit AppDelegate(std::unique_ptr<UserDefaults> defaults, QObject* parent = nullptr);
    ~AppDelegate() override;

    // launchNotification: the user information of a notice whose click started Kalo, if any.
    void applicationDidFinishLaunching(const QVariantMap& launchNotification = {});
    // Stops the autosave and saves; the windows still exist. Later calls do nothing.
    void applicationWillTerminate();
    // The desktop session is ending: save now, as the session may end the process without
    // another word.
    void commitData();
    // Ending the process at once, without the event loop, loses nothing: the stored document
    // is the whole of what the calculator shows. For a quit signal that arrives while the main
    // thread is busy (laying out a large document); safe to call from any thread.
    bool mayEndWithoutSaving() const;
    // The user asks Kalo to end (Quit, the window closed, a mode switch): the document is saved
    // first, and where that fails the user is asked (StorageAlerts::askBeforeQuitting). Whether
    // Kalo may end; once it may, it is ending, and later calls (the windows that Qt closes on
    // the way out) say yes without asking.
    bool mayEnd();
    // Quit Kalo, in the menu and the panel: ends Kalo when mayEnd says it may.
    void quitClicked();
    // A quit signal: Kalo ends without asking, and what it cannot save goes into an emergency
    // copy on the way out.
    void endWithoutAsking();

    // Applies the fonts, fraction digits, hot key and appearance of the settings.
    void loadPreferences();
    // "PreferencesChangesNotification" arrived: re-apply every setting.
    void preferencesDidChanged();
    void initModeControllers();
    // The global hot key: the running mode's calculator comes forward, with the desktop's token
    // where it handed one.
    void globalKey(const ActivationToken& token = {});
    // Menu actions.
    // Copies the result of the line that holds the cursor in the running mode's calculator;
    // a beep when that line has none.
    void copyResultClicked();
    void preferencesClicked();
    void helpClicked();
    void update();
    void aboutClicked();
    void earlierVersionsClicked();
    // Through the desktop's file dialog, then importFile and exportFile; a failure is shown in
    // a message box. The dialog opens in the folder of the last file chosen, else the home
    // folder, and does not hold up the calculator.
    void importClicked();
    void exportClicked();
    QString fileDialogFolder() const;
    // The file dialog while it is open.
    QFileDialog* fileDialog() const { return m_fileDialog; }
    // The file becomes the document, after a snapshot of the current one, as one edit that undo
    // takes back. An empty string, or what went wrong in words for the user, with nothing
    // changed.
    QString importFile(const QString& path);
    // The document with its results; CSV for a name ending in ".csv", the copy form otherwise.
    QString exportFile(const QString& path);
    // The earlier version's text becomes the document, as an import does.
    void restoreVersion(const QString& text);
    // A line from the desktop's search: added as the document's last line, as typed, the
    // cursor after it.
    void appendLine(const QString& line);
    // Restarts Kalo in the other mode; see ModeSwitch. Without a system tray the menu-bar mode
    // is refused, as it could not show.
    void switchMode(bool menuBarMode);
    // A second launch asked for this Kalo: the dock window comes to the front, or the panel
    // shows, with the token the launch was handed.
    void comeForward(const ActivationToken& token = {});
    // The claim on the document taken at the start; a mode switch hands it on. Not owned.
    void setSingleInstance(SingleInstance* instance) { m_singleInstance = instance; }

    bool dockMode() const { return m_dockMode; }
    UserDefaults& defaults() { return *m_defaults; }
    DockModeController* dockController();
    // The menu-bar mode controller.
    MenuBarModeController* trayAnchor();
    MainSingleController* mainSingleController() const { return m_mainSingleController.get(); }
    QMenu* mainMenu();
    // The app-wide "PreferencesChangesNotification"; whoever writes settings posts on it.
    PreferencesNotifier* preferencesNotifier() { return &m_preferencesNotifier; }
    // Created on first access, when the preferences first open.
    PreferencesWindowController* preferencesWindowController();
    // The help that ships with Kalo, once Kalo Help has shown it.
    HelpWindow* helpWindow() const { return m_helpWindow.get(); }
    // Once "Earlier Versions…" has shown it.
    VersionsWindow* versionsWindow() const { return m_versionsWindow.get(); }
    // Kalo's colours, in the appearance the settings and the desktop choose.
    const KaloPalette& kaloPalette() const { return m_kaloPalette; }
    // Created on first access, asking the desktop at once.
    AppearanceController* appearanceController();
    // The About box while it is open.
    QMessageBox* aboutBox() const { return m_aboutBox; }
    // What the user is told of a document that was not opened or cannot be saved.
    StorageAlerts* storageAlerts() const { return m_storageAlerts.get(); }

    static QVariantMap registeredDefaults();
    // Kalo's icon: the installed one of the icon theme, or the one built in.
    static QIcon applicationIcon();

    // Called with the name of each start-up step as it begins, so a test can check the order.
    void setStartupTrace(std::function<void(const QString&)> trace)
    {
        m_startupTrace = std::move(trace);
    }
    // None without a notice feed address.
    BulletinFeed* notification() const { return m_notification.get(); }
    AnalyticsClient* analytics() const { return m_analytics.get(); }
    // None without an appcast address.
    Updater* updater() const { return m_updater.get(); }
    // The exchange rates the calculators convert with, created on first access; its feed
    // runs only while the user has the rates on.
    ExchangeRatesController* exchangeRatesController();

private:
    // The autosave follows the running mode's calculator from here on.
    void _attachDocument(KaloWidget* widget);
    void _startDocument();
    // The settings can hold the analytics secret: the file and its folder are the user's alone.
    void _makeSettingsPrivate();
    void _buildMainMenu();
    // The running mode's calculator, which holds the document.
    KaloWidget* _documentWidget();
    // The running mode's window, for dialogs; none in menu-bar mode.
    QWidget* _dialogParent();
    // The window the user sees Kalo in: the dock window, or the panel while it shows.
    QWidget* _kaloWindow();
    void _rememberFileDialogFolder(const QString& chosenFile);
    // None while another file dialog is open, which comes forward instead.
    QFileDialog* _openFileDialog(const QString& title, QFileDialog::AcceptMode mode,
                                 const QStringList& filters);
    void _trace(const QString& step);
    void _startNoticeFeed(const QVariantMap& launchNotification);
    void _startAnalytics();
    void _startUpdater();
    void _applyAppearance();
    // The main menu's shortcuts (Quit among them) work in the window too, and so do F10 and
    // Shift+F10.
    void _shareMainMenuShortcuts(QWidget* window);
    // F10 in one of Kalo's windows: under the dock window's menu button, else at the window's
    // top left corner.
    void _showMainMenu(QWidget* window);
    void _followButtonLayout();

    std::unique_ptr<UserDefaults> m_defaults;
    // Before the windows that follow it.
    KaloPalette m_kaloPalette;
    std::unique_ptr<DesktopColorScheme> m_desktopColorScheme;
    std::unique_ptr<DesktopButtonLayout> m_desktopButtonLayout;
    // Lines that read today or now are evaluated again after the computer slept.
    std::unique_ptr<SleepWatch> m_sleepWatch;
    std::unique_ptr<AppearanceController> m_appearanceController;
    std::function<void(const QString&)> m_startupTrace;
    std::unique_ptr<BulletinFeed> m_notification;
    std::unique_ptr<AnalyticsClient> m_analytics;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<ExchangeRatesController> m_exchangeRates;
    QAction* m_checkForUpdatesAction = nullptr;
    std::unique_ptr<MainSingleController> m_mainSingleController;
    // The controller while it runs, for mayEndWithoutSaving on another thread.
    std::atomic<const MainSingleController*> m_runningController = nullptr;
    std::unique_ptr<StorageAlerts> m_storageAlerts;
    std::unique_ptr<KaloWidgetDocumentEditor> m_documentEditor;
    std::unique_ptr<DockModeController> m_dockController;
    std::unique_ptr<MenuBarModeController> m_trayAnchor;
    SingleInstance* m_singleInstance = nullptr;
    std::unique_ptr<QMenu> m_mainMenu;
    std::unique_ptr<KeyboardMenus> m_keyboardMenus;
    PreferencesNotifier m_preferencesNotifier;
    std::unique_ptr<PreferencesWindowController> m_preferencesWindowController;
    std::unique_ptr<GlobalHotKey> m_globalHotKey;
    std::unique_ptr<HelpWindow> m_helpWindow;
    std::unique_ptr<VersionsWindow> m_versionsWindow;
    QPointer<QMessageBox> m_aboutBox;
    QPointer<QFileDialog> m_fileDialog;
    bool m_dockMode = true;
    bool m_terminated = false;
    // mayEnd is asking; a second request meanwhile (the window closed again) waits for it.
    bool m_askingBeforeEnd = false;
    // Kalo is on its way out: nothing more is asked.
    bool m_ending = false;
};
