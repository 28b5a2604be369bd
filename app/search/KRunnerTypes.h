// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// What KRunner's D-Bus runner interface (org.kde.krunner1) sends and takes: a match as
// (sssida{sv}) and an action as (sss).
struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    // KRunner's match types; an answer that needs no choosing is an informational one.
    enum Type {
        NoMatch = 0,
        CompletionMatch = 10,
        PossibleMatch = 30,
        InformationalMatch = 50,
        HelperMatch = 70,
        ExactMatch = 100
    };
    int type = InformationalMatch;
    double relevance = 1.0;
    QVariantMap properties;
};
using RemoteMatches = QList<RemoteMatch>;

struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};
using RemoteActions = QList<RemoteAction>;

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action);

// Makes the types known to Qt's D-Bus, once.
void registerKRunnerTypes();

Q_DECLARE_METATYPE(RemoteMatch)
Q_DECLARE_METATYPE(RemoteAction)
