// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloTranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{

// The engine's translation context; its only word is the name of the running total.
constexpr char kEngineContext[] = "KaloEngine";

// A catalog that answers only for some contexts, so that an empty answer lets the next
// installed catalog, or the English source, speak for the others.
class ScopedCatalog final : public QTranslator
{
public:
    ScopedCatalog(KaloTranslations::Texts texts, QObject* parent)
        : QTranslator(parent), m_texts(texts)
    {
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        const bool engine = qstrcmp(context, kEngineContext) == 0;
        if ((m_texts == KaloTranslations::Texts::EngineWords && !engine) ||
            (m_texts == KaloTranslations::Texts::AllButEngineWords && engine))
            return QString();
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }

private:
    KaloTranslations::Texts m_texts;
};

} // namespace

QStringList KaloTranslations::shippedLanguages()
{
    return {QStringLiteral("de"), QStringLiteral("fr")};
}

QString KaloTranslations::languageForLocale(const QLocale& locale)
{
    // In the user's order of preference: "es:de" means German for a Kalo without Spanish, and
    // "en:de" means English, which needs no catalog.
    for (const QString& name : locale.uiLanguages()) {
        const QString language = name.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == u"en")
            return QString();
        if (shippedLanguages().contains(language))
            return language;
    }
    return QString();
}

QString KaloTranslations::install(QCoreApplication* application, const QLocale& locale, Texts texts)
{
    const QString language = languageForLocale(locale);
    if (language.isEmpty())
        return QString();
    auto* own = new ScopedCatalog(texts, application);
    if (!own->load(QStringLiteral(":/i18n/kalo_") + language)) {
        delete own;
        return QString();
    }
    QCoreApplication::installTranslator(own);
    if (texts == Texts::EngineWords)
        return language;
    // Only beside a catalog of ours: a dialog whose buttons alone are translated reads worse
    // than one wholly in English.
    auto* qt = new QTranslator(application);
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return language;
}

QString KaloTranslations::localizedResourcePath(const QString& path, const QLocale& locale)
{
    const QString language = languageForLocale(locale);
    if (language.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.chopped(suffix.size() + 1);
    const QString localized =
        base + u'_' + language + (suffix.isEmpty() ? QString() : u'.' + suffix);
    return QFile::exists(localized) ? localized : path;
}
