// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDelegate.h"

#include "Analytics.h"
#include "AppearanceController.h"
#include "AttachedPanelWindow.h"
#include "BulletinFeed.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "DesktopButtonLayout.h"
#include "DesktopColorScheme.h"
#include "DockModeController.h"
#include "DocumentExport.h"
#include "EditorFonts.h"
#include "ExchangeRatesController.h"
#include "ExchangeRatesFeed.h"
#include "FontString.h"
#include "GlobalHotKey.h"
#include "GnomeCustomShortcut.h"
#include "HelpWindow.h"
#include "KaloWidget.h"
#include "KaloWidgetDocumentEditor.h"
#include "KeyboardMenus.h"
#include "MainSingleController.h"
#include "MenuBarContentView.h"
#include "MenuBarModeController.h"
#include "ModeSwitch.h"
#include "MoveToApplicationsFolder.h"
#include "PreferenceKeys.h"
#include "PreferencesWindowController.h"
#include "PrivateFiles.h"
#include "ServiceSettings.h"
#include "SleepWatch.h"
#include "StorageAlerts.h"
#include "StoredFile.h"
#include "TextImport.h"
#include "TitleBarWindow.h"
#include "Updater.h"
#include "UserDefaults.h"
#include "VersionsWindow.h"
#include "WebAddress.h"
#include "WindowAccessibility.h"
#include "WindowActivation.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTextCursor>
#include <QUrl>

namespace
{

Q_LOGGING_CATEGORY(lcApp, "kalo.app")

QFont fontForKey(const UserDefaults& defaults, const QString& key)
{
    // A setting that cannot be read falls back to the registered font, never to none.
    if (std::optional<QFont> font = FontString::fontFromString(defaults.stringForKey(key)))
        return *font;
    qCWarning(lcApp, "Can't read the font setting %s: %s", qUtf8Printable(key),
              qUtf8Printable(defaults.stringForKey(key)));
    return *FontString::fontFromString(AppDelegate::registeredDefaults().value(key).toString());
}

} // namespace

AppDelegate::AppDelegate(QObject* parent) : AppDelegate(std::make_unique<UserDefaults>(), parent) {}

AppDelegate::AppDelegate(std::unique_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults))
{
    WindowAccessibility::install();
    // Only the preferences window posts, so listening from the start changes nothing before
    // it first opens.
    connect(&m_preferencesNotifier, &PreferencesNotifier::preferencesChanged, this,
            &AppDelegate::preferencesDidChanged);
}

AppDelegate::~AppDelegate() = default;

QVariantMap AppDelegate::registeredDefaults()
{
    QVariantMap defaults = ServiceSettings::registeredDefaults();
    defaults.insert({
        {PreferenceKeys::firstRun, true},
        {PreferenceKeys::dockFont, QStringLiteral("Helvetica, 18")},
        {PreferenceKeys::menuBarFont, QStringLiteral("Lucida Grande, 13")},
        {PreferenceKeys::maximumFractDigits, PreferenceKeys::defaultMaximumFractDigits},
        {PreferenceKeys::hotkey, QVariantMap()},
        {PreferenceKeys::appearance,
         AppearanceController::settingFromPreference(AppearanceController::MatchDesktop)},
        // Kalo contacts no one unless told to.
        {PreferenceKeys::exchangeRates, ExchangeRatesController::off},
        {PreferenceKeys::exchangeRatesURL, ExchangeRatesFeed::bankAddress().toString()},
    });
    return defaults;
}

DockModeController* AppDelegate::dockController()
{
    if (!m_dockController) {
        m_dockController = std::make_unique<DockModeController>(*m_defaults);
        m_dockController->setKaloPalette(&m_kaloPalette);
        m_dockController->widget()->view()->setParagraphSpacingK(0.5f);
    }
    return m_dockController.get();
}

