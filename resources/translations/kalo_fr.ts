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
    <message>
        <source>Earlier Versions…</source>
        <translation>Versions antérieures…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>“%1” is not a text file. Kalo imports text in UTF-8, or in UTF-16 with a byte-order mark.</source>
        <translation>« %1 » n’est pas un fichier texte. Kalo importe du texte en UTF-8, ou en UTF-16 avec une marque d’ordre des octets.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 MB, too large to import.</source>
        <translation>« %1 » dépasse %2 Mo : trop grand pour être importé.</translation>
    </message>
    <message>
        <source>“%1” could not be read: %2.</source>
        <translation>« %1 » n’a pas pu être lu : %2.</translation>
    </message>
    <message>
        <source>Kalo has no document to import into.</source>
        <translation>Kalo n’a pas de document où importer.</translation>
    </message>
    <message>
        <source>“%1” could not be written: %2.</source>
        <translation>« %1 » n’a pas pu être écrit : %2.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Text with results (*.txt)</source>
        <translation>Texte avec résultats (*.txt)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Kalo</source>
        <translation>Kalo</translation>
    </message>
    <message>
        <source>Copy Result</source>
        <translation>Copier le résultat</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>CalculatorView</name>
    <message>
        <source>Calculations</source>
        <translation>Calculs</translation>
    </message>
</context>
<context>
    <name>DateProblemText</name>
    <message>
        <source>a plain number added to a date has no unit to go by: write days, weeks, months or years</source>
        <translation>un nombre sans unité ne s’ajoute pas à une date : écrire des jours, des semaines, des mois ou des années</translation>
    </message>
    <message>
        <source>a plain number added to a time has no unit to go by: write h or min</source>
        <translation>un nombre sans unité ne s’ajoute pas à une heure : écrire h ou min</translation>
    </message>
    <message>
        <source>“%1” names more than one time zone: write the zone, such as Europe/Paris</source>
        <translation>« %1 » désigne plus d’un fuseau horaire : écrire le fuseau, par exemple Europe/Paris</translation>
    </message>
    <message>
        <source>“%1” is ambiguous: %2; write the place</source>
        <translation>« %1 » est ambigu : %2 ; écrire le lieu</translation>
    </message>
    <message>
        <source>unknown place or time zone “%1”</source>
        <translation>lieu ou fuseau horaire inconnu « %1 »</translation>
    </message>
    <message>
        <source>there is no date %1</source>
        <translation>la date %1 n’existe pas</translation>
    </message>
    <message>
        <source>there is no time %1</source>
        <translation>l’heure %1 n’existe pas</translation>
    </message>
    <message>
        <source>%1 does not exist that day: the clocks skip it</source>
        <translation>%1 n’existe pas ce jour-là : les horloges la sautent</translation>
    </message>
    <message>
        <source>the weekday does not fit the date %1</source>
        <translation>le jour de la semaine ne correspond pas à la date %1</translation>
    </message>
    <message>
        <source>beyond the calendar: years 1 to 9999</source>
        <translation>hors du calendrier : années 1 à 9999</translation>
    </message>
    <message>
        <source>a month or a year has no fixed length: add it to a date</source>
        <translation>un mois ou une année n’a pas de durée fixe : l’ajouter à une date</translation>
    </message>
    <message>
        <source>a date has no time of day: add whole days, or start from now</source>
        <translation>une date n’a pas d’heure : ajouter des jours entiers, ou partir de maintenant</translation>
    </message>
    <message>
        <source>two dates do not add: subtract them for the days between</source>
        <translation>deux dates ne s’additionnent pas : les soustraire pour les jours entre elles</translation>
    </message>
</context>
<context>
    <name>DockModeController</name>
    <message>
        <source>Menu-bar mode</source>
        <translation>Dans la barre des menus</translation>
    </message>
    <message>
        <source>Switch to menu bar</source>
        <translation>Passer dans la barre des menus</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Occurrence précédente (Maj+F3)</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Occurrence précédente</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Occurrence suivante (F3)</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Occurrence suivante</translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation>Fermer (Échap)</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>Fermer la barre de recherche</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Aucune occurrence</translation>
    </message>
