// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreferencesNotifier.h"

#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

class AnalyticsClient;
class BulletinFeed;
class DockModeController;
class GlobalHotKey;
class HelpWindow;
class KaloWidget;
class KaloWidgetDocumentEditor;
class MainSingleController;
class MenuBarModeController;
class PreferencesWindowController;
class QAction;
class QMenu;
class SingleInstance;
class StorageAlerts;
class Updater;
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

    // Applies the fonts and fraction digits of the settings to the running mode's widget.
    void loadPreferences();
    // "PreferencesChangesNotification" arrived: re-apply every setting.
    void preferencesDidChanged();
    void initModeControllers();
    // The global hot key: the running mode's calculator comes forward.
    void globalKey();
    // Menu actions.
    void preferencesClicked();
    void helpClicked();
    void update();
    void aboutClicked();
    // Restarts Kalo in the other mode; see ModeSwitch. Without a system tray the menu-bar mode
    // is refused, as it could not show.
    void switchMode(bool menuBarMode);
    // A second launch asked for this Kalo: the dock window comes to the front, or the panel
    // shows.
    void comeForward();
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
    // None before the settings are first applied.
    GlobalHotKey* globalHotKey() const { return m_globalHotKey.get(); }
    // The help that ships with Kalo, once Kalo Help has shown it.
    HelpWindow* helpWindow() const { return m_helpWindow.get(); }
    // What the user is told of a document that was not opened or cannot be saved.
    StorageAlerts* storageAlerts() const { return m_storageAlerts.get(); }

    static QVariantMap registeredDefaults();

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

private:
    // The autosave follows the running mode's calculator from here on.
    void _attachDocument(KaloWidget* widget);
    void _startDocument();
    void _buildMainMenu();
    void _trace(const QString& step);
    void _startNoticeFeed(const QVariantMap& launchNotification);
    void _startAnalytics();
    void _startUpdater();

    std::unique_ptr<UserDefaults> m_defaults;
    std::function<void(const QString&)> m_startupTrace;
    std::unique_ptr<BulletinFeed> m_notification;
    std::unique_ptr<AnalyticsClient> m_analytics;
    std::unique_ptr<Updater> m_updater;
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
    PreferencesNotifier m_preferencesNotifier;
    std::unique_ptr<PreferencesWindowController> m_preferencesWindowController;
    std::unique_ptr<GlobalHotKey> m_globalHotKey;
    std::unique_ptr<HelpWindow> m_helpWindow;
    bool m_dockMode = true;
    bool m_terminated = false;
};