MenuBarModeController* AppDelegate::trayAnchor()
{
    if (!m_trayAnchor) {
        m_trayAnchor = std::make_unique<MenuBarModeController>();
        m_trayAnchor->setKaloPalette(&m_kaloPalette);
        m_trayAnchor->widget()->view()->setParagraphSpacingK(0.4f);
        // Its shortcuts (quit, help, preferences) work in the panel as in the dock window.
        _shareMainMenuShortcuts(m_trayAnchor->contentView());
    }
    return m_trayAnchor.get();
}

void AppDelegate::applicationDidFinishLaunching(const QVariantMap& launchNotification)
{
    _makeSettingsPrivate();
    _trace(QStringLiteral("noticeFeed"));
    if (const QString note = ServiceSettings::unconfiguredServicesNote(*m_defaults);
        !note.isEmpty())
        qCInfo(lcApp, "%s", qUtf8Printable(note));
    _startNoticeFeed(launchNotification);

    _trace(QStringLiteral("moveToApplicationsFolder"));
    moveToApplicationsFolderIfNecessary();

    _trace(QStringLiteral("analytics"));
    _startAnalytics();

    _trace(QStringLiteral("registerDefaults"));
    m_defaults->registerDefaults(registeredDefaults());
    // The desktop answers while the document loads.
    appearanceController();

    // The document is read before any widget exists; it reaches the widget at setWidget.
    _trace(QStringLiteral("mainSingleController"));
    _startDocument();

    _trace(QStringLiteral("initModeControllers"));
    initModeControllers();
    // Before any window shows, so that none shows in the other appearance first.
    _trace(QStringLiteral("appearance"));
    m_desktopColorScheme->waitForAnswer();
    _applyAppearance();
    _followButtonLayout();
    m_dockMode = !m_defaults->boolForKey(PreferenceKeys::menuBarMode);
    if (!m_dockMode && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // An icon that no tray shows would leave Kalo running out of reach. The setting stays.
        qCWarning(lcApp, "The desktop has no system tray: starting in dock mode this time");
        m_dockMode = true;
    }
    if (m_dockMode) {
        dockController()->setMainMenu(mainMenu());
        _shareMainMenuShortcuts(dockController()->window());
        _trace(QStringLiteral("startMode"));
        dockController()->startMode();
        loadPreferences();
        _trace(QStringLiteral("setWidget"));
        _attachDocument(dockController()->widget());
        if (m_defaults->boolForKey(PreferenceKeys::firstRun)) {
            _trace(QStringLiteral("firstRun"));
            dockController()->showSampleText();
            dockController()->showWelcome();
        }
    } else {
        _trace(QStringLiteral("startMode"));
        trayAnchor()->startMode();
        loadPreferences();
        trayAnchor()->layoutContent();
        _trace(QStringLiteral("setWidget"));
        _attachDocument(trayAnchor()->widget());
        trayAnchor()->showWindowWhenPlaced();
    }
    m_defaults->setObject(false, PreferenceKeys::firstRun);
    m_sleepWatch = std::make_unique<SleepWatch>(QDBusConnection::systemBus());
    connect(m_sleepWatch.get(), &SleepWatch::resumed, this,
            [this] { _documentWidget()->clockMayHaveChanged(); });

    _trace(QStringLiteral("updater"));
    _startUpdater();
}