</context>
<context>
    <name>FontPanel</name>
    <message>
        <source>Rent: 1,200 + 8.5%</source>
        <translation>Loyer : 1 200 + 8,5 %</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>&amp;Police :</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Taille :</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Kalo Help</source>
        <translation>Aide de Kalo</translation>
    </message>
    <message>
        <source>The help page is missing: %1</source>
        <translation>La page d’aide est introuvable : %1</translation>
    </message>
</context>
<context>
    <name>KRunnerRunner</name>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Add to Kalo</source>
        <translation>Ajouter à Kalo</translation>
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
    <name>KalocalcOptions</name>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 demande une valeur</translation>
    </message>
    <message>
        <source>unknown locale %1</source>
        <translation>paramètres régionaux inconnus %1</translation>
    </message>
    <message>
        <source>--digits takes a whole number from 0 to %1, not %2</source>
        <translation>--digits attend un nombre entier de 0 à %1, pas %2</translation>
    </message>
    <message>
        <source>Evaluates documents of calculations exactly as Kalo&apos;s editor does, one calculation per line,
and prints each document with the result of every line that has one:</source>
        <translation>Calcule des documents exactement comme l’éditeur de Kalo, un calcul par ligne, et affiche
chaque document avec le résultat de chaque ligne qui en a un :</translation>
    </message>
    <message>
        <source>price: 12.50 * 3	= 37.5</source>
        <translation>prix : 12,50 * 3	= 37,5</translation>
    </message>
    <message>
        <source>Each FILE is one document; with no FILE, or for &quot;-&quot;, the document is read from
standard input. Every line is printed as it stands; a line with a result is followed by a tab, &quot;= &quot;
and the result. Variables (&quot;rate = 7.5&quot;), percentages (&quot;100 + 10%&quot;), functions (sqrt, ln, exp,
round, sum(1; 2; 3) and more: see kalocalc(1)), pi and the running &quot;total&quot; of the lines above
(reset by an empty line) work as in the editor; text in quotes and before a colon is a comment.</source>
        <translation>Chaque FICHIER est un document ; sans FICHIER, ou pour « - », le document est lu sur l’entrée
standard. Chaque ligne est affichée telle quelle ; une ligne qui a un résultat est suivie d’une
tabulation, de « = » et du résultat. Les variables (« taux = 7,5 »), les pourcentages
(« 100 + 10% »), les fonctions (sqrt, ln, exp, round, sum(1; 2; 3) et d’autres : voir
kalocalc(1)), pi et le « total » courant des lignes au-dessus (remis à zéro par une ligne vide)
marchent comme dans l’éditeur ; le texte entre guillemets et avant un deux-points est un
commentaire.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>read and show numbers as in this locale, e.g. en_US or de_DE
(default: the environment&apos;s locale)</source>
        <translation>lire et afficher les nombres comme dans ces paramètres régionaux,
par exemple fr_FR ou en_US (par défaut : ceux de l’environnement)</translation>
    </message>
    <message>
        <source>show at most N fraction digits, 0 to %1, rounding half to even (default %2)</source>
        <translation>afficher au plus N décimales, de 0 à %1, les moitiés arrondies au chiffre pair
(par défaut %2)</translation>
    </message>
    <message>
        <source>show this text</source>
        <translation>afficher ce texte</translation>
    </message>
    <message>
        <source>--csv writes every digit of each result; --digits does not apply</source>
        <translation>--csv écrit chaque chiffre de chaque résultat ; --digits ne s’applique pas</translation>
    </message>
    <message>
        <source>--why says why after a line; --csv has no place for it</source>
        <translation>--why dit pourquoi après une ligne ; --csv n’a pas de place pour cela</translation>
    </message>
    <message>
        <source>after a line without a result, print a tab, &quot;? &quot; and why, as in
&quot;1 / 0	? division by zero&quot;</source>
        <translation>après une ligne sans résultat, écrire une tabulation, « ? » et la raison,
