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
    <message>
        <source>Earlier Versions…</source>
        <translation>Frühere Versionen …</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>“%1” is not a text file. Kalo imports text in UTF-8, or in UTF-16 with a byte-order mark.</source>
        <translation>„%1“ ist keine Textdatei. Kalo importiert Text in UTF-8 oder in UTF-16 mit Byte-Order-Mark.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 MB, too large to import.</source>
        <translation>„%1“ ist größer als %2 MB und zu groß zum Importieren.</translation>
    </message>
    <message>
        <source>“%1” could not be read: %2.</source>
        <translation>„%1“ konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Kalo has no document to import into.</source>
        <translation>Kalo hat kein Dokument, in das importiert werden könnte.</translation>
    </message>
    <message>
        <source>“%1” could not be written: %2.</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Text with results (*.txt)</source>
        <translation>Text mit Ergebnissen (*.txt)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Kalo</source>
        <translation>Kalo</translation>
    </message>
    <message>
        <source>Copy Result</source>
        <translation>Ergebnis kopieren</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>CalculatorView</name>
    <message>
        <source>Calculations</source>
        <translation>Rechnungen</translation>
    </message>
</context>
<context>
    <name>DateProblemText</name>
    <message>
        <source>a plain number added to a date has no unit to go by: write days, weeks, months or years</source>
        <translation>eine Zahl ohne Einheit lässt sich nicht zu einem Datum zählen: Tage, Wochen, Monate oder Jahre schreiben</translation>
    </message>
    <message>
        <source>a plain number added to a time has no unit to go by: write h or min</source>
        <translation>eine Zahl ohne Einheit lässt sich nicht zu einer Uhrzeit zählen: h oder min schreiben</translation>
    </message>
    <message>
        <source>“%1” names more than one time zone: write the zone, such as Europe/Paris</source>
        <translation>„%1“ nennt mehr als eine Zeitzone: die Zone schreiben, etwa Europe/Berlin</translation>
    </message>
    <message>
        <source>“%1” is ambiguous: %2; write the place</source>
        <translation>„%1“ ist mehrdeutig: %2; den Ort schreiben</translation>
    </message>
    <message>
        <source>unknown place or time zone “%1”</source>
        <translation>unbekannter Ort oder unbekannte Zeitzone „%1“</translation>
    </message>
    <message>
        <source>there is no date %1</source>
        <translation>das Datum %1 gibt es nicht</translation>
    </message>
    <message>
        <source>there is no time %1</source>
        <translation>die Uhrzeit %1 gibt es nicht</translation>
    </message>
    <message>
        <source>%1 does not exist that day: the clocks skip it</source>
        <translation>%1 gibt es an dem Tag nicht: die Uhren überspringen die Zeit</translation>
    </message>
    <message>
        <source>the weekday does not fit the date %1</source>
        <translation>der Wochentag passt nicht zum Datum %1</translation>
    </message>
    <message>
        <source>beyond the calendar: years 1 to 9999</source>
        <translation>außerhalb des Kalenders: Jahre 1 bis 9999</translation>
    </message>
    <message>
        <source>a month or a year has no fixed length: add it to a date</source>
        <translation>ein Monat oder ein Jahr hat keine feste Länge: zu einem Datum zählen</translation>
    </message>
    <message>
        <source>a date has no time of day: add whole days, or start from now</source>
        <translation>ein Datum hat keine Uhrzeit: ganze Tage zählen oder von jetzt ausgehen</translation>
    </message>
    <message>
        <source>two dates do not add: subtract them for the days between</source>
        <translation>zwei Daten lassen sich nicht addieren: für die Tage dazwischen subtrahieren</translation>
    </message>
</context>
<context>
    <name>DockModeController</name>
    <message>
        <source>Menu-bar mode</source>
        <translation>In der Menüleiste</translation>
    </message>
    <message>
        <source>Switch to menu bar</source>
        <translation>In die Menüleiste wechseln</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Vorheriger Treffer (Umschalt+F3)</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Nächster Treffer (F3)</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>Suchleiste schließen</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
