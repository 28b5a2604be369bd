<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Kalo Help</source>
        <translation>Aide de Kalo</translation>
    </message>
    <message>
        <source>About Kalo</source>
        <translation>À propos de Kalo</translation>
    </message>
    <message>
        <source>Quit Kalo</source>
        <translation>Quitter Kalo</translation>
    </message>
    <message>
        <source>&lt;b&gt;Kalo&lt;/b&gt; %1&lt;p&gt;A notepad that calculates: one calculation per line, results at the right.&lt;/p&gt;</source>
        <translation>&lt;b&gt;Kalo&lt;/b&gt; %1&lt;p&gt;Un bloc-notes qui calcule : un calcul par ligne, les résultats à droite.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>DockModeController</name>
    <message>
        <source>Menu-bar mode</source>
        <translation>Dans la barre des menus</translation>
    </message>
</context>
<context>
    <name>KaloEngine</name>
    <message>
        <source>total</source>
        <translation>total</translation>
    </message>
</context>
<context>
    <name>MenuBarContentView</name>
    <message>
        <source>Switch to dock</source>
        <translation>En fenêtre</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
</context>
<context>
    <name>MenuBarModeController</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Switch to dock</source>
        <translation>En fenêtre</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Window font:</source>
        <translation>Police de la fenêtre :</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Menu bar font:</source>
        <translation>Police de la barre des menus :</translation>
    </message>
    <message>
        <source>Decimal places:</source>
        <translation>Décimales :</translation>
    </message>
    <message>
        <source>At most this many digits after the decimal point, 0 to 20</source>
        <translation>Au plus ce nombre de chiffres après la virgule, de 0 à 20</translation>
    </message>
    <message>
        <source>Global shortcut:</source>
        <translation>Raccourci global :</translation>
    </message>
    <message>
        <source>Brings Kalo forward from any program. Use Ctrl, Alt or Shift with a key.</source>
        <translation>Fait passer Kalo au premier plan depuis n’importe quel programme. Ctrl, Alt ou Maj avec une touche.</translation>
    </message>
    <message>
        <source>Start Kalo when I log in</source>
        <translation>Lancer Kalo à l’ouverture de session</translation>
    </message>
    <message>
        <source>Run in the menu bar (Kalo restarts)</source>
        <translation>Dans la barre des menus (Kalo redémarre)</translation>
    </message>
</context>
<context>
    <name>PreferencesWindowController</name>
    <message>
        <source>Window Font</source>
        <translation>Police de la fenêtre</translation>
    </message>
    <message>
        <source>Menu Bar Font</source>
        <translation>Police de la barre des menus</translation>
    </message>
</context>
<context>
    <name>StartAtLogin</name>
    <message>
        <source>Starts Kalo unless it is already running</source>
        <translation>Lance Kalo s’il n’est pas déjà lancé</translation>
    </message>
</context>
<context>
    <name>TitleBarControl</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>WelcomeWindow</name>
    <message>
        <source>Welcome to Kalo</source>
        <translation>Bienvenue dans Kalo</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
</context>
</TS>