comme dans « 1 / 0	? division par zéro »</translation>
    </message>
    <message>
        <source>show each result with all its digits, &quot;.&quot; as decimal point and no grouping,
and a quantity&apos;s unit after a space</source>
        <translation>afficher chaque résultat avec tous ses chiffres, « . » comme séparateur décimal
et sans séparateur de milliers, l’unité d’une grandeur après une espace</translation>
    </message>
    <message>
        <source>print CSV instead (RFC 4180): a header &quot;line,result,unit&quot;, then each line,
its result with every digit and &quot;.&quot; as decimal point, or nothing, and its unit</source>
        <translation>écrire du CSV à la place (RFC 4180) : l’en-tête « line,result,unit », puis chaque ligne,
son résultat avec tous ses chiffres et « . » comme séparateur décimal ou rien, et son unité</translation>
    </message>
    <message>
        <source>usage: kalocalc [--locale NAME] [--digits N] [--raw] [--csv] [--why] [--rates FILE] [FILE ...]</source>
        <translation>usage : kalocalc [--locale NOM] [--digits N] [--raw] [--csv] [--why] [--rates FICHIER] [FICHIER ...]</translation>
    </message>
    <message>
        <source>convert money with the exchange rates in FILE: the European Central
Bank&apos;s daily XML (eurofxref-daily.xml) or lines such as &quot;1 USD = 0.92 EUR&quot;;
without it only the document&apos;s rates and the euro&apos;s fixed rates apply.
kalocalc never uses the network</source>
        <translation>convertir l’argent avec les taux de change de ce fichier : le XML quotidien de la
Banque centrale européenne (eurofxref-daily.xml) ou des lignes comme « 1 USD = 0.92 EUR » ;
sans lui, seuls les cours du document et les taux fixes de l’euro s’appliquent.
kalocalc n’utilise jamais le réseau</translation>
    </message>
    <message>
        <source>Exit status: 0 when every file was read, 1 when a file could not be read (an error naming it
goes to standard error; for the file of rates, nothing is evaluated), 2 for options
that make no sense.</source>
        <translation>Code de sortie : 0 si chaque fichier a été lu, 1 si un fichier n’a pas pu être lu (une erreur
qui le nomme va sur la sortie d’erreur standard ; pour le fichier de cours, rien n’est calculé),
2 pour des options qui n’ont pas de sens.</translation>
    </message>
</context>
<context>
    <name>KeyboardMenus</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Context Menu</source>
        <translation>Menu contextuel</translation>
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
    <name>MoneyText</name>
    <message>
        <source>no rate for %1 to %2: add a line 1 %1 = … %2, or turn on exchange rates in Preferences</source>
        <translation>pas de cours de %1 en %2 : ajoutez une ligne 1 %1 = … %2, ou activez les taux de change dans les Préférences</translation>
    </message>
    <message>
        <source>no rate for %1 to %2: add a line 1 %1 = … %2, or give a file of rates with --rates</source>
        <translation>pas de cours de %1 en %2 : ajoutez une ligne 1 %1 = … %2, ou donnez un fichier de cours avec --rates</translation>
    </message>
    <message>
        <source>“%1” may be %2: write the code of the one you mean</source>
        <translation>« %1 » peut être %2 : écrivez le code de la devise voulue</translation>
    </message>
    <message>
        <source>European Central Bank reference rates of %1</source>
        <translation>cours de référence de la Banque centrale européenne du %1</translation>
    </message>
    <message>
        <source>the rate on line %1 of %2</source>
        <translation>le cours de la ligne %1 de %2</translation>
    </message>
    <message>
        <source>the rate on line %1</source>
        <translation>le cours de la ligne %1</translation>
    </message>
    <message>
        <source>the fixed euro conversion rate since %1</source>
        <translation>le taux de conversion fixe en euros depuis le %1</translation>
    </message>
    <message>
        <source>These rates are %1 days old.</source>
        <translation>Ces cours datent de %1 jours.</translation>
    </message>