void AppDelegate::_startDocument()
{
    m_storageAlerts = std::make_unique<StorageAlerts>();
    m_mainSingleController = std::make_unique<MainSingleController>();
    connect(m_mainSingleController.get(), &MainSingleController::saveFailed, this,
            [this](const QString& path) {
                // At the end nobody is left to read it; the log says it.
                if (!m_terminated)
                    m_storageAlerts->saveFailed(path);
            });
    connect(m_mainSingleController.get(), &MainSingleController::saveRecovered,
            m_storageAlerts.get(), &StorageAlerts::saveRecovered);
    m_runningController = m_mainSingleController.get();
    m_mainSingleController->start();
    if (const std::optional<MainSingleController::RecoveredText>& recovered =
            m_mainSingleController->recoveredText()) {
        QMetaObject::invokeMethod(
            m_storageAlerts.get(),
            [this, recovered = *recovered] {
                m_storageAlerts->showRecoveredText(recovered, [this] {
                    if (m_mainSingleController)
                        m_mainSingleController->restoreRecoveredText();
                });
            },
            Qt::QueuedConnection);
    }
    if (const std::optional<DocumentLoadProblem>& problem =
            m_mainSingleController->storage()->lastLoadProblem()) {
        // Once the event loop runs, so that the box shows over the calculator's window.
        QMetaObject::invokeMethod(
            m_storageAlerts.get(),
            [alerts = m_storageAlerts.get(), problem = *problem] {
                alerts->showLoadProblem(problem);
            },
            Qt::QueuedConnection);
    }
}

void AppDelegate::_attachDocument(KaloWidget* widget)
{
    // A panel hides when it loses the focus, and would take the box with it.
    m_storageAlerts->setWindow(m_dockMode ? widget->window() : nullptr);
    m_documentEditor = std::make_unique<KaloWidgetDocumentEditor>(*widget);
    m_mainSingleController->setWidget(m_documentEditor.get());
    // The slices of a load change nothing of the document; typing meanwhile does.
    connect(widget->view(), &CalculatorView::textChanged, m_mainSingleController.get(), [this] {
        if (!m_documentEditor->isAppendingSlice())
            m_mainSingleController->editorDidChange();
    });
}

void AppDelegate::_makeSettingsPrivate()
{
    const QSettings& settings = m_defaults->settings();
    const QString path = settings.fileName();
    if (path.isEmpty() ||
        (settings.format() != QSettings::NativeFormat && settings.format() != QSettings::IniFormat))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    // Qt writes the settings through a temporary file that takes the permissions of the file
    // it replaces, and makes a new one as the umask says: so there is always one to replace.
    if (PrivateFiles::makeDirectory(folder) && !QFileInfo::exists(path)) {
        QString error;
        if (!StoredFile::write(path, QByteArray(), &error))
            qCWarning(lcApp, "Can't write to %s: %s", qUtf8Printable(path), qUtf8Printable(error));
    }
    if (const int tightened = PrivateFiles::tighten(folder))
        qCInfo(lcApp, "%s and what it holds are private to their owner now (%d changed)",
               qUtf8Printable(folder), tightened);
}

bool AppDelegate::mayEnd()
{
    MainSingleController* controller = m_mainSingleController.get();
    if (!controller || m_terminated || m_ending)
        return true;
    if (m_askingBeforeEnd)
        return false;
    m_askingBeforeEnd = true;
    bool end = true;
    while (!controller->saveNow()) {
        const StorageAlerts::QuitChoice choice = m_storageAlerts->askBeforeQuitting(
            controller->storage()->currentURL().toLocalFile(), controller->saveError(), [this] {
                if (m_documentEditor)
                    QGuiApplication::clipboard()->setText(m_documentEditor->text());
            });
        if (choice == StorageAlerts::QuitChoice::TryAgain)
            continue;
        end = choice == StorageAlerts::QuitChoice::QuitAnyway;
        break;
    }
    m_askingBeforeEnd = false;
    m_ending = end;
    return end;
}

void AppDelegate::quitClicked()
{
    if (mayEnd())
        QCoreApplication::quit();
}

void AppDelegate::endWithoutAsking()
{
    // Qt closes every window on its way out, and the dock window asks mayEnd.
    m_ending = true;
    QCoreApplication::quit();
}

bool AppDelegate::mayEndWithoutSaving() const
{
    const MainSingleController* controller = m_runningController.load();
    return controller && controller->storedDocumentIsWhole();
}

void AppDelegate::_trace(const QString& step)
{
    if (m_startupTrace)
        m_startupTrace(step);
}

