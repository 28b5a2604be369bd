// Kalo's catalogs, the choice of language, and kalocalc reading and writing in a language:
// the running total's word and the numbers follow the locale it is given.
#include "KaloTranslations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

class TstTranslations : public QObject
{
    Q_OBJECT

private slots:
    void catalogsAreComplete_data();
    void catalogsAreComplete();
    void languageForLocale_data();
    void languageForLocale();
    void kalocalcSpeaksTheLocale_data();
    void kalocalcSpeaksTheLocale();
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
    QProcess kalocalc;
    kalocalc.start(QStringLiteral(KALOCALC_PATH), {QStringLiteral("--locale"), locale});
    QVERIFY(kalocalc.waitForStarted());
    kalocalc.write(document.toUtf8());
    kalocalc.closeWriteChannel();
    QVERIFY(kalocalc.waitForFinished());
    QCOMPARE(kalocalc.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(kalocalc.readAllStandardOutput()), printed);
}

QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"