</context>
<context>
    <name>NoResultText</name>
    <message>
        <source>division by zero</source>
        <translation>division par zéro</translation>
    </message>
    <message>
        <source>outside the domain of %1</source>
        <translation>hors du domaine de définition de %1</translation>
    </message>
    <message>
        <source>%1 is undefined at this angle</source>
        <translation>%1 n’est pas défini pour cet angle</translation>
    </message>
    <message>
        <source>beyond the range of numbers</source>
        <translation>hors de la plage des nombres</translation>
    </message>
    <message>
        <source>two numbers with no operator between them</source>
        <translation>deux nombres sans opérateur entre eux</translation>
    </message>
    <message>
        <source>unknown function %1</source>
        <translation>fonction inconnue %1</translation>
    </message>
    <message>
        <source>unknown name %1</source>
        <translation>nom inconnu %1</translation>
    </message>
    <message>
        <source>%1 has no value</source>
        <translation>%1 n’a pas de valeur</translation>
    </message>
    <message>
        <source>%1 needs a value to work on</source>
        <translation>%1 a besoin d’une valeur</translation>
    </message>
    <message>
        <source>incomplete: a number or a name is missing</source>
        <translation>incomplet : il manque un nombre ou un nom</translation>
    </message>
    <message>
        <source>a parenthesis is not closed</source>
        <translation>une parenthèse n’est pas fermée</translation>
    </message>
    <message>
        <source>a closing parenthesis has no opening one</source>
        <translation>une parenthèse fermante n’a pas d’ouvrante</translation>
    </message>
    <message>
        <source>parentheses nested too deeply</source>
        <translation>parenthèses imbriquées trop profondément</translation>
    </message>
    <message>
        <source>%1 needs a whole number</source>
        <translation>%1 demande un nombre entier</translation>
    </message>
    <message>
        <source>“!!” is ambiguous: write (n!)! for a factorial of a factorial</source>
        <translation>« !! » est ambigu : écrire (n!)! pour la factorielle d’une factorielle</translation>
    </message>
    <message>
        <source>“%1” needs a percentage before it</source>
        <translation>« %1 » demande un pourcentage avant lui</translation>
    </message>
    <message>
        <source>a quantity in %1</source>
        <translation>une grandeur en %1</translation>
    </message>
    <message>
        <source>a length</source>
        <translation>une longueur</translation>
    </message>
    <message>
        <source>a mass</source>
        <translation>une masse</translation>
    </message>
    <message>
        <source>a duration</source>
        <translation>une durée</translation>
    </message>
    <message>
        <source>a temperature</source>
        <translation>une température</translation>
    </message>
    <message>
        <source>a temperature difference</source>
        <translation>un écart de température</translation>
    </message>
    <message>
        <source>an angle</source>
        <translation>un angle</translation>
    </message>
    <message>
        <source>an amount of data</source>
        <translation>une quantité de données</translation>
    </message>
    <message>
        <source>an area</source>
        <translation>une aire</translation>
    </message>
    <message>
        <source>a volume</source>
        <translation>un volume</translation>
    </message>
    <message>
        <source>a speed</source>
        <translation>une vitesse</translation>
    </message>
    <message>
        <source>an acceleration</source>
        <translation>une accélération</translation>
    </message>
    <message>
        <source>a force</source>
        <translation>une force</translation>
    </message>
    <message>
        <source>a pressure</source>
        <translation>une pression</translation>
    </message>
    <message>
        <source>an energy</source>
        <translation>une énergie</translation>
    </message>
    <message>
        <source>a power</source>
        <translation>une puissance</translation>
    </message>
    <message>
        <source>a frequency</source>
        <translation>une fréquence</translation>
    </message>
    <message>
        <source>a data rate</source>
        <translation>un débit de données</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un nombre</translation>
    </message>
    <message>
        <source>%1 and %2 do not add</source>
        <translation>%1 et %2 ne s’additionnent pas</translation>
    </message>
    <message>
        <source>%1 does not convert to %2</source>
        <translation>%1 ne se convertit pas en %2</translation>
    </message>
    <message>
        <source>a number without a unit does not convert to %1</source>
        <translation>un nombre sans unité ne se convertit pas en %1</translation>
    </message>
    <message>
        <source>%1 takes a number without a unit</source>
        <translation>%1 ne prend qu’un nombre sans unité</translation>
    </message>
    <message>
        <source>a quantity is raised only to whole powers</source>
        <translation>une grandeur ne s’élève qu’à des puissances entières</translation>
    </message>
    <message>
        <source>the root of %1 is no unit</source>
        <translation>la racine de %1 n’est pas une unité</translation>
    </message>
    <message>
        <source>the unit has too many parts</source>
        <translation>l’unité a trop de parties</translation>
    </message>
