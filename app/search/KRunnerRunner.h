// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KRunnerTypes.h"

#include <QObject>
#include <QString>

class SearchService;

// KRunner's D-Bus runner interface (org.kde.krunner1): one match for a query that calculates,
// identified by the line; running it copies the result, its action "add" adds the line to
// Kalo's document and brings Kalo forward.
class KRunnerRunner final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    explicit KRunnerRunner(SearchService& service, QObject* parent = nullptr);

    static QString copyActionId();   // "copy"
    static QString appendActionId(); // "add"

public slots:
    RemoteActions Actions();
    RemoteMatches Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);
    void Teardown();

private:
    SearchService& m_service;
};