void AppDelegate::_startNoticeFeed(const QVariantMap& launchNotification)
{
    const QUrl feed = ServiceSettings::noticeFeedURL(*m_defaults);
    if (feed.isEmpty())
        return;
    m_notification = std::make_unique<BulletinFeed>(
        &m_defaults->settings(), [](const QUrl& url) { return QDesktopServices::openUrl(url); });
    m_notification->notificationCenter()->setApplicationName(QStringLiteral("Kalo"));
    m_notification->notificationCenter()->setDesktopEntry(QStringLiteral("com.quellmark.kalo2"));
    m_notification->trackURL(feed, 10800.0, launchNotification);
}

void AppDelegate::_startAnalytics()
{
    const QString base = analyticsBaseEventName(QApplication::applicationVersion(), isSandboxed());
    m_analytics = std::make_unique<AnalyticsClient>(
        QStringLiteral("kalo"), ServiceSettings::analyticsSecret(*m_defaults),
        analyticsConfiguration(base), ServiceSettings::analyticsURL(*m_defaults), *m_defaults);
    m_analytics->trackLaunch();
}

void AppDelegate::_startUpdater()
{
    // Without an appcast there is nothing to check, and no menu item offers it.
    const QUrl appcast = ServiceSettings::appcastURL(*m_defaults);
    if (appcast.isEmpty())
        return;
    m_updater = std::make_unique<Updater>(*m_defaults, QApplication::applicationVersion(), appcast);
    m_updater->setAutomaticallyChecksForUpdates(true);
    m_updater->setAutomaticallyDownloadsUpdates(true);
    if (m_checkForUpdatesAction)
        m_checkForUpdatesAction->setVisible(true);
}

void AppDelegate::initModeControllers()
{
    dockController()->setSwitchToMenuBarModeRequestBlock([this] { switchMode(true); });
    trayAnchor()->setSwitchToDockModeRequestBlock([this] { switchMode(false); });
    trayAnchor()->setPreferencesButtonPressedBlock([this] { preferencesClicked(); });
    dockController()->setQuitRequestBlock([this] { return mayEnd(); });
    trayAnchor()->setQuitRequestBlock([this] { quitClicked(); });
}

void AppDelegate::loadPreferences()
{
    _trace(QStringLiteral("loadPreferences"));
    dockController()->widget()->view()->setFont(fontForKey(*m_defaults, PreferenceKeys::dockFont));
    trayAnchor()->widget()->view()->setFont(fontForKey(*m_defaults, PreferenceKeys::menuBarFont));
    KaloWidget* running = m_dockMode ? dockController()->widget() : trayAnchor()->widget();
    running->view()->setMaximumFractionDigits(
        std::int32_t(m_defaults->integerForKey(PreferenceKeys::maximumFractDigits)));
    // The precision is part of the document.
    if (m_mainSingleController)
        m_mainSingleController->editorDidChange();

    // The hot key held before goes in any case; a stored combination takes its place.
    if (!m_globalHotKey) {
        m_globalHotKey = std::make_unique<GlobalHotKey>(QStringLiteral("globalkey"));
        connect(m_globalHotKey.get(), &GlobalHotKey::activated, this, &AppDelegate::globalKey);
    }
    m_globalHotKey->unregisterKey();
    if (const std::optional<QKeyCombination> key =
            GlobalHotKey::keyFromSetting(m_defaults->objectForKey(PreferenceKeys::hotkey)))
        m_globalHotKey->registerKey(*key);
    _applyAppearance();
    exchangeRatesController()->apply();
}

ExchangeRatesController* AppDelegate::exchangeRatesController()
{
    if (!m_exchangeRates) {
        m_exchangeRates = std::make_unique<ExchangeRatesController>(
            *m_defaults, [this](std::shared_ptr<const ExchangeRates> rates) {
                // Both calculators: the other mode's shows after a switch with the same rates.
                dockController()->widget()->setExchangeRates(rates);
                trayAnchor()->widget()->setExchangeRates(std::move(rates));
            });
    }
    return m_exchangeRates.get();
}

