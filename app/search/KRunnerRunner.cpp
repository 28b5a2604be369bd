// SPDX-License-Identifier: GPL-3.0-or-later
#include "KRunnerRunner.h"

#include "SearchService.h"

KRunnerRunner::KRunnerRunner(SearchService& service, QObject* parent)
    : QObject(parent), m_service(service)
{
    registerKRunnerTypes();
}

QString KRunnerRunner::copyActionId()
{
    return QStringLiteral("copy");
}

QString KRunnerRunner::appendActionId()
{
    return QStringLiteral("add");
}

RemoteActions KRunnerRunner::Actions()
{
    return {{copyActionId(), tr("Copy to Clipboard"), QStringLiteral("edit-copy")},
            {appendActionId(), tr("Add to Kalo"), QStringLiteral("com.quellmark.kalo2")}};
}

RemoteMatches KRunnerRunner::Match(const QString& query)
{
    const std::optional<SearchAnswer> answer = m_service.answerFor(query);
    if (!answer)
        return {};
    RemoteMatch match;
    match.id = answer->line;
    match.text = answer->shown;
    match.iconName = QStringLiteral("com.quellmark.kalo2");
    match.properties = {{QStringLiteral("subtext"), answer->line},
                        {QStringLiteral("category"), QStringLiteral("Kalo")}};
    return {match};
}

void KRunnerRunner::Run(const QString& matchId, const QString& actionId)
{
    if (actionId == appendActionId()) {
        m_service.appendToKalo(matchId);
        return;
    }
    // The match itself, or its copy action.
    if (const std::optional<SearchAnswer> answer = m_service.answerFor(matchId))
        m_service.copy(*answer);
}

void KRunnerRunner::Teardown() {}
