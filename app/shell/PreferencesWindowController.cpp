// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferencesWindowController.h"

#include "AppearanceController.h"
#include "EditorFonts.h"
#include "ExchangeRatesController.h"
#include "FontPanel.h"
#include "FontString.h"
#include "GlobalHotKey.h"
#include "GnomeCustomShortcut.h"
#include "PreferenceKeys.h"
#include "PreferencesNotifier.h"
#include "StartAtLogin.h"
#include "UserDefaults.h"
#include "ui_PreferencesWindow.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QShortcut>

#include <algorithm>

namespace
{

Q_LOGGING_CATEGORY(lcPreferences, "kalo.preferences")

const QString helperBundleID = QStringLiteral("com.quellmark.kalo2helper");

} // namespace

PreferencesWindowController::PreferencesWindowController(UserDefaults& defaults,
                                                         PreferencesNotifier& notifier,
                                                         QObject* parent)
    : QObject(parent), m_defaults(defaults), m_notifier(notifier),
      m_window(std::make_unique<QWidget>(nullptr, Qt::Window)),
      m_ui(std::make_unique<Ui::PreferencesWindow>())
{
    m_ui->setupUi(m_window.get());
    m_window->installEventFilter(this);
    connect(m_ui->chooseDockFontButton, &QPushButton::clicked, this,
            &PreferencesWindowController::chooseDockModeFontButtonClicked);
    connect(m_ui->chooseMenuBarFontButton, &QPushButton::clicked, this,
            &PreferencesWindowController::chooseMenuBarModeFontButtonClicked);
    // Every step, typed or with the arrows, applies at once; the box takes only digits.
    m_ui->precisionTextField->setRange(0, maximumPrecision);
    connect(m_ui->precisionTextField, &QSpinBox::valueChanged, this,
            &PreferencesWindowController::precisionTextFieldChanged);
    connect(m_ui->hotkeyRecorder, &ShortcutRecorder::recordingDidEnd, this,
            &PreferencesWindowController::hotkeyRecordingDidEnd);
    connect(m_ui->gnomeShortcutButton, &QPushButton::clicked, this,
            &PreferencesWindowController::addToGnomeShortcutsClicked);
    connect(m_ui->startAtStartupButton, &QCheckBox::clicked, this,
            &PreferencesWindowController::startAtSystemStartupButtonClicked);
    connect(m_ui->menuBarModeCheckbox, &QCheckBox::clicked, this,
            &PreferencesWindowController::menuBarCheckBoxClicked);
    connect(m_ui->appearancePopUp, &QComboBox::activated, this,
            &PreferencesWindowController::appearancePopUpChanged);
    connect(m_ui->exchangeRatesPopUp, &QComboBox::activated, this,
            &PreferencesWindowController::exchangeRatesPopUpChanged);
    connect(new QShortcut(QKeySequence::Cancel, m_window.get()), &QShortcut::activated,
            m_window.get(), &QWidget::close);
    _windowDidLoad();
}

PreferencesWindowController::~PreferencesWindowController()
{
    m_window->removeEventFilter(this);
}

QWidget* PreferencesWindowController::window() const
{
    return m_window.get();
}

FontPanel* PreferencesWindowController::fontPanel() const
{
    return m_fontPanel;
}

StartAtLogin* PreferencesWindowController::startAtLoginHelper()
{
    if (!m_startAtLoginHelper)
        m_startAtLoginHelper = std::make_unique<StartAtLogin>(helperBundleID);
    return m_startAtLoginHelper.get();
}