AppearanceController* AppDelegate::appearanceController()
{
    if (!m_appearanceController) {
        m_desktopColorScheme = std::make_unique<DesktopColorScheme>(QDBusConnection::sessionBus());
        m_desktopColorScheme->read();
        m_appearanceController =
            std::make_unique<AppearanceController>(m_kaloPalette, *m_desktopColorScheme);
    }
    return m_appearanceController.get();
}

void AppDelegate::_followButtonLayout()
{
    if (!m_desktopButtonLayout) {
        m_desktopButtonLayout =
            std::make_unique<DesktopButtonLayout>(QDBusConnection::sessionBus());
        connect(m_desktopButtonLayout.get(), &DesktopButtonLayout::changed, this,
                [this] { dockController()->setButtonLayout(m_desktopButtonLayout->layout()); });
        m_desktopButtonLayout->read();
        m_desktopButtonLayout->waitForAnswer();
    }
    dockController()->setButtonLayout(m_desktopButtonLayout->layout());
}

void AppDelegate::_applyAppearance()
{
    appearanceController()->setPreference(AppearanceController::preferenceFromSetting(
        m_defaults->stringForKey(PreferenceKeys::appearance)));
}

void AppDelegate::globalKey(const ActivationToken& token)
{
    WindowActivation::bringForward(token, [this]() -> QWidget* {
        if (m_dockMode) {
            dockController()->activate();
            return dockController()->window();
        }
        trayAnchor()->activate();
        return trayAnchor()->isWindowVisible() ? trayAnchor()->window() : nullptr;
    });
}

void AppDelegate::comeForward(const ActivationToken& token)
{
    // Unlike the hot key, never a toggle: the user asked to see Kalo.
    WindowActivation::bringForward(token, [this]() -> QWidget* {
        if (m_dockMode) {
            dockController()->activate();
            return dockController()->window();
        }
        trayAnchor()->showWindow();
        return trayAnchor()->window();
    });
}

PreferencesWindowController* AppDelegate::preferencesWindowController()
{
    if (!m_preferencesWindowController) {
        m_preferencesWindowController =
            std::make_unique<PreferencesWindowController>(*m_defaults, m_preferencesNotifier);
        m_preferencesWindowController->setSwitchModeBlock(
            [this](bool menuBarMode) { switchMode(menuBarMode); });
        // GNOME on Wayland gives programs no global keys: its own shortcuts run Kalo instead,
        // which a second start takes for the key.
        if (GnomeCustomShortcut::isOffered(QDBusConnection::sessionBus()))
            m_preferencesWindowController->offerGnomeShortcut(
                std::make_unique<GnomeCustomShortcut>(),
                GnomeCustomShortcut::commandLine(QCoreApplication::applicationFilePath(),
                                                 {QStringLiteral("--hotkey")}));
        _shareMainMenuShortcuts(m_preferencesWindowController->window());
    }
    return m_preferencesWindowController.get();
}

void AppDelegate::preferencesDidChanged()
{
    loadPreferences();
}

void AppDelegate::switchMode(bool menuBarMode)
{
    // Once the document is saved for the end, a second request would start a second Kalo.
    if (m_terminated)
        return;
    if (menuBarMode && !QSystemTrayIcon::isSystemTrayAvailable()) {
        qCWarning(lcApp, "The desktop has no system tray: staying in dock mode");
        return;
    }
    if (!mayEnd())
        return;
    ModeSwitch modeSwitch(*m_defaults, m_singleInstance);
    if (modeSwitch.switchMode(menuBarMode, [this] { applicationWillTerminate(); }))
        QCoreApplication::quit();
    else
        m_ending = false;
}

