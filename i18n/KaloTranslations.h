// SPDX-License-Identifier: GPL-3.0-or-later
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

    // Which of Kalo's texts an installed catalog answers for. kalocalc may read numbers in
    // another language than the one it speaks to its user: the engine's words ("total") then
    // follow the numbers, its messages the user.
    enum class Texts { All, EngineWords, AllButEngineWords };

    // Installs Kalo's catalog for `texts` and, where the system has one and `texts` includes
    // messages, Qt's own (standard buttons, key names) for the locale. Returns the language
    // installed, empty for English.
    static QString install(QCoreApplication* application, const QLocale& locale,
                           Texts texts = Texts::All);

    // The resource `path` in the locale's language, as "Sample_de.txt" is to "Sample.txt";
    // `path` itself where there is no such version.
    static QString localizedResourcePath(const QString& path,
                                         const QLocale& locale = QLocale::system());
};
