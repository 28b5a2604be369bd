<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Kalo Help</source>
        <translation>Kalo-Hilfe</translation>
    </message>
    <message>
        <source>About Kalo</source>
        <translation>Über Kalo</translation>
    </message>
    <message>
        <source>Quit Kalo</source>
        <translation>Kalo beenden</translation>
    </message>
    <message>
        <source>&lt;b&gt;Kalo&lt;/b&gt; %1&lt;p&gt;A notepad that calculates: one calculation per line, results at the right.&lt;/p&gt;</source>
        <translation>&lt;b&gt;Kalo&lt;/b&gt; %1&lt;p&gt;Ein Notizblock, der rechnet: eine Rechnung pro Zeile, die Ergebnisse rechts daneben.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>DockModeController</name>
    <message>
        <source>Menu-bar mode</source>
        <translation>In der Menüleiste</translation>
    </message>
</context>
<context>
    <name>KaloEngine</name>
    <message>
        <source>total</source>
        <translation>Summe</translation>
    </message>
</context>
<context>
    <name>MenuBarContentView</name>
    <message>
        <source>Switch to dock</source>
        <translation>Als Fenster</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>MenuBarModeController</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Switch to dock</source>
        <translation>Als Fenster</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Window font:</source>
        <translation>Schrift im Fenster:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Menu bar font:</source>
        <translation>Schrift in der Menüleiste:</translation>
    </message>
    <message>
        <source>Decimal places:</source>
        <translation>Nachkommastellen:</translation>
    </message>
    <message>
        <source>At most this many digits after the decimal point, 0 to 20</source>
        <translation>Höchstens so viele Stellen nach dem Komma, 0 bis 20</translation>
    </message>
    <message>
        <source>Global shortcut:</source>
        <translation>Globales Tastenkürzel:</translation>
    </message>
    <message>
        <source>Brings Kalo forward from any program. Use Ctrl, Alt or Shift with a key.</source>
        <translation>Holt Kalo aus jedem Programm nach vorn. Strg, Alt oder Umschalt mit einer Taste.</translation>
    </message>
    <message>
        <source>Start Kalo when I log in</source>
        <translation>Kalo beim Anmelden starten</translation>
    </message>
    <message>
        <source>Run in the menu bar (Kalo restarts)</source>
        <translation>In der Menüleiste ausführen (Kalo startet neu)</translation>
    </message>
</context>
<context>
    <name>PreferencesWindowController</name>
    <message>
        <source>Window Font</source>
        <translation>Schrift im Fenster</translation>
    </message>
    <message>
        <source>Menu Bar Font</source>
        <translation>Schrift in der Menüleiste</translation>
    </message>
</context>
<context>
    <name>StartAtLogin</name>
    <message>
        <source>Starts Kalo unless it is already running</source>
        <translation>Startet Kalo, sofern es nicht schon läuft</translation>
    </message>
</context>
<context>
    <name>TitleBarControl</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoomen</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>WelcomeWindow</name>
    <message>
        <source>Welcome to Kalo</source>
        <translation>Willkommen bei Kalo</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
</TS>
