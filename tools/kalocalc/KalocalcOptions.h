// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line asked for.
struct KalocalcOptions {
    static constexpr int kMaximumDigits = 20;

    QLocale locale = QLocale::system();
    int digits = 2;
    bool raw = false;
    bool csv = false;
    bool why = false;
    bool help = false;
    // A file of exchange rates, the bank's XML or rate lines; none: the document's own rates
    // and the euro's fixed ones alone. kalocalc never downloads any.
    QString ratesFile;
    // "-" stands for standard input; no file at all means standard input too.
    QStringList files;

    // Nothing, with `error` set to one line, when the arguments make no sense.
    static std::optional<KalocalcOptions> fromArguments(const QStringList& arguments,
                                                        QString* error);
    static QString usage();
    static QString helpText();
};