</context>
<context>
    <name>FontPanel</name>
    <message>
        <source>Rent: 1,200 + 8.5%</source>
        <translation>Miete: 1.200 + 8,5%</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>&amp;Schrift:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Kalo Help</source>
        <translation>Kalo-Hilfe</translation>
    </message>
    <message>
        <source>The help page is missing: %1</source>
        <translation>Die Hilfeseite fehlt: %1</translation>
    </message>
</context>
<context>
    <name>KRunnerRunner</name>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Add to Kalo</source>
        <translation>Zu Kalo hinzufügen</translation>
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
    <name>KalocalcOptions</name>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>unknown locale %1</source>
        <translation>unbekanntes Gebietsschema %1</translation>
    </message>
    <message>
        <source>--digits takes a whole number from 0 to %1, not %2</source>
        <translation>--digits verlangt eine ganze Zahl von 0 bis %1, nicht %2</translation>
    </message>
    <message>
        <source>Evaluates documents of calculations exactly as Kalo&apos;s editor does, one calculation per line,
and prints each document with the result of every line that has one:</source>
        <translation>Rechnet Dokumente genau so wie der Editor von Kalo, eine Rechnung pro Zeile, und gibt
jedes Dokument mit dem Ergebnis jeder Zeile aus, die eines hat:</translation>
    </message>
    <message>
        <source>price: 12.50 * 3	= 37.5</source>
        <translation>Preis: 12,50 * 3	= 37,5</translation>
    </message>
    <message>
        <source>Each FILE is one document; with no FILE, or for &quot;-&quot;, the document is read from
standard input. Every line is printed as it stands; a line with a result is followed by a tab, &quot;= &quot;
and the result. Variables (&quot;rate = 7.5&quot;), percentages (&quot;100 + 10%&quot;), functions (sqrt, ln, exp,
round, sum(1; 2; 3) and more: see kalocalc(1)), pi and the running &quot;total&quot; of the lines above
(reset by an empty line) work as in the editor; text in quotes and before a colon is a comment.</source>
        <translation>Jede DATEI ist ein Dokument; ohne DATEI oder für „-“ wird das Dokument von der Standardeingabe
gelesen. Jede Zeile wird ausgegeben, wie sie ist; auf eine Zeile mit Ergebnis folgen ein Tabulator,
„= “ und das Ergebnis. Variablen („zins = 7,5“), Prozente („100 + 10%“), Funktionen (sqrt, ln,
exp, round, sum(1; 2; 3) und weitere: siehe kalocalc(1)), pi und die laufende „Summe“ der Zeilen
darüber (eine leere Zeile beginnt sie neu) wirken wie im Editor; Text in Anführungszeichen und vor
einem Doppelpunkt ist ein Kommentar.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>read and show numbers as in this locale, e.g. en_US or de_DE
(default: the environment&apos;s locale)</source>
        <translation>Zahlen wie in diesem Gebietsschema lesen und zeigen, z. B. de_DE oder en_US
(Vorgabe: das Gebietsschema der Umgebung)</translation>
    </message>
    <message>
        <source>show at most N fraction digits, 0 to %1, rounding half to even (default %2)</source>
        <translation>höchstens N Nachkommastellen zeigen, 0 bis %1, Hälften zur geraden Ziffer gerundet
(Vorgabe %2)</translation>
    </message>
    <message>
        <source>show this text</source>
        <translation>diesen Text zeigen</translation>
    </message>
    <message>
        <source>--csv writes every digit of each result; --digits does not apply</source>
        <translation>--csv schreibt jede Ziffer jedes Ergebnisses; --digits gilt hier nicht</translation>
    </message>
    <message>
        <source>--why says why after a line; --csv has no place for it</source>
        <translation>--why sagt nach einer Zeile, warum; in --csv ist dafür kein Platz</translation>
    </message>
    <message>
        <source>after a line without a result, print a tab, &quot;? &quot; and why, as in
&quot;1 / 0	? division by zero&quot;</source>
        <translation>nach einer Zeile ohne Ergebnis einen Tabulator, „? “ und den Grund ausgeben,
wie in „1 / 0	? Division durch null“</translation>
    </message>
    <message>
        <source>show each result with all its digits, &quot;.&quot; as decimal point and no grouping,