void PreferencesWindowController::_windowDidLoad()
{
    m_ui->hotkeyRecorder->setValue(
        GlobalHotKey::keyFromSetting(m_defaults.objectForKey(PreferenceKeys::hotkey)));
    m_ui->dockFontTextField->setText(m_defaults.stringForKey(PreferenceKeys::dockFont));
    m_ui->menuBarFontTextField->setText(m_defaults.stringForKey(PreferenceKeys::menuBarFont));
    {
        const QSignalBlocker quiet(m_ui->precisionTextField);
        m_ui->precisionTextField->setValue(int(std::clamp<qint64>(
            m_defaults.integerForKey(PreferenceKeys::maximumFractDigits), 0, maximumPrecision)));
    }
    m_ui->startAtStartupButton->setChecked(startAtLoginHelper()->isStartedAtLogin());
    m_ui->menuBarModeCheckbox->setChecked(m_defaults.boolForKey(PreferenceKeys::menuBarMode));
    // The pop-up's entries stand in the order of the preferences.
    m_ui->appearancePopUp->setCurrentIndex(AppearanceController::preferenceFromSetting(
        m_defaults.stringForKey(PreferenceKeys::appearance)));
    m_ui->exchangeRatesPopUp->setCurrentIndex(
        m_defaults.stringForKey(PreferenceKeys::exchangeRates) ==
                ExchangeRatesController::europeanCentralBank
            ? 1
            : 0);
}