QMenu* AppDelegate::mainMenu()
{
    if (!m_mainMenu)
        _buildMainMenu();
    return m_mainMenu.get();
}

void AppDelegate::_buildMainMenu()
{
    m_mainMenu = std::make_unique<QMenu>();
    QMenu* menu = m_mainMenu.get();
    QAction* copyResult = menu->addAction(tr("Copy Result"), this, &AppDelegate::copyResultClicked);
    copyResult->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    menu->addSeparator();
    QAction* preferences =
        menu->addAction(tr("Preferences…"), this, &AppDelegate::preferencesClicked);
    preferences->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    m_checkForUpdatesAction = menu->addAction(tr("Check for Updates"), this, &AppDelegate::update);
    menu->addSeparator();
    menu->addAction(tr("Earlier Versions…"), this, &AppDelegate::earlierVersionsClicked);
    menu->addAction(tr("Import…"), this, &AppDelegate::importClicked);
    QAction* exportAction = menu->addAction(tr("Export…"), this, &AppDelegate::exportClicked);
    exportAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    // Shown once the updater exists, at the end of the start-up.
    m_checkForUpdatesAction->setVisible(m_updater != nullptr);
    menu->addSeparator();
    QAction* help = menu->addAction(tr("Kalo Help"), this, &AppDelegate::helpClicked);
    help->setShortcut(QKeySequence::HelpContents);
    menu->addAction(tr("About Kalo"), this, &AppDelegate::aboutClicked);
    menu->addSeparator();
    QAction* quit = menu->addAction(tr("Quit Kalo"), this, &AppDelegate::quitClicked);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    for (QAction* action : menu->actions())
        action->setShortcutContext(Qt::WindowShortcut);
}

void AppDelegate::_shareMainMenuShortcuts(QWidget* window)
{
    window->addActions(mainMenu()->actions());
    if (!m_keyboardMenus)
        m_keyboardMenus =
            std::make_unique<KeyboardMenus>([this](QWidget* active) { _showMainMenu(active); });
    window->addActions(m_keyboardMenus->actions());
}

void AppDelegate::_showMainMenu(QWidget* window)
{
    if (!window)
        return;
    if (m_dockMode && m_dockController && window == m_dockController->window()) {
        m_dockController->showMainMenu(true);
        return;
    }
    WindowPlacement::popUpMenu(mainMenu(), window,
                               window->mapToGlobal(window->contentsRect().topLeft() + QPoint(8, 8)),
                               true);
}

void AppDelegate::copyResultClicked()
{
    KaloWidget* running = m_dockMode ? dockController()->widget() : trayAnchor()->widget();
    if (const std::optional<QString> result = running->view()->resultStringAtCursor())
        QGuiApplication::clipboard()->setText(*result);
    else
        QApplication::beep();
}

void AppDelegate::preferencesClicked()
{
    WindowPlacement::centreOnWindow(preferencesWindowController()->window(), _kaloWindow());
    preferencesWindowController()->showWindow();
}

void AppDelegate::update()
{
    if (m_updater)
        m_updater->checkForUpdates(m_dockController ? m_dockController->window() : nullptr);
}

void AppDelegate::helpClicked()
{
    const QUrl help = ServiceSettings::helpURL(*m_defaults);
    // A configured page, and only a web page: a setting must not open a file or start a program.
    if (!help.isEmpty()) {
        if (WebAddress::isWebAddress(help) && QDesktopServices::openUrl(help))
            return;
        qCWarning(lcApp, "Can't open the help page %s; showing the help that comes with Kalo",
                  qUtf8Printable(help.toString()));
    }
    if (!m_helpWindow) {
        m_helpWindow = std::make_unique<HelpWindow>(HelpWindow::defaultPagePath());
        m_helpWindow->setKaloPalette(&m_kaloPalette);
        _shareMainMenuShortcuts(m_helpWindow.get());
    }
    WindowPlacement::centreOnWindow(m_helpWindow.get(), _kaloWindow());
    m_helpWindow->showWindow();
}

