// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class FontPanel;
class GnomeCustomShortcut;
class PreferencesNotifier;
class QFont;
class QWidget;
class StartAtLogin;
class UserDefaults;

namespace Ui
{
class PreferencesWindow;
}

// The preferences window: each mode's font, the fraction digits, the global shortcut, the
// appearance, the exchange rates, the mode and start at login. Every change is written at once;
// a change of font, digits, shortcut, appearance or exchange rates is then announced on the
// notifier, so that the running windows follow. The mode is applied by restarting, start at login
// by the autostart entry alone. Escape closes the window.
class PreferencesWindowController final : public QObject
{
    Q_OBJECT
public:
    // The mode switch, called with true for menu-bar mode.
    using SwitchModeBlock = std::function<void(bool menuBarMode)>;

    PreferencesWindowController(UserDefaults& defaults, PreferencesNotifier& notifier,
                                QObject* parent = nullptr);
    ~PreferencesWindowController() override;

    void setSwitchModeBlock(SwitchModeBlock block) { m_switchModeBlock = std::move(block); }

    QWidget* window() const;
    const Ui::PreferencesWindow& ui() const { return *m_ui; }
    // Shows the window and brings it to the front, filled as it was when first loaded.
    void showWindow();

    void chooseDockModeFontButtonClicked();
    void chooseMenuBarModeFontButtonClicked();
    // A face or size picked in the font chooser; only those two count.
    void changeDockFont(const QFont& picked);
    void changeMenuBarFont(const QFont& picked);
    void precisionTextFieldChanged();
    void hotkeyRecordingDidEnd();
    // Where GNOME offers programs no global keys: the shortcut can go into GNOME's own
    // keyboard shortcuts, running `command`, and follows the recorded one from then on.
    void offerGnomeShortcut(std::unique_ptr<GnomeCustomShortcut> shortcut, const QString& command);
    void addToGnomeShortcutsClicked();
    GnomeCustomShortcut* gnomeShortcut() const { return m_gnomeShortcut.get(); }
    void appearancePopUpChanged();
    // Off, or the European Central Bank's daily rates: fetched from then on (see
    // ExchangeRatesController).
    void exchangeRatesPopUpChanged();
    void startAtSystemStartupButtonClicked();
    void menuBarCheckBoxClicked();
    void windowWillClose();

    // The font chooser once it has been opened; it stays open beside the window.
    FontPanel* fontPanel() const;
    StartAtLogin* startAtLoginHelper();

    static constexpr int maximumPrecision = 20;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _windowDidLoad();
    void _chooseFont(const QString& key);
    void _changeFont(const QString& key, const QFont& picked);
    void _showGnomeShortcut();

    UserDefaults& m_defaults;
    PreferencesNotifier& m_notifier;
    SwitchModeBlock m_switchModeBlock;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Ui::PreferencesWindow> m_ui;
    std::unique_ptr<StartAtLogin> m_startAtLoginHelper;
    std::unique_ptr<GnomeCustomShortcut> m_gnomeShortcut;
    QString m_gnomeShortcutCommand;
    // A child of the window.
    FontPanel* m_fontPanel = nullptr;
    // The setting the font chooser edits now.
    QString m_fontKey;
};
