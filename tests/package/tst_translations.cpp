// SPDX-License-Identifier: GPL-3.0-or-later
// Kalo's catalogs, the choice of language, and kalocalc reading and writing in a language:
// the running total's word and the numbers follow the locale it is given.
#include "KaloTranslations.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace
{

// "context\nsource" of every message of a catalog; only the translated ones unless `all`.
QSet<QString> messagesOf(const QString& path, bool all)
{
    QSet<QString> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            if (all || (type.isEmpty() && !xml.readElementText().isEmpty()))
                messages.insert(context + u'\n' + source);
        }
    }
    return messages;
}

struct KalocalcRun {
    int status = -1;
    QString output;
    QString errors;
};

// kalocalc with `input` on standard input, in the environment's locale or in `locale`.
KalocalcRun runKalocalc(const QStringList& arguments, const QString& input,
                        const QString& locale = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty()) {
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("LANGUAGE"));
    }
    QProcess kalocalc;
    kalocalc.setProcessEnvironment(env);
    kalocalc.start(QStringLiteral(KALOCALC_PATH), arguments);
    if (!kalocalc.waitForStarted())
        return {};
    kalocalc.write(input.toUtf8());
    kalocalc.closeWriteChannel();
    if (!kalocalc.waitForFinished())
        return {};
    return {kalocalc.exitCode(), QString::fromUtf8(kalocalc.readAllStandardOutput()),
            QString::fromUtf8(kalocalc.readAllStandardError())};
}

} // namespace

class TstTranslations : public QObject
{
    Q_OBJECT

private slots:
    void catalogsAreComplete_data();
    void catalogsAreComplete();
    void catalogsKnowEveryText();
    void qtSpeaksTheLanguageToo_data();
    void qtSpeaksTheLanguageToo();
    void languageForLocale_data();
    void languageForLocale();
    void kalocalcSpeaksTheLocale_data();
    void kalocalcSpeaksTheLocale();
    void kalocalcSpeaksTheUsersLanguage_data();
    void kalocalcSpeaksTheUsersLanguage();
};

void TstTranslations::catalogsAreComplete_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& language : KaloTranslations::shippedLanguages())
        QTest::newRow(qPrintable(language))
            << QStringLiteral(KALO_TRANSLATIONS_DIR "/kalo_%1.ts").arg(language);
}

// A text that reaches the catalogs untranslated shows in English in the middle of a German
// window; a lost "%1" drops the version from the About box.
void TstTranslations::catalogsAreComplete()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QXmlStreamReader xml(&file);
    QString source;
    int messages = 0;
    QStringList faults;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            const QString text = xml.readElementText();
            if (type == u"vanished" || type == u"obsolete")
                continue;
            ++messages;
            if (type == u"unfinished" || text.isEmpty())
                faults << QStringLiteral("untranslated: ") + source;
            QStringList wanted, found;
            for (const auto& m : placeholder.globalMatch(source))
                wanted << m.captured();
            for (const auto& m : placeholder.globalMatch(text))
                found << m.captured();
            wanted.sort();
            found.sort();
            if (wanted != found)
                faults << QStringLiteral("placeholders differ: ") + source;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(messages > 20);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// A text added to the sources after the catalogs were last refreshed is in no catalog at all,
// so the check above cannot see it: ask lupdate what the sources hold today.
void TstTranslations::catalogsKnowEveryText()
{
    QTemporaryDir dir;
    const QString scanned = dir.filePath(QStringLiteral("kalo_xx.ts"));
    QStringList arguments;
    for (const char* folder : {"app", "editor", "widgets", "trayanchor", "engine", "tools"})
        arguments << QStringLiteral(KALO_SOURCE_DIR "/") + QString::fromLatin1(folder);
    arguments << QStringLiteral("-locations") << QStringLiteral("none") << QStringLiteral("-ts")
              << scanned;
    QProcess lupdate;
    lupdate.start(QStringLiteral(KALO_LUPDATE_PATH), arguments);
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
    const QSet<QString> inSources = messagesOf(scanned, true);
    QVERIFY(inSources.size() > 20);
    for (const QString& language : KaloTranslations::shippedLanguages()) {
        const QSet<QString> translated =
            messagesOf(QStringLiteral(KALO_TRANSLATIONS_DIR "/kalo_%1.ts").arg(language), false);
        QStringList missing = (inSources - translated).values();
        missing.sort();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(language + QStringLiteral(" lacks (context, text): ") +
                            missing.join(QStringLiteral(" | ")).replace(u'\n', u',')));
    }
}

void TstTranslations::qtSpeaksTheLanguageToo_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("control"); // the name of the Ctrl key in menus
    QTest::newRow("German") << "de_DE"
                            << "Strg";
    QTest::newRow("French") << "fr_FR"
                            << "Ctrl";
}