</context>
<context>
    <name>NumberMomentaryButton</name>
    <message>
        <source>Line %1</source>
        <translation>Ligne %1</translation>
    </message>
    <message>
        <source>Result of line %1, %2</source>
        <translation>Résultat de la ligne %1, %2</translation>
    </message>
    <message>
        <source>%1, result %2</source>
        <translation>%1, résultat %2</translation>
    </message>
    <message>
        <source>Full value %1</source>
        <translation>Valeur complète %1</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
</context>
<context>
    <name>PortalGlobalShortcut</name>
    <message>
        <source>Bring Kalo forward</source>
        <translation>Faire passer Kalo au premier plan</translation>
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
        <source>Appearance:</source>
        <translation>Apparence :</translation>
    </message>
    <message>
        <source>Match the desktop</source>
        <translation>Suivre le bureau</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Start Kalo when I log in</source>
        <translation>Lancer Kalo à l’ouverture de session</translation>
    </message>
    <message>
        <source>Run in the menu bar (Kalo restarts)</source>
        <translation>Dans la barre des menus (Kalo redémarre)</translation>
    </message>
    <message>
        <source>Add to GNOME</source>
        <translation>Ajouter à GNOME</translation>
    </message>
    <message>
        <source>Exchange rates:</source>
        <translation>Taux de change :</translation>
    </message>
    <message>
        <source>Kalo fetches the bank&apos;s rates once a day, after the bank publishes them, and keeps the last ones for use without a network. Off, Kalo contacts no one for them.</source>
        <translation>Kalo récupère les cours de la banque une fois par jour, après leur publication, et garde les derniers pour travailler sans réseau. Désactivé, Kalo ne contacte personne pour eux.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivés</translation>
    </message>
    <message>
        <source>The European Central Bank&apos;s daily reference rates</source>
        <translation>Les cours de référence quotidiens de la Banque centrale européenne</translation>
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
    <message>
        <source>GNOME&apos;s keyboard shortcuts could not be changed.</source>
        <translation>Les raccourcis clavier de GNOME n’ont pas pu être modifiés.</translation>
    </message>
    <message>
        <source>In GNOME&apos;s keyboard shortcuts as “Kalo”; clearing the shortcut here takes it out again.</source>
        <translation>Dans les raccourcis clavier de GNOME sous le nom « Kalo » ; effacer le raccourci ici l’en retire.</translation>
    </message>
    <message>
        <source>GNOME lets no program take a key of its own. Add the shortcut to GNOME&apos;s keyboard shortcuts to bring Kalo forward with it.</source>
        <translation>GNOME ne laisse aucun programme prendre une touche à lui. Ajoutez le raccourci aux raccourcis clavier de GNOME pour faire venir Kalo au premier plan avec.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The update information could not be read.</source>
        <translation>Les informations de mise à jour n’ont pas pu être lues.</translation>
    </message>
    <message>
        <source>The update information names no version.</source>
        <translation>Les informations de mise à jour n’indiquent aucune version.</translation>
    </message>
    <message>
        <source>The update information names no download page.</source>
        <translation>Les informations de mise à jour n’indiquent aucune page de téléchargement.</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Press shortcut</source>
        <translation>Appuyez sur un raccourci</translation>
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
    <name>StorageAlerts</name>
    <message>
        <source>Your document is too large for Kalo to open (%1; Kalo opens documents of up to %2).</source>
        <translation>Votre document est trop volumineux pour que Kalo l’ouvre (%1 ; Kalo ouvre les documents jusqu’à %2).</translation>
    </message>
    <message>
        <source>Your document could not be read (%1).</source>
        <translation>Votre document n’a pas pu être lu (%1).</translation>
    </message>
    <message>
        <source>It could not be moved aside and is still at %1. Kalo starts with an empty document; copy that file elsewhere before you type.</source>
        <translation>Il n’a pas pu être mis de côté et se trouve toujours à l’emplacement %1. Kalo démarre avec un document vide ; copiez ce fichier ailleurs avant de taper.</translation>
    </message>
    <message>
        <source>It was kept, unchanged, as %1. Kalo starts with an empty document.</source>
        <translation>Il a été conservé, sans modification, sous le nom %1. Kalo démarre avec un document vide.</translation>
    </message>
    <message>
        <source>Document Kept Aside</source>
        <translation>Document mis de côté</translation>
    </message>
    <message>
        <source>Document Not Saved</source>
        <translation>Document non enregistré</translation>
    </message>
    <message>
        <source>Kalo can’t save your document to %1.</source>
        <translation>Kalo ne peut pas enregistrer votre document dans %1.</translation>
    </message>
    <message>
        <source>It stays in this window, and Kalo keeps trying to save it every few seconds. Make room on the disk or let Kalo write to that folder, and it will be saved.</source>
        <translation>Il reste dans cette fenêtre, et Kalo réessaie de l’enregistrer à quelques secondes d’intervalle. Libérez de l’espace sur le disque ou autorisez Kalo à écrire dans ce dossier, et il sera enregistré.</translation>
    </message>
    <message>
        <source>It is the newest of the earlier versions now (Earlier Versions… in the menu). Restore makes it the document again; the text in the window is kept as an earlier version first, and Ctrl+Z takes the restore back.</source>
        <translation>C’est maintenant la plus récente des versions antérieures (Versions antérieures… dans le menu). Restaurer en refait le document ; le texte de la fenêtre est d’abord conservé comme version antérieure, et Ctrl+Z annule la restauration.</translation>
    </message>
    <message>
        <source>It is in %1, as it could not be kept among the earlier versions. Restore makes it the document again; until then Kalo offers it at every start.</source>
        <translation>Il se trouve dans %1, car il n’a pas pu être conservé parmi les versions antérieures. Restaurer en refait le document ; d’ici là, Kalo le propose à chaque démarrage.</translation>
    </message>
    <message>
        <source>Unsaved Text Kept</source>
        <translation>Texte non enregistré conservé</translation>
    </message>
    <message>
        <source>When Kalo last ended (%1), it could not save your document. The text it could not save was kept.</source>
        <translation>Lorsque Kalo s’est arrêté la dernière fois (%1), il n’a pas pu enregistrer votre document. Le texte qu’il n’a pas pu enregistrer a été conservé.</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurer</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>%1 ne peut pas être écrit : %2.</translation>
    </message>
    <message>
        <source>Try again once there is room on the disk, or copy the text and keep it elsewhere. If you quit anyway, Kalo writes the text to an emergency copy where it still can and offers it the next time it starts.</source>
        <translation>Réessayez dès qu’il y a de la place sur le disque, ou copiez le texte et gardez-le ailleurs. Si vous quittez quand même, Kalo écrit le texte dans une copie de secours là où il le peut encore et la propose au prochain démarrage.</translation>
    </message>
    <message>
        <source>Quit Without Saving?</source>
        <translation>Quitter sans enregistrer ?</translation>
    </message>
    <message>
        <source>Kalo can’t save your document, so your latest changes are only in this window.</source>
        <translation>Kalo ne peut pas enregistrer votre document : vos dernières modifications ne sont que dans cette fenêtre.</translation>
    </message>
    <message>
        <source>&amp;Try Again</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message>
        <source>&amp;Copy Text</source>
        <translation>&amp;Copier le texte</translation>
    </message>
    <message>
        <source>&amp;Quit Anyway</source>
        <translation>&amp;Quitter quand même</translation>
    </message>
    <message>
        <source>The text is on the clipboard now. Paste it somewhere safe before you quit: the clipboard empties when Kalo ends.</source>
        <translation>Le texte est maintenant dans le presse-papiers. Collez-le en lieu sûr avant de quitter : le presse-papiers se vide quand Kalo s’arrête.</translation>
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
    <name>Updater</name>
    <message>
        <source>The update address is not an http or https address.</source>
        <translation>L’adresse de mise à jour n’est pas une adresse http ou https.</translation>
    </message>
    <message>
        <source>The update server answered with status %1.</source>
        <translation>Le serveur de mise à jour a répondu avec le statut %1.</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour de logiciels</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>Kalo est à jour.</translation>
    </message>
    <message>
        <source>Kalo %1 is the newest version.</source>
        <translation>Kalo %1 est la version la plus récente.</translation>
    </message>
    <message>
        <source>Kalo can’t check for updates now.</source>
        <translation>Kalo ne peut pas rechercher de mises à jour pour le moment.</translation>
    </message>
    <message>
        <source>A new version of Kalo is available!</source>
        <translation>Une nouvelle version de Kalo est disponible !</translation>
    </message>
    <message>
        <source>Kalo %1 is out; you have %2. Would you like to open its download page?</source>
        <translation>Kalo %1 est sorti ; vous avez la version %2. Voulez-vous ouvrir sa page de téléchargement ?</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Ouvrir la page de téléchargement</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Recherche de mises à jour…</translation>
    </message>
    <message>
        <source>The update server’s answer is too large to be update information.</source>
        <translation>La réponse du serveur de mise à jour est trop grande pour être une information de mise à jour.</translation>
    </message>
    <message>
        <source>The update server did not answer within %1 seconds.</source>
        <translation>Le serveur de mise à jour n’a pas répondu en %1 secondes.</translation>
    </message>
    <message>
        <source>The update server sent Kalo on to an address it does not follow.</source>
        <translation>Le serveur de mise à jour a redirigé Kalo vers une adresse qu’il ne suit pas.</translation>
    </message>
    <message>
        <source>The update server can’t be reached.</source>
        <translation>Le serveur de mise à jour est injoignable.</translation>
    </message>