and a quantity&apos;s unit after a space</source>
        <translation>jedes Ergebnis mit allen Ziffern zeigen, mit „.“ als Dezimalzeichen und ohne
Tausendertrennung, die Einheit einer Größe nach einem Leerzeichen</translation>
    </message>
    <message>
        <source>print CSV instead (RFC 4180): a header &quot;line,result,unit&quot;, then each line,
its result with every digit and &quot;.&quot; as decimal point, or nothing, and its unit</source>
        <translation>stattdessen CSV ausgeben (RFC 4180): die Kopfzeile „line,result,unit“, dann jede Zeile,
ihr Ergebnis mit allen Ziffern und „.“ als Dezimalzeichen oder nichts, und ihre Einheit</translation>
    </message>
    <message>
        <source>usage: kalocalc [--locale NAME] [--digits N] [--raw] [--csv] [--why] [--rates FILE] [FILE ...]</source>
        <translation>Aufruf: kalocalc [--locale NAME] [--digits N] [--raw] [--csv] [--why] [--rates DATEI] [DATEI ...]</translation>
    </message>
    <message>
        <source>convert money with the exchange rates in FILE: the European Central
Bank&apos;s daily XML (eurofxref-daily.xml) or lines such as &quot;1 USD = 0.92 EUR&quot;;
without it only the document&apos;s rates and the euro&apos;s fixed rates apply.
kalocalc never uses the network</source>
        <translation>Geld mit den Wechselkursen dieser Datei umrechnen: dem täglichen XML der
Europäischen Zentralbank (eurofxref-daily.xml) oder Zeilen wie „1 USD = 0.92 EUR“;
ohne sie gelten nur die Kurse des Dokuments und die festen Kurse des Euro.
kalocalc nutzt nie das Netz</translation>
    </message>
    <message>
        <source>Exit status: 0 when every file was read, 1 when a file could not be read (an error naming it
goes to standard error; for the file of rates, nothing is evaluated), 2 for options
that make no sense.</source>
        <translation>Rückgabewert: 0, wenn jede Datei gelesen wurde, 1, wenn eine Datei nicht gelesen werden konnte
(ein Fehler mit ihrem Namen geht an die Standardfehlerausgabe; bei der Datei mit Kursen wird
nichts berechnet), 2 bei unsinnigen Optionen.</translation>
    </message>
</context>
<context>
    <name>KeyboardMenus</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Context Menu</source>
        <translation>Kontextmenü</translation>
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
    <name>MoneyText</name>
    <message>
        <source>no rate for %1 to %2: add a line 1 %1 = … %2, or turn on exchange rates in Preferences</source>
        <translation>kein Kurs von %1 in %2: eine Zeile 1 %1 = … %2 hinzufügen oder die Wechselkurse in den Einstellungen einschalten</translation>
    </message>
    <message>
        <source>no rate for %1 to %2: add a line 1 %1 = … %2, or give a file of rates with --rates</source>
        <translation>kein Kurs von %1 in %2: eine Zeile 1 %1 = … %2 hinzufügen oder mit --rates eine Datei mit Kursen angeben</translation>
    </message>
    <message>
        <source>“%1” may be %2: write the code of the one you mean</source>
        <translation>„%1“ kann %2 sein: den Code der gemeinten Währung schreiben</translation>
    </message>
    <message>
        <source>European Central Bank reference rates of %1</source>
        <translation>Referenzkurse der Europäischen Zentralbank vom %1</translation>
    </message>
    <message>
        <source>the rate on line %1 of %2</source>
        <translation>der Kurs in Zeile %1 von %2</translation>
    </message>
    <message>
        <source>the rate on line %1</source>
        <translation>der Kurs in Zeile %1</translation>
    </message>
    <message>
        <source>the fixed euro conversion rate since %1</source>
        <translation>der feste Euro-Umrechnungskurs seit dem %1</translation>
    </message>
    <message>
        <source>These rates are %1 days old.</source>
        <translation>Diese Kurse sind %1 Tage alt.</translation>
    </message>