// Beside Kalo's catalog Qt's own is installed, which the system package holds: the key names in
// menus, the shortcut field's hint, the file dialog's words and buttons.
void TstTranslations::qtSpeaksTheLanguageToo()
{
    QFETCH(QString, locale);
    QFETCH(QString, control);
    const auto uninstall = [] {
        for (QTranslator* installed : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
    };
    uninstall();
    QVERIFY(!KaloTranslations::install(qApp, QLocale(locale)).isEmpty());
    QCOMPARE(QCoreApplication::translate("QShortcut", "Ctrl"), control);
    for (const auto& [context, text] :
         {std::pair{"QKeySequenceEdit", "Press shortcut"}, std::pair{"QFileDialog", "Look in:"},
          std::pair{"QFileDialog", "File &name:"}, std::pair{"QPlatformTheme", "Save"},
          std::pair{"QPlatformTheme", "Cancel"}}) {
        const QString translated = QCoreApplication::translate(context, text);
        QVERIFY2(!translated.isEmpty() && translated != QLatin1String(text),
                 qPrintable(QStringLiteral("%1 %2: %3")
                                .arg(QLatin1String(context), QLatin1String(text), translated)));
    }
    uninstall();
}

void TstTranslations::languageForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de_DE"
                            << "de";
    QTest::newRow("Austrian German") << "de_AT"
                                     << "de";
    QTest::newRow("Swiss French") << "fr_CH"
                                  << "fr";
    QTest::newRow("English needs no catalog") << "en_US"
                                              << "";
    QTest::newRow("a language without a catalog") << "es_ES"
                                                  << "";
    QTest::newRow("C") << "C"
                       << "";
}

void TstTranslations::languageForLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QCOMPARE(KaloTranslations::languageForLocale(QLocale(locale)), language);
}

void TstTranslations::kalocalcSpeaksTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("printed");
    QTest::newRow("German: Summe and German numbers")
        << "de_DE"
        << "1.234,5\n2\nSumme\n"
        << "1.234,5\t= 1.234,5\n2\t= 2\nSumme\t= 1.236,5\n";
    QTest::newRow("German: names ignore case") << "de_DE"
                                               << "Miete: 800\nsumme * 2\n"
                                               << "Miete: 800\t= 800\nsumme * 2\t= 1.600\n";
    // The key is the language's word, not a second name beside "total".
    QTest::newRow("German: the English word is no variable") << "de_DE"
                                                             << "3\ntotal\n"
                                                             << "3\t= 3\ntotal\n";
    QTest::newRow("English: total") << "en_US"
                                    << "1,234.5\n2\ntotal\nSumme\n"
                                    << "1,234.5\t= 1,234.5\n2\t= 2\ntotal\t= 1,236.5\nSumme\n";
    QTest::newRow("French keeps total") << "fr_FR"
                                        << "1234,5\n2\ntotal\n"
                                        << "1234,5\t= 1 234,5\n2\t= 2\ntotal\t= 1 236,5\n";
}

void TstTranslations::kalocalcSpeaksTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, document);
    QFETCH(QString, printed);
    const KalocalcRun run = runKalocalc({QStringLiteral("--locale"), locale}, document);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.output, printed);
}

void TstTranslations::kalocalcSpeaksTheUsersLanguage_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");
    QTest::newRow("German help") << "de_DE.UTF-8" << QStringList{u"--help"_qs} << ""
                                 << "Aufruf: kalocalc [--locale NAME]" << 0;
    QTest::newRow("German help keeps the option names")
        << "de_DE.UTF-8" << QStringList{u"--help"_qs} << ""
        << "  --digits N      höchstens N Nachkommastellen" << 0;
    QTest::newRow("French help") << "fr_FR.UTF-8" << QStringList{u"--help"_qs} << ""
                                 << "  --help          afficher ce texte" << 0;
    QTest::newRow("German error") << "de_DE.UTF-8" << QStringList{u"--digits=99"_qs} << ""
                                  << "--digits verlangt eine ganze Zahl von 0 bis 20, nicht 99"
                                  << 2;
    QTest::newRow("French error") << "fr_FR.UTF-8" << QStringList{u"/nonexistent/x"_qs} << ""
                                  << "impossible de lire /nonexistent/x" << 1;
    // The messages follow the user, the word for the total the numbers' locale.
    QTest::newRow("German user, English numbers")
        << "de_DE.UTF-8" << QStringList{u"--locale"_qs, u"en_US"_qs} << "1,000\n2\ntotal\n"
        << "total\t= 1,002" << 0;
    QTest::newRow("English user, German numbers")
        << "en_US.UTF-8" << QStringList{u"--locale"_qs, u"de_DE"_qs} << "1.000\n2\nSumme\n"
        << "Summe\t= 1.002" << 0;
}

void TstTranslations::kalocalcSpeaksTheUsersLanguage()
{
    QFETCH(QString, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(int, status);
    const KalocalcRun run = runKalocalc(arguments, input, environment);
    QCOMPARE(run.status, status);
    QVERIFY2((run.output + run.errors).contains(expected), qPrintable(run.output + run.errors));
}

KALO_TEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"