</context>
<context>
    <name>VersionsWindow</name>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Earlier Versions</source>
        <translation>Versions antérieures</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>First line</source>
        <translation>Première ligne</translation>
    </message>
    <message>
        <source>Earlier versions that could not be read, not listed: %1</source>
        <translation>Versions antérieures illisibles, non listées : %1</translation>
    </message>
    <message>
        <source>No earlier versions yet. Kalo keeps them as you work.</source>
        <translation>Pas encore de versions antérieures. Kalo les garde pendant que vous travaillez.</translation>
    </message>
    <message>
        <source>This version can no longer be read: %1</source>
        <translation>Cette version ne peut plus être lue : %1</translation>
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
<context>
    <name>ZoneAbbreviations</name>
    <message>
        <source>the time of India, Israel or Ireland</source>
        <translation>l’heure de l’Inde, d’Israël ou de l’Irlande</translation>
    </message>
    <message>
        <source>the time of the central United States, China or Cuba</source>
        <translation>l’heure du centre des États-Unis, de la Chine ou de Cuba</translation>
    </message>
    <message>
        <source>British summer time or the time of Bangladesh</source>
        <translation>l’heure d’été britannique ou l’heure du Bangladesh</translation>
    </message>
    <message>
        <source>the time of the Atlantic or of Arabia</source>
        <translation>l’heure de l’Atlantique ou de l’Arabie</translation>
    </message>
    <message>
        <source>the time of the Gulf or of South Georgia</source>
        <translation>l’heure du Golfe ou de la Géorgie du Sud</translation>
    </message>
    <message>
        <source>the time of Samoa or of Singapore</source>
        <translation>l’heure des Samoa ou de Singapour</translation>
    </message>
</context>
<context>
    <name>kalocalc</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>l’entrée standard</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>impossible d’écrire la sortie : %1</translation>
    </message>
    <message>
        <source>cannot read the rates in %1: %2</source>
        <translation>impossible de lire les cours de %1 : %2</translation>
    </message>
</context>
</TS>
