// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutostartEntry.h"

#include <QList>

namespace AutostartEntry
{

namespace
{

QString unescapeString(QStringView value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        switch (value[++i].unicode()) {
        case 's':
            result += u' ';
            break;
        case 'n':
            result += u'\n';
            break;
        case 't':
            result += u'\t';
            break;
        case 'r':
            result += u'\r';
            break;
        case '\\':
            result += u'\\';
            break;
        default: // not an escape: kept as written
            result += c;
            result += value[i];
        }
    }
    return result;
}

QString escapeString(const QString& value)
{
    QString result;
    result.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            result += u"\\\\";
            break;
        case '\n':
            result += u"\\n";
            break;
        case '\t':
            result += u"\\t";
            break;
        case '\r':
            result += u"\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

bool isEscapedInQuotes(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

} // namespace

QHash<QString, QString> desktopEntryKeys(const QByteArray& contents)
{
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first of a repeated key wins, as in GLib's reader.
        if (!keys.contains(key))
            keys.insert(key, unescapeString(QStringView(line).mid(equals + 1).trimmed()));
    }
    return keys;
}

QString execValueForProgram(const QString& program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (isEscapedInQuotes(c))
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return escapeString(quoted).replace(u'%', QStringLiteral("%%"));
}

QStringList execArguments(const QString& execValue)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar c = execValue[i];
        if (c == u'%' && i + 1 < execValue.size()) {
            // "%%" is a percent sign; any other field code stands for launch-time data.
            if (execValue[++i] == u'%') {
                current += u'%';
                inArgument = true;
            }
            continue;
        }
        if (quoted) {
            if (c == u'\\' && i + 1 < execValue.size() && isEscapedInQuotes(execValue[i + 1]))
                current += execValue[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'\\' && i + 1 < execValue.size()) {
            current += execValue[++i];
            inArgument = true;
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QByteArray entryForProgram(const QString& name, const QString& comment, const QString& program)
{
    const QList<QPair<QString, QString>> lines = {
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Name"), escapeString(name)},
        {QStringLiteral("Comment"), escapeString(comment)},
        {QStringLiteral("Exec"), execValueForProgram(program)},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
        {QStringLiteral("X-GNOME-Autostart-enabled"), QStringLiteral("true")},
    };
    QString text = QStringLiteral("[Desktop Entry]\n");
    for (const auto& [key, value] : lines)
        text += key + u'=' + value + u'\n';
    return text.toUtf8();
}

} // namespace AutostartEntry
