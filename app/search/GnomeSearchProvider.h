// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class SearchService;

// GNOME Shell's search provider interface (version 2), as the overview calls it while the
// user types: the terms joined with blanks are the line; its one result is identified by the
// line itself. Choosing the result copies it (the shell copies "clipboardText" itself as
// well); choosing Kalo's icon adds the line to Kalo's document and brings Kalo forward.
class GnomeSearchProvider final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    explicit GnomeSearchProvider(SearchService& service, QObject* parent = nullptr);

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    SearchService& m_service;
};
