#pragma once

#include "PreferencesNotifier.h"

#include <QObject>
#include <QVariantMap>

#include <memory>

class DockModeController;
class KaloWidget;
class MainSingleController;
class QMenu;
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

    void applicationDidFinishLaunching();
    // Stops the autosave and saves; the windows still exist. Later calls do nothing.
    void applicationWillTerminate();
    // The desktop session is ending: save now, as the session may end the process without
    // another word.
    void commitData();

    // Applies the fonts and fraction digits of the settings to the running mode's widget.
    void loadPreferences();
    // "PreferencesChangesNotification" arrived: re-apply every setting.
    void preferencesDidChanged();
    void initModeControllers();
    // Menu actions.
    void preferencesClicked();
    void helpClicked();
    void update();
    void aboutClicked();
    // Switching needs the menu-bar mode, which this build does not have yet: the request is
    // logged and nothing else happens.
    void switchMode(bool menuBarMode);

    bool dockMode() const { return m_dockMode; }
    UserDefaults& defaults() { return *m_defaults; }
    DockModeController* dockController();
    MainSingleController* mainSingleController() const { return m_mainSingleController.get(); }
    QMenu* mainMenu();
    // The app-wide "PreferencesChangesNotification"; whoever writes settings posts on it.
    PreferencesNotifier* preferencesNotifier() { return &m_preferencesNotifier; }

    static QVariantMap registeredDefaults();

private:
    void _buildMainMenu();

    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<MainSingleController> m_mainSingleController;
    std::unique_ptr<DockModeController> m_dockController;
    std::unique_ptr<QMenu> m_mainMenu;
    PreferencesNotifier m_preferencesNotifier;
    bool m_dockMode = true;
    bool m_terminated = false;
};
