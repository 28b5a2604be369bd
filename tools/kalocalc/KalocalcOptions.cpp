#include "KalocalcOptions.h"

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
        // "--name value" or "--name=value".
        QString name = argument;
        std::optional<QString> value;
        if (const qsizetype equals = argument.indexOf(u'='); equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        if (name != u"--locale" && name != u"--digits") {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a value").arg(name);
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (name == u"--locale") {
            const std::optional<QLocale> locale = localeFromName(*value);
            if (!locale) {
                *error = QStringLiteral("unknown locale %1").arg(*value);
                return std::nullopt;
            }
            options.locale = *locale;
        } else {
            bool ok = false;
            const int digits = value->toInt(&ok);
            if (!ok || digits < 0 || digits > kMaximumDigits) {
                *error = QStringLiteral("--digits takes a whole number from 0 to %1, not %2")
                             .arg(kMaximumDigits)
                             .arg(*value);
                return std::nullopt;
            }
            options.digits = digits;
        }
    }
    return options;
}

QString KalocalcOptions::usage()
{
    return QStringLiteral("usage: kalocalc [--locale NAME] [--digits N] [--raw] [FILE ...]");
}

QString KalocalcOptions::helpText()
{
    return usage() + QStringLiteral(R"(

Evaluates documents of calculations exactly as Kalo's editor does, one calculation per line,
and prints each document with the result of every line that has one:

    price: 12.50 * 3	= 37.5

Each FILE is one document; with no FILE, or for "-", the document is read from
standard input. Every line is printed as it stands; a line with a result is followed by a tab, "= "
and the result. Variables ("rate = 7.5"), percentages ("100 + 10%"), sqrt, sin, cos, tan, tg,
sum(1; 2; 3), pi and the running "total" of the lines above (reset by an empty line) work as
in the editor; text in quotes and before a colon is a comment.

Options:
  --locale NAME   read and show numbers as in this locale, e.g. en_US or de_DE
                  (default: the environment's locale)
  --digits N      show at most N fraction digits, 0 to 20, rounding half to even (default 2)
  --raw           show each result with all its digits, "." as decimal point and no grouping
  --help          show this text

Exit status: 0 when every file was read, 1 when a file could not be read (an error naming it
goes to standard error), 2 for options that make no sense.
)");
}
