// SPDX-License-Identifier: GPL-3.0-or-later
#include "KalocalcOptions.h"

#include <QCoreApplication>

namespace
{

// QLocale falls back to "C" for a name it does not know; only "C" and "POSIX" mean that.
std::optional<QLocale> localeFromName(const QString& name)
{
    const QLocale locale(name);
    if (locale.language() == QLocale::C && name != u"C" && name != u"POSIX")
        return std::nullopt;
    return locale;
}

} // namespace

std::optional<KalocalcOptions> KalocalcOptions::fromArguments(const QStringList& arguments,
                                                              QString* error)
{
    KalocalcOptions options;
    bool onlyFiles = false;
    bool digitsGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (onlyFiles || argument == u"-" || !argument.startsWith(u'-')) {
            options.files.append(argument);
            continue;
        }
        if (argument == u"--") {
            onlyFiles = true;
            continue;
        }
        if (argument == u"--help" || argument == u"-h") {
            options.help = true;
            continue;
        }
        if (argument == u"--raw") {
            options.raw = true;
            continue;
        }
        if (argument == u"--csv") {
            options.csv = true;
            continue;
        }
        if (argument == u"--why") {
            options.why = true;
            continue;
        }
        // "--name value" or "--name=value".
        QString name = argument;
        std::optional<QString> value;
        if (const qsizetype equals = argument.indexOf(u'='); equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        if (name != u"--locale" && name != u"--digits" && name != u"--rates") {
            *error =
                QCoreApplication::translate("KalocalcOptions", "unknown option %1").arg(argument);
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                *error =
                    QCoreApplication::translate("KalocalcOptions", "%1 needs a value").arg(name);
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (name == u"--rates") {
            if (value->isEmpty()) {
                *error =
                    QCoreApplication::translate("KalocalcOptions", "%1 needs a value").arg(name);
                return std::nullopt;
            }
            options.ratesFile = *value;
        } else if (name == u"--locale") {
            const std::optional<QLocale> locale = localeFromName(*value);
            if (!locale) {
                *error =
                    QCoreApplication::translate("KalocalcOptions", "unknown locale %1").arg(*value);
                return std::nullopt;
            }
            options.locale = *locale;
        } else {
            bool ok = false;
            const int digits = value->toInt(&ok);
            if (!ok || digits < 0 || digits > kMaximumDigits) {
                *error =
                    QCoreApplication::translate(
                        "KalocalcOptions", "--digits takes a whole number from 0 to %1, not %2")
                        .arg(kMaximumDigits)
                        .arg(*value);
                return std::nullopt;
            }
            options.digits = digits;
            digitsGiven = true;
        }
    }
    if (options.csv && options.why) {
        *error = QCoreApplication::translate(
            "KalocalcOptions", "--why says why after a line; --csv has no place for it");
        return std::nullopt;
    }
    if (options.csv && digitsGiven) {
        *error = QCoreApplication::translate(
            "KalocalcOptions", "--csv writes every digit of each result; --digits does not apply");
        return std::nullopt;
    }
    return options;
}

QString KalocalcOptions::usage()
{
    return QCoreApplication::translate("KalocalcOptions",
                                       "usage: kalocalc [--locale NAME] [--digits N] [--raw] "
                                       "[--csv] [--why] [--rates FILE] [FILE ...]");
}

namespace
{

// One option of the help text: its name in a column of its own, the description beside it,
// continued lines indented to the description.
QString optionLine(const QString& name, const QString& description)
{
    constexpr qsizetype kNameWidth = 16;
    QString indented = description;
    indented.replace(u'\n', u'\n' + QString(kNameWidth + 2, u' '));
    return QStringLiteral("  ") + name.leftJustified(kNameWidth) + indented + u'\n';
}

} // namespace

QString KalocalcOptions::helpText()
{
    // Each paragraph is a message of its own, so that a translator sees a unit of sense, and
    // the option names stay as the program reads them.
    return usage() + QStringLiteral("\n\n") +
           QCoreApplication::translate(
               "KalocalcOptions",
               "Evaluates documents of calculations exactly as Kalo's editor does, one calculation "
               "per line,\nand prints each document with the result of every line that has one:") +
           QStringLiteral("\n\n    ") +
           QCoreApplication::translate("KalocalcOptions", "price: 12.50 * 3\t= 37.5") +
           QStringLiteral("\n\n") +
           QCoreApplication::translate(
               "KalocalcOptions",
               "Each FILE is one document; with no FILE, or for \"-\", the document is read from\n"
               "standard input. Every line is printed as it stands; a line with a result is "
               "followed by a tab, \"= \"\nand the result. Variables (\"rate = 7.5\"), "
               "percentages (\"100 + 10%\"), functions (sqrt, ln, exp,\nround, sum(1; 2; 3) and "
               "more: see kalocalc(1)), pi and the running \"total\" of the lines above\n(reset by "
               "an empty line) work as in the editor; text in quotes and before a colon is a "
               "comment.") +
           QStringLiteral("\n\n") + QCoreApplication::translate("KalocalcOptions", "Options:") +
           u'\n' +
           optionLine(QStringLiteral("--locale NAME"),
                      QCoreApplication::translate(
                          "KalocalcOptions",
                          "read and show numbers as in this locale, e.g. en_US or de_DE\n"
                          "(default: the environment's locale)")) +
           optionLine(QStringLiteral("--digits N"),
                      QCoreApplication::translate("KalocalcOptions",
                                                  "show at most N fraction digits, 0 to %1, "
                                                  "rounding half to even (default %2)")
                          .arg(kMaximumDigits)
                          .arg(KalocalcOptions().digits)) +
           optionLine(QStringLiteral("--raw"),
                      QCoreApplication::translate("KalocalcOptions",
                                                  "show each result with all its digits, \".\" "
                                                  "as decimal point and no grouping,\nand a "
                                                  "quantity's unit after a space")) +
           optionLine(QStringLiteral("--csv"),
                      QCoreApplication::translate(
                          "KalocalcOptions",
                          "print CSV instead (RFC 4180): a header \"line,result,unit\", then "
                          "each line,\nits result with every digit and \".\" as decimal point, "
                          "or nothing, and its unit")) +
           optionLine(QStringLiteral("--why"),
                      QCoreApplication::translate(
                          "KalocalcOptions",
                          "after a line without a result, print a tab, \"? \" and why, as in\n"
                          "\"1 / 0\t? division by zero\"")) +
           optionLine(QStringLiteral("--rates FILE"),
                      QCoreApplication::translate(
                          "KalocalcOptions",
                          "convert money with the exchange rates in FILE: the European Central\n"
                          "Bank's daily XML (eurofxref-daily.xml) or lines such as \"1 USD = 0.92 "
                          "EUR\";\nwithout it only the document's rates and the euro's fixed "
                          "rates apply.\nkalocalc never uses the network")) +
           optionLine(QStringLiteral("--help"),
                      QCoreApplication::translate("KalocalcOptions", "show this text")) +
           u'\n' +
           QCoreApplication::translate(
               "KalocalcOptions",
               "Exit status: 0 when every file was read, 1 when a file could not be read (an "
               "error naming it\ngoes to standard error; for the file of rates, nothing is "
               "evaluated), 2 for options\nthat make no sense.") +
           u'\n';
}