</context>
<context>
    <name>NoResultText</name>
    <message>
        <source>division by zero</source>
        <translation>Division durch null</translation>
    </message>
    <message>
        <source>outside the domain of %1</source>
        <translation>außerhalb des Definitionsbereichs von %1</translation>
    </message>
    <message>
        <source>%1 is undefined at this angle</source>
        <translation>%1 ist bei diesem Winkel nicht definiert</translation>
    </message>
    <message>
        <source>beyond the range of numbers</source>
        <translation>außerhalb des Zahlenbereichs</translation>
    </message>
    <message>
        <source>two numbers with no operator between them</source>
        <translation>zwei Zahlen ohne Rechenzeichen dazwischen</translation>
    </message>
    <message>
        <source>unknown function %1</source>
        <translation>unbekannte Funktion %1</translation>
    </message>
    <message>
        <source>unknown name %1</source>
        <translation>unbekannter Name %1</translation>
    </message>
    <message>
        <source>%1 has no value</source>
        <translation>%1 hat keinen Wert</translation>
    </message>
    <message>
        <source>%1 needs a value to work on</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>incomplete: a number or a name is missing</source>
        <translation>unvollständig: eine Zahl oder ein Name fehlt</translation>
    </message>
    <message>
        <source>a parenthesis is not closed</source>
        <translation>eine Klammer ist nicht geschlossen</translation>
    </message>
    <message>
        <source>a closing parenthesis has no opening one</source>
        <translation>zu einer schließenden Klammer fehlt die öffnende</translation>
    </message>
    <message>
        <source>parentheses nested too deeply</source>
        <translation>Klammern zu tief verschachtelt</translation>
    </message>
    <message>
        <source>%1 needs a whole number</source>
        <translation>%1 braucht eine ganze Zahl</translation>
    </message>
    <message>
        <source>“!!” is ambiguous: write (n!)! for a factorial of a factorial</source>
        <translation>„!!“ ist mehrdeutig: (n!)! schreiben für die Fakultät einer Fakultät</translation>
    </message>
    <message>
        <source>“%1” needs a percentage before it</source>
        <translation>vor „%1“ muss ein Prozentsatz stehen</translation>
    </message>
    <message>
        <source>a quantity in %1</source>
        <translation>eine Größe in %1</translation>
    </message>
    <message>
        <source>a length</source>
        <translation>eine Länge</translation>
    </message>
    <message>
        <source>a mass</source>
        <translation>eine Masse</translation>
    </message>
    <message>
        <source>a duration</source>
        <translation>eine Dauer</translation>
    </message>
    <message>
        <source>a temperature</source>
        <translation>eine Temperatur</translation>
    </message>
    <message>
        <source>a temperature difference</source>
        <translation>ein Temperaturunterschied</translation>
    </message>
    <message>
        <source>an angle</source>
        <translation>ein Winkel</translation>
    </message>
    <message>
        <source>an amount of data</source>
        <translation>eine Datenmenge</translation>
    </message>
    <message>
        <source>an area</source>
        <translation>eine Fläche</translation>
    </message>
    <message>
        <source>a volume</source>
        <translation>ein Volumen</translation>
    </message>
    <message>
        <source>a speed</source>
        <translation>eine Geschwindigkeit</translation>
    </message>
    <message>
        <source>an acceleration</source>
        <translation>eine Beschleunigung</translation>
    </message>
    <message>
        <source>a force</source>
        <translation>eine Kraft</translation>
    </message>
    <message>
        <source>a pressure</source>
        <translation>ein Druck</translation>
    </message>
    <message>
        <source>an energy</source>
        <translation>eine Energie</translation>
    </message>
    <message>
        <source>a power</source>
        <translation>eine Leistung</translation>
    </message>
    <message>
        <source>a frequency</source>
        <translation>eine Frequenz</translation>
    </message>
    <message>
        <source>a data rate</source>
        <translation>eine Datenrate</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>%1 and %2 do not add</source>
        <translation>%1 und %2 lassen sich nicht addieren</translation>
    </message>
    <message>
        <source>%1 does not convert to %2</source>
        <translation>%1 lässt sich nicht in %2 umrechnen</translation>
    </message>
    <message>
        <source>a number without a unit does not convert to %1</source>
        <translation>eine Zahl ohne Einheit lässt sich nicht in %1 umrechnen</translation>
    </message>
    <message>
        <source>%1 takes a number without a unit</source>
        <translation>%1 nimmt nur eine Zahl ohne Einheit</translation>
    </message>
    <message>
        <source>a quantity is raised only to whole powers</source>
        <translation>eine Größe lässt sich nur mit ganzen Zahlen potenzieren</translation>
    </message>
    <message>
        <source>the root of %1 is no unit</source>
        <translation>die Wurzel aus %1 ist keine Einheit</translation>
    </message>
    <message>
        <source>the unit has too many parts</source>
        <translation>die Einheit hat zu viele Teile</translation>
    </message>
