#include "KaloTranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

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

QString KaloTranslations::install(QCoreApplication* application, const QLocale& locale)
{
    const QString language = languageForLocale(locale);
    if (language.isEmpty())
        return QString();
    auto* own = new QTranslator(application);
    if (!own->load(QStringLiteral(":/i18n/kalo_") + language)) {
        delete own;
        return QString();
    }
    QCoreApplication::installTranslator(own);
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