void PreferencesWindowController::showWindow()
{
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PreferencesWindowController::chooseDockModeFontButtonClicked()
{
    _chooseFont(PreferenceKeys::dockFont);
}

void PreferencesWindowController::chooseMenuBarModeFontButtonClicked()
{
    _chooseFont(PreferenceKeys::menuBarFont);
}

void PreferencesWindowController::_chooseFont(const QString& key)
{
    if (!m_fontPanel) {
        m_fontPanel = new FontPanel(m_window.get());
        connect(m_fontPanel, &FontPanel::currentFontChanged, this, [this](const QFont& font) {
            if (m_fontKey == PreferenceKeys::dockFont)
                changeDockFont(font);
            else if (m_fontKey == PreferenceKeys::menuBarFont)
                changeMenuBarFont(font);
        });
    }
    m_fontKey = key;
    // The window's shortcuts (Quit, Help) work in the font chooser too.
    m_fontPanel->addActions(m_window->actions());
    m_fontPanel->setWindowTitle(key == PreferenceKeys::dockFont ? tr("Window Font")
                                                                : tr("Menu Bar Font"));
    if (const std::optional<QFont> stored =
            FontString::fontFromString(m_defaults.stringForKey(key))) {
        const QSignalBlocker quiet(m_fontPanel);
        m_fontPanel->setCurrentFont(*stored);
    }
    m_fontPanel->show();
    m_fontPanel->raise();
    m_fontPanel->activateWindow();
}

void PreferencesWindowController::changeDockFont(const QFont& picked)
{
    _changeFont(PreferenceKeys::dockFont, picked);
}

void PreferencesWindowController::changeMenuBarFont(const QFont& picked)
{
    _changeFont(PreferenceKeys::menuBarFont, picked);
}

void PreferencesWindowController::_changeFont(const QString& key, const QFont& picked)
{
    const std::optional<QFont> old = FontString::fontFromString(m_defaults.stringForKey(key));
    // The chooser names the face the system has; when that is the one the stored name
    // already resolves to ("Helvetica" to its metric twin), the stored name stays.
    QString family = picked.family();
    if (old && QFontInfo(*old).family() == family)
        family = old->family();
    const int size = int(EditorFonts::fontSize(picked));
    if (size <= 0)
        return;
    const QString text = FontString::stringFromFont(EditorFonts::namedFont(family, size));
    if (old && text == FontString::stringFromFont(*old))
        return;
    m_defaults.setObject(text, key);
    (key == PreferenceKeys::dockFont ? m_ui->dockFontTextField : m_ui->menuBarFontTextField)
        ->setText(text);
    m_notifier.postPreferencesChanges();
}

void PreferencesWindowController::precisionTextFieldChanged()
{
    const qint64 digits = m_ui->precisionTextField->value();
    if (digits == m_defaults.integerForKey(PreferenceKeys::maximumFractDigits))
        return;
    m_defaults.setObject(digits, PreferenceKeys::maximumFractDigits);
    m_notifier.postPreferencesChanges();
}

void PreferencesWindowController::hotkeyRecordingDidEnd()
{
    const std::optional<QKeyCombination> key = m_ui->hotkeyRecorder->value();
    if (key)
        m_defaults.setObject(GlobalHotKey::settingFromKey(*key), PreferenceKeys::hotkey);
    else
        m_defaults.removeObjectForKey(PreferenceKeys::hotkey);
    m_notifier.postPreferencesChanges();
    // GNOME's entry, once there, follows the recorded shortcut and goes with it.
    if (m_gnomeShortcut && m_gnomeShortcut->isInstalled()) {
        if (key)
            m_gnomeShortcut->install(*key, QStringLiteral("Kalo"), m_gnomeShortcutCommand);
        else
            m_gnomeShortcut->remove();
    }
    _showGnomeShortcut();
}

void PreferencesWindowController::offerGnomeShortcut(std::unique_ptr<GnomeCustomShortcut> shortcut,
                                                     const QString& command)
{
    m_gnomeShortcut = std::move(shortcut);
    m_gnomeShortcutCommand = command;
    m_ui->gnomeShortcutRow->setVisible(m_gnomeShortcut != nullptr);
    _showGnomeShortcut();
}

void PreferencesWindowController::addToGnomeShortcutsClicked()
{
    const std::optional<QKeyCombination> key = m_ui->hotkeyRecorder->value();
    if (!m_gnomeShortcut || !key)
        return;
    if (!m_gnomeShortcut->install(*key, QStringLiteral("Kalo"), m_gnomeShortcutCommand))
        m_ui->gnomeShortcutLabel->setText(tr("GNOME's keyboard shortcuts could not be changed."));
    else
        _showGnomeShortcut();
}

void PreferencesWindowController::_showGnomeShortcut()
{
    if (!m_gnomeShortcut)
        return;
    const bool installed = m_gnomeShortcut->isInstalled();
    m_ui->gnomeShortcutLabel->setText(
        installed ? tr("In GNOME's keyboard shortcuts as “Kalo”; clearing the shortcut here takes "
                       "it out again.")
                  : tr("GNOME lets no program take a key of its own. Add the shortcut to GNOME's "
                       "keyboard shortcuts to bring Kalo forward with it."));
    m_ui->gnomeShortcutButton->setVisible(!installed);
    m_ui->gnomeShortcutButton->setEnabled(m_ui->hotkeyRecorder->value().has_value());
}

void PreferencesWindowController::exchangeRatesPopUpChanged()
{
    const QString chosen = m_ui->exchangeRatesPopUp->currentIndex() == 1
                               ? ExchangeRatesController::europeanCentralBank
                               : ExchangeRatesController::off;
    if (chosen == m_defaults.stringForKey(PreferenceKeys::exchangeRates))
        return;
    m_defaults.setObject(chosen, PreferenceKeys::exchangeRates);
    m_notifier.postPreferencesChanges();
}

void PreferencesWindowController::appearancePopUpChanged()
{
    const QString chosen = AppearanceController::settingFromPreference(
        AppearanceController::Preference(m_ui->appearancePopUp->currentIndex()));
    if (chosen == m_defaults.stringForKey(PreferenceKeys::appearance))
        return;
    m_defaults.setObject(chosen, PreferenceKeys::appearance);
    m_notifier.postPreferencesChanges();
}

void PreferencesWindowController::startAtSystemStartupButtonClicked()
{
    startAtLoginHelper()->setStartAtLogin(m_ui->startAtStartupButton->isChecked());
}

void PreferencesWindowController::menuBarCheckBoxClicked()
{
    const bool menuBarMode = m_ui->menuBarModeCheckbox->isChecked();
    if (m_switchModeBlock)
        m_switchModeBlock(menuBarMode);
    else
        qCWarning(lcPreferences, "No mode switch is installed");
}

void PreferencesWindowController::windowWillClose()
{
    // A number typed and not yet taken (the box takes it when it loses the keyboard) counts.
    m_ui->precisionTextField->interpretText();
    // The font chooser belongs to the window and goes with it.
    if (m_fontPanel)
        m_fontPanel->close();
}

bool PreferencesWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}