</context>
<context>
    <name>NumberMomentaryButton</name>
    <message>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Result of line %1, %2</source>
        <translation>Ergebnis der Zeile %1, %2</translation>
    </message>
    <message>
        <source>%1, result %2</source>
        <translation>%1, Ergebnis %2</translation>
    </message>
    <message>
        <source>Full value %1</source>
        <translation>Voller Wert %1</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
</context>
<context>
    <name>PortalGlobalShortcut</name>
    <message>
        <source>Bring Kalo forward</source>
        <translation>Kalo nach vorn holen</translation>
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
        <source>Appearance:</source>
        <translation>Erscheinungsbild:</translation>
    </message>
    <message>
        <source>Match the desktop</source>
        <translation>Wie die Arbeitsumgebung</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Start Kalo when I log in</source>
        <translation>Kalo beim Anmelden starten</translation>
    </message>
    <message>
        <source>Run in the menu bar (Kalo restarts)</source>
        <translation>In der Menüleiste ausführen (Kalo startet neu)</translation>
    </message>
    <message>
        <source>Add to GNOME</source>
        <translation>Zu GNOME hinzufügen</translation>
    </message>
    <message>
        <source>Exchange rates:</source>
        <translation>Wechselkurse:</translation>
    </message>
    <message>
        <source>Kalo fetches the bank&apos;s rates once a day, after the bank publishes them, and keeps the last ones for use without a network. Off, Kalo contacts no one for them.</source>
        <translation>Kalo holt die Kurse der Bank einmal am Tag, nachdem die Bank sie veröffentlicht hat, und behält die letzten für die Arbeit ohne Netz. Ausgeschaltet fragt Kalo niemanden nach ihnen.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>The European Central Bank&apos;s daily reference rates</source>
        <translation>Die täglichen Referenzkurse der Europäischen Zentralbank</translation>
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
    <message>
        <source>GNOME&apos;s keyboard shortcuts could not be changed.</source>
        <translation>GNOMEs Tastenkürzel ließen sich nicht ändern.</translation>
    </message>
    <message>
        <source>In GNOME&apos;s keyboard shortcuts as “Kalo”; clearing the shortcut here takes it out again.</source>
        <translation>In GNOMEs Tastenkürzeln als „Kalo“; wird das Kürzel hier gelöscht, verschwindet es dort wieder.</translation>
    </message>
    <message>
        <source>GNOME lets no program take a key of its own. Add the shortcut to GNOME&apos;s keyboard shortcuts to bring Kalo forward with it.</source>
        <translation>GNOME lässt kein Programm eine eigene Taste belegen. Fügen Sie das Kürzel GNOMEs Tastenkürzeln hinzu, um Kalo damit hervorzuholen.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The update information could not be read.</source>
        <translation>Die Update-Informationen konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The update information names no version.</source>
        <translation>Die Update-Informationen nennen keine Version.</translation>
    </message>
    <message>
        <source>The update information names no download page.</source>
        <translation>Die Update-Informationen nennen keine Download-Seite.</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Press shortcut</source>
        <translation>Tastenkombination drücken</translation>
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
    <name>StorageAlerts</name>
    <message>
        <source>Your document is too large for Kalo to open (%1; Kalo opens documents of up to %2).</source>
        <translation>Ihr Dokument ist zu groß, als dass Kalo es öffnen könnte (%1; Kalo öffnet Dokumente bis zu %2).</translation>
    </message>
    <message>
        <source>Your document could not be read (%1).</source>
        <translation>Ihr Dokument konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>It could not be moved aside and is still at %1. Kalo starts with an empty document; copy that file elsewhere before you type.</source>
        <translation>Es konnte nicht beiseitegelegt werden und liegt weiterhin unter %1. Kalo startet mit einem leeren Dokument; kopieren Sie diese Datei an einen anderen Ort, bevor Sie etwas eingeben.</translation>
    </message>
    <message>
        <source>It was kept, unchanged, as %1. Kalo starts with an empty document.</source>
        <translation>Es wurde unverändert als %1 aufbewahrt. Kalo startet mit einem leeren Dokument.</translation>
    </message>
    <message>
        <source>Document Kept Aside</source>
        <translation>Dokument beiseitegelegt</translation>
    </message>
    <message>
        <source>Document Not Saved</source>
        <translation>Dokument nicht gespeichert</translation>
    </message>
    <message>
        <source>Kalo can’t save your document to %1.</source>
        <translation>Kalo kann Ihr Dokument nicht unter %1 speichern.</translation>
    </message>
    <message>
        <source>It stays in this window, and Kalo keeps trying to save it every few seconds. Make room on the disk or let Kalo write to that folder, and it will be saved.</source>
        <translation>Es bleibt in diesem Fenster, und Kalo versucht alle paar Sekunden erneut, es zu speichern. Schaffen Sie Platz auf dem Datenträger oder erlauben Sie Kalo, in diesen Ordner zu schreiben, dann wird es gespeichert.</translation>
    </message>
    <message>
        <source>It is the newest of the earlier versions now (Earlier Versions… in the menu). Restore makes it the document again; the text in the window is kept as an earlier version first, and Ctrl+Z takes the restore back.</source>
        <translation>Er ist jetzt die neueste der früheren Versionen (Frühere Versionen … im Menü). Wiederherstellen macht ihn wieder zum Dokument; der Text im Fenster wird zuvor als frühere Version aufbewahrt, und Strg+Z nimmt das Wiederherstellen zurück.</translation>
    </message>
    <message>
        <source>It is in %1, as it could not be kept among the earlier versions. Restore makes it the document again; until then Kalo offers it at every start.</source>
        <translation>Er liegt in %1, da er nicht bei den früheren Versionen aufbewahrt werden konnte. Wiederherstellen macht ihn wieder zum Dokument; bis dahin bietet Kalo ihn bei jedem Start an.</translation>
    </message>
    <message>
        <source>Unsaved Text Kept</source>
        <translation>Ungesicherter Text aufbewahrt</translation>
    </message>
    <message>
        <source>When Kalo last ended (%1), it could not save your document. The text it could not save was kept.</source>
        <translation>Als Kalo zuletzt beendet wurde (%1), konnte es Ihr Dokument nicht speichern. Der Text, den es nicht speichern konnte, wurde aufbewahrt.</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>%1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Try again once there is room on the disk, or copy the text and keep it elsewhere. If you quit anyway, Kalo writes the text to an emergency copy where it still can and offers it the next time it starts.</source>
        <translation>Versuchen Sie es erneut, sobald auf dem Datenträger Platz ist, oder kopieren Sie den Text und bewahren Sie ihn anderswo auf. Wenn Sie trotzdem beenden, schreibt Kalo den Text in eine Notkopie, wo es noch schreiben kann, und bietet ihn beim nächsten Start an.</translation>
    </message>
    <message>
        <source>Quit Without Saving?</source>
        <translation>Ohne Speichern beenden?</translation>
    </message>
    <message>
        <source>Kalo can’t save your document, so your latest changes are only in this window.</source>
        <translation>Kalo kann Ihr Dokument nicht speichern; Ihre letzten Änderungen gibt es nur in diesem Fenster.</translation>
    </message>
    <message>
        <source>&amp;Try Again</source>
        <translation>&amp;Erneut versuchen</translation>
    </message>
    <message>
        <source>&amp;Copy Text</source>
        <translation>Text &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Quit Anyway</source>
        <translation>Trotzdem &amp;beenden</translation>
    </message>
    <message>
        <source>The text is on the clipboard now. Paste it somewhere safe before you quit: the clipboard empties when Kalo ends.</source>
        <translation>Der Text ist jetzt in der Zwischenablage. Fügen Sie ihn an einem sicheren Ort ein, bevor Sie beenden: Die Zwischenablage leert sich, wenn Kalo endet.</translation>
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
    <name>Updater</name>
    <message>
        <source>The update address is not an http or https address.</source>
        <translation>Die Update-Adresse ist keine http- oder https-Adresse.</translation>
    </message>
    <message>
        <source>The update server answered with status %1.</source>
        <translation>Der Update-Server antwortete mit Status %1.</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>Kalo ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Kalo %1 is the newest version.</source>
        <translation>Kalo %1 ist die neueste Version.</translation>
    </message>
    <message>
        <source>Kalo can’t check for updates now.</source>
        <translation>Kalo kann gerade nicht nach Updates suchen.</translation>
    </message>
    <message>
        <source>A new version of Kalo is available!</source>
        <translation>Eine neue Version von Kalo ist verfügbar!</translation>
    </message>
    <message>
        <source>Kalo %1 is out; you have %2. Would you like to open its download page?</source>
        <translation>Kalo %1 ist erschienen; Sie haben %2. Möchten Sie die Download-Seite öffnen?</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Suche nach Updates …</translation>
    </message>
    <message>
        <source>The update server’s answer is too large to be update information.</source>
        <translation>Die Antwort des Update-Servers ist zu groß für eine Update-Information.</translation>
    </message>
    <message>
        <source>The update server did not answer within %1 seconds.</source>
        <translation>Der Update-Server hat nicht innerhalb von %1 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>The update server sent Kalo on to an address it does not follow.</source>
        <translation>Der Update-Server hat Kalo an eine Adresse weitergeleitet, der es nicht folgt.</translation>
    </message>
    <message>
        <source>The update server can’t be reached.</source>
        <translation>Der Update-Server ist nicht erreichbar.</translation>
    </message>
