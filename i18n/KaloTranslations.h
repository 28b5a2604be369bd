#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

// Kalo speaks English, the language of its sources, and the languages of its catalogs. One
// choice of language serves the catalogs, the sample document and the welcome text, so that a
// window never mixes two languages.
class KaloTranslations final
{
public:
    KaloTranslations() = delete;

    // ISO 639 codes of the languages with a catalog.
    static QStringList shippedLanguages();

    // The first of the locale's interface languages that Kalo speaks; empty for English or
    // when it speaks none of them (English then, as the sources are).
    static QString languageForLocale(const QLocale& locale);

    // Installs Kalo's catalog and, where the system has one, Qt's own (standard buttons, key
    // names) for the locale. Returns the language installed, empty for English.
    static QString install(QCoreApplication* application, const QLocale& locale);

    // The resource `path` in the locale's language, as "Sample_de.txt" is to "Sample.txt";
    // `path` itself where there is no such version.
    static QString localizedResourcePath(const QString& path,
                                         const QLocale& locale = QLocale::system());
};
