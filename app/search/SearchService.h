// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SearchAnswer.h"

#include <QDBusConnection>
#include <QLocale>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <memory>
#include <optional>

class GnomeSearchProvider;
class KRunnerRunner;

// Kalo's answers for the desktop's search, on the session bus under its own name: a GNOME
// Shell search provider and a KRunner runner, both over one engine and one way of writing
// results. It copies a result to the clipboard itself, and hands a line to Kalo, which the
// bus starts where it does not run. Without a question for a while it ends, unless it holds
// the clipboard, which would go with it.
class SearchService final : public QObject
{
    Q_OBJECT
public:
    // The numbers of the locale, with at most this many fraction digits.
    SearchService(const QDBusConnection& bus, const QLocale& locale, int maximumFractionDigits,
                  QObject* parent = nullptr);
    ~SearchService() override;

    // Takes the bus name and puts both interfaces on it; false when the name is taken.
    bool start();

    std::optional<SearchAnswer> answerFor(const QString& line);
    // Puts the copy form on the clipboard, where this process has one.
    void copy(const SearchAnswer& answer);
    // Asks Kalo to add the line at the end of its document and come forward. `startupId` is
    // the X11 startup id for its window, built from the desktop's timestamp.
    void appendToKalo(const QString& line, const QString& startupId = QString());

    void setIdleTimeout(std::chrono::milliseconds timeout);

    static QString serviceName();       // "com.quellmark.kalo2.SearchProvider"
    static QString gnomeObjectPath();   // "/com/quellmark/kalo2/SearchProvider"
    static QString krunnerObjectPath(); // "/com/quellmark/kalo2/krunner"

signals:
    // Nothing asked for a while and no clipboard to keep.
    void idle();

private:
    void _touched();
    void _idleTimedOut();

    QDBusConnection m_bus;
    QLocale m_locale;
    int m_maximumFractionDigits;
    std::unique_ptr<GnomeSearchProvider> m_gnome;
    std::unique_ptr<KRunnerRunner> m_krunner;
    QTimer m_idle;
};