</context>
<context>
    <name>VersionsWindow</name>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Earlier Versions</source>
        <translation>Frühere Versionen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>First line</source>
        <translation>Erste Zeile</translation>
    </message>
    <message>
        <source>Earlier versions that could not be read, not listed: %1</source>
        <translation>Nicht lesbare frühere Versionen, nicht aufgeführt: %1</translation>
    </message>
    <message>
        <source>No earlier versions yet. Kalo keeps them as you work.</source>
        <translation>Noch keine früheren Versionen. Kalo legt sie an, während Sie arbeiten.</translation>
    </message>
    <message>
        <source>This version can no longer be read: %1</source>
        <translation>Diese Version lässt sich nicht mehr lesen: %1</translation>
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
<context>
    <name>ZoneAbbreviations</name>
    <message>
        <source>the time of India, Israel or Ireland</source>
        <translation>die Zeit Indiens, Israels oder Irlands</translation>
    </message>
    <message>
        <source>the time of the central United States, China or Cuba</source>
        <translation>die Zeit der mittleren USA, Chinas oder Kubas</translation>
    </message>
    <message>
        <source>British summer time or the time of Bangladesh</source>
        <translation>die britische Sommerzeit oder die Zeit Bangladeschs</translation>
    </message>
    <message>
        <source>the time of the Atlantic or of Arabia</source>
        <translation>die atlantische oder die arabische Zeit</translation>
    </message>
    <message>
        <source>the time of the Gulf or of South Georgia</source>
        <translation>die Zeit am Golf oder in Südgeorgien</translation>
    </message>
    <message>
        <source>the time of Samoa or of Singapore</source>
        <translation>die Zeit Samoas oder Singapurs</translation>
    </message>
</context>
<context>
    <name>kalocalc</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>Ausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>cannot read the rates in %1: %2</source>
        <translation>die Kurse in %1 können nicht gelesen werden: %2</translation>
    </message>
</context>
</TS>