QIcon AppDelegate::applicationIcon()
{
    return QIcon::fromTheme(QStringLiteral("com.quellmark.kalo2"),
                            QIcon(QStringLiteral(":/icons/com.quellmark.kalo2.svg")));
}

void AppDelegate::aboutClicked()
{
    // One box, brought forward again; it leaves the calculator usable behind it.
    if (m_aboutBox) {
        m_aboutBox->raise();
        m_aboutBox->activateWindow();
        return;
    }
    m_aboutBox =
        new QMessageBox(QMessageBox::NoIcon, tr("About Kalo"),
                        tr("<b>Kalo</b> %1<p>A notepad that calculates: one calculation "
                           "per line, results at the right.</p>")
                            .arg(QApplication::applicationVersion()),
                        QMessageBox::Ok, m_dockController ? m_dockController->window() : nullptr);
    m_aboutBox->setAttribute(Qt::WA_DeleteOnClose);
    constexpr int iconSize = 64;
    m_aboutBox->setIconPixmap(
        applicationIcon().pixmap(QSize(iconSize, iconSize), m_aboutBox->devicePixelRatioF()));
    m_aboutBox->show();
}

void AppDelegate::applicationWillTerminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    // It reads the versions that stop takes away.
    m_versionsWindow.reset();
    m_runningController = nullptr;
    if (m_dockController)
        m_dockController->saveFrame();
    if (m_mainSingleController)
        m_mainSingleController->stop();
    m_defaults->synchronize();
}

void AppDelegate::commitData()
{
    if (m_dockController)
        m_dockController->saveFrame();
    if (m_mainSingleController)
        m_mainSingleController->commitData();
    m_defaults->synchronize();
}

KaloWidget* AppDelegate::_documentWidget()
{
    return m_dockMode ? dockController()->widget() : trayAnchor()->widget();
}

QWidget* AppDelegate::_dialogParent()
{
    return m_dockMode && m_dockController ? m_dockController->window() : nullptr;
}

QWidget* AppDelegate::_kaloWindow()
{
    if (m_dockMode)
        return m_dockController ? m_dockController->window() : nullptr;
    return m_trayAnchor && m_trayAnchor->isWindowVisible() ? m_trayAnchor->window() : nullptr;
}

QString AppDelegate::fileDialogFolder() const
{
    const QString stored = m_defaults->stringForKey(PreferenceKeys::fileDialogFolder);
    return !stored.isEmpty() && QFileInfo(stored).isDir() ? stored : QDir::homePath();
}

void AppDelegate::_rememberFileDialogFolder(const QString& chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (folder != m_defaults->stringForKey(PreferenceKeys::fileDialogFolder))
        m_defaults->setObject(folder, PreferenceKeys::fileDialogFolder);
}

QFileDialog* AppDelegate::_openFileDialog(const QString& title, QFileDialog::AcceptMode mode,
                                          const QStringList& filters)
{
    // One at a time: asking again brings the open one forward.
    if (m_fileDialog) {
        m_fileDialog->raise();
        m_fileDialog->activateWindow();
        return nullptr;
    }
    m_fileDialog = new QFileDialog(_dialogParent(), title, fileDialogFolder());
    m_fileDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_fileDialog->setAcceptMode(mode);
    m_fileDialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile);
    m_fileDialog->setNameFilters(filters);
    _shareMainMenuShortcuts(m_fileDialog);
    return m_fileDialog;
}

void AppDelegate::earlierVersionsClicked()
{
    SnapshotStore* store = m_mainSingleController ? m_mainSingleController->snapshots() : nullptr;
    if (!store)
        return;
    if (!m_versionsWindow) {
        m_versionsWindow = std::make_unique<VersionsWindow>(*store);
        m_versionsWindow->setRestoreHandler([this](const QString& text) {
            restoreVersion(text);
            comeForward();
        });
    }
    m_versionsWindow->setPreviewStyle(*_documentWidget());
    WindowPlacement::centreOnWindow(m_versionsWindow.get(), _kaloWindow());
    m_versionsWindow->showWindow();
}

