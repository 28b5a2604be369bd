// SPDX-License-Identifier: GPL-3.0-or-later
#include "GnomeSearchProvider.h"

#include "SearchService.h"

namespace
{

QString lineOf(const QStringList& terms)
{
    return terms.join(QLatin1Char(' '));
}

// An X11 startup id carrying the moment of the user's choice, which lets the window manager
// hand Kalo's window the keyboard.
QString startupIdFor(uint timestamp)
{
    return timestamp ? QStringLiteral("kalo-search_TIME%1").arg(timestamp) : QString();
}

} // namespace

GnomeSearchProvider::GnomeSearchProvider(SearchService& service, QObject* parent)
    : QObject(parent), m_service(service)
{
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms)
{
    const std::optional<SearchAnswer> answer = m_service.answerFor(lineOf(terms));
    return answer ? QStringList{answer->line} : QStringList();
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList&, const QStringList& terms)
{
    // A longer line is another calculation, not a narrower one: asked afresh.
    return GetInitialResultSet(terms);
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& identifiers)
{
    QList<QVariantMap> metas;
    for (const QString& identifier : identifiers) {
        const std::optional<SearchAnswer> answer = m_service.answerFor(identifier);
        if (!answer)
            continue;
        metas.append({
            {QStringLiteral("id"), identifier},
            {QStringLiteral("name"), answer->shown},
            {QStringLiteral("description"), answer->line},
            {QStringLiteral("clipboardText"), answer->copied},
            // A serialized GIcon: an icon name of the theme.
            {QStringLiteral("gicon"), QStringLiteral("com.quellmark.kalo2")},
        });
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& identifier, const QStringList&, uint)
{
    if (const std::optional<SearchAnswer> answer = m_service.answerFor(identifier))
        m_service.copy(*answer);
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint timestamp)
{
    m_service.appendToKalo(lineOf(terms), startupIdFor(timestamp));
}