void AppDelegate::appendLine(const QString& line)
{
    CalculatorView* view = _documentWidget()->view();
    CalculatorTextView* text = view->calcTextView();
    // One line: breaks in it would make it several.
    QString added = line.simplified();
    if (added.isEmpty())
        return;
    if (!view->text().isEmpty() && !view->text().endsWith(QLatin1Char('\n')))
        added.prepend(QLatin1Char('\n'));
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    text->insertText(added);
}

void AppDelegate::restoreVersion(const QString& text)
{
    if (m_mainSingleController)
        m_mainSingleController->replaceDocumentText(text);
}

QString AppDelegate::importFile(const QString& path)
{
    TextImport::Problem problem;
    const std::optional<QString> text = TextImport::read(path, &problem);
    if (!text) {
        switch (problem.kind) {
        case TextImport::Problem::Kind::NotText:
            return tr("“%1” is not a text file. Kalo imports text in UTF-8, or in UTF-16 with a "
                      "byte-order mark.")
                .arg(QDir::toNativeSeparators(path));
        case TextImport::Problem::Kind::TooLarge:
            return tr("“%1” is larger than %2 MB, too large to import.")
                .arg(QDir::toNativeSeparators(path))
                .arg(TextImport::maximumSize / 1'000'000);
        case TextImport::Problem::Kind::Unreadable:
            break;
        }
        return tr("“%1” could not be read: %2.")
            .arg(QDir::toNativeSeparators(path), problem.reason);
    }
    if (!m_mainSingleController || !m_mainSingleController->replaceDocumentText(*text))
        return tr("Kalo has no document to import into.");
    return QString();
}

QString AppDelegate::exportFile(const QString& path)
{
    const CalculatorView* view = _documentWidget()->view();
    const DocumentExport::Form form = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
                                          ? DocumentExport::Form::Csv
                                          : DocumentExport::Form::CopyForm;
    const QString exported =
        DocumentExport::text(view->text(), form, view->locale(), view->maximumFractionDigits(),
                             exchangeRatesController()->rates());
    QString error;
    if (!DocumentExport::write(path, exported, &error))
        return tr("“%1” could not be written: %2.").arg(QDir::toNativeSeparators(path), error);
    return QString();
}

void AppDelegate::importClicked()
{
    QFileDialog* dialog = _openFileDialog(tr("Import"), QFileDialog::AcceptOpen,
                                          {tr("Text files (*.txt)"), tr("All files (*)")});
    if (!dialog)
        return;
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        _rememberFileDialogFolder(path);
        if (const QString error = importFile(path); !error.isEmpty())
            QMessageBox::warning(_dialogParent(), tr("Import"), error);
        comeForward();
    });
    dialog->open();
}

void AppDelegate::exportClicked()
{
    const QString textFilter = tr("Text with results (*.txt)");
    const QString csvFilter = tr("CSV (*.csv)");
    QFileDialog* dialog =
        _openFileDialog(tr("Export"), QFileDialog::AcceptSave, {textFilter, csvFilter});
    if (!dialog)
        return;
    dialog->selectFile(tr("Kalo") + QStringLiteral(".txt"));
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, dialog, csvFilter](const QString& chosen) {
                QString path = chosen;
                // A name typed without an extension takes the chosen form's.
                if (QFileInfo(path).suffix().isEmpty())
                    path += dialog->selectedNameFilter() == csvFilter ? QStringLiteral(".csv")
                                                                      : QStringLiteral(".txt");
                _rememberFileDialogFolder(path);
                if (const QString error = exportFile(path); !error.isEmpty())
                    QMessageBox::warning(_dialogParent(), tr("Export"), error);
            });
    dialog->open();
}
