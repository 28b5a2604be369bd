// SPDX-License-Identifier: GPL-3.0-or-later
#include "GnomeCustomShortcut.h"

#include "KeySymbols.h"
#include "WindowSystem.h"

#include <QDBusMessage>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>

namespace
{

Q_LOGGING_CATEGORY(lcGnomeShortcut, "kalo.hotkey")

const QString listSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString listKey = QStringLiteral("custom-keybindings");
const QString entrySchema =
    QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");
// gsettings answers at once; a hung one must not hold up Preferences for long.
constexpr int gsettingsTimeoutMs = 5000;

// A string as GVariant's text writes it: in single quotes, with \ and ' escaped.
QString variantString(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// The strings of GVariant's text for a string or an array of strings: "'a'", "['a', 'b']",
// "@as []".
QStringList variantStrings(const QString& text)
{
    static const QRegularExpression quoted(
        QStringLiteral(R"re('((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)")re"));
    QStringList strings;
    for (const QRegularExpressionMatch& match : quoted.globalMatch(text)) {
        QString value = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        value.replace(QRegularExpression(QStringLiteral(R"(\\(.))")), QStringLiteral("\\1"));
        strings << value;
    }
    return strings;
}

} // namespace

GnomeCustomShortcut::GnomeCustomShortcut(QString gsettings) : m_gsettings(std::move(gsettings)) {}

QString GnomeCustomShortcut::entryPath()
{
    return QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/kalo/");
}

bool GnomeCustomShortcut::isOffered(const QDBusConnection& bus)
{
    if (WindowSystem::current() != WindowSystem::Kind::Wayland)
        return false;
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << QStringLiteral("org.freedesktop.portal.GlobalShortcuts") << QStringLiteral("version");
    // A portal with global shortcuts binds the key itself.
    return bus.call(ask, QDBus::Block, 1000).type() != QDBusMessage::ReplyMessage;
}

QString GnomeCustomShortcut::acceleratorFromKey(QKeyCombination key)
{
    const std::optional<KeySymbols::Keysym> keysym = KeySymbols::keysymForKey(key.key());
    QString name = keysym ? KeySymbols::nameOfKeysym(*keysym) : QString();
    if (name.isEmpty())
        return QString();
    // A letter as GNOME writes it, small.
    if (name.size() == 1)
        name = name.toLower();
    QString text;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("<Control>");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("<Alt>");
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("<Shift>");
    if (modifiers & Qt::MetaModifier)
        text += QStringLiteral("<Super>");
    return text + name;
}

QString GnomeCustomShortcut::commandLine(const QString& program, const QStringList& arguments)
{
    // GNOME splits the line as a shell would: single quotes keep everything, a quote itself
    // is written '\''.
    QStringList words;
    for (const QString& word : QStringList{program} + arguments) {
        QString quoted = word;
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        words << u'\'' + quoted + u'\'';
    }
    return words.join(QLatin1Char(' '));
}

std::optional<QString> GnomeCustomShortcut::_run(const QStringList& arguments) const
{
    QProcess gsettings;
    gsettings.start(m_gsettings, arguments);
    if (!gsettings.waitForFinished(gsettingsTimeoutMs) ||
        gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0) {
        qCWarning(lcGnomeShortcut, "Can't change GNOME's keyboard shortcuts: %s %s: %s",
                  qUtf8Printable(m_gsettings), qUtf8Printable(arguments.value(0)),
                  qUtf8Printable(QString::fromUtf8(gsettings.readAllStandardError()).trimmed() +
                                 gsettings.errorString()));
        return std::nullopt;
    }
    return QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
}

QStringList GnomeCustomShortcut::_entries() const
{
    return variantStrings(_run({QStringLiteral("get"), listSchema, listKey}).value_or(QString()));
}

bool GnomeCustomShortcut::_setEntries(const QStringList& entries)
{
    QStringList quoted;
    for (const QString& entry : entries)
        quoted << variantString(entry);
    const QString value = entries.isEmpty() ? QStringLiteral("@as []")
                                            : u'[' + quoted.join(QStringLiteral(", ")) + u']';
    return _run({QStringLiteral("set"), listSchema, listKey, value}).has_value();
}

QString GnomeCustomShortcut::_entryKey(const QString& key) const
{
    return variantStrings(_run({QStringLiteral("get"), entrySchema + u':' + entryPath(), key})
                              .value_or(QString()))
        .value(0);
}

bool GnomeCustomShortcut::_setEntryKey(const QString& key, const QString& value)
{
    return _run(
               {QStringLiteral("set"), entrySchema + u':' + entryPath(), key, variantString(value)})
        .has_value();
}

bool GnomeCustomShortcut::install(QKeyCombination key, const QString& name, const QString& command)
{
    const QString accelerator = acceleratorFromKey(key);
    if (accelerator.isEmpty())
        return false;
    // The entry first, so that GNOME never lists it half written.
    if (!_setEntryKey(QStringLiteral("name"), name) ||
        !_setEntryKey(QStringLiteral("command"), command) ||
        !_setEntryKey(QStringLiteral("binding"), accelerator))
        return false;
    QStringList entries = _entries();
    if (entries.contains(entryPath()))
        return true;
    entries << entryPath();
    return _setEntries(entries);
}

bool GnomeCustomShortcut::remove()
{
    QStringList entries = _entries();
    if (entries.removeAll(entryPath()) && !_setEntries(entries))
        return false;
    for (const char* key : {"name", "command", "binding"})
        _run({QStringLiteral("reset"), entrySchema + u':' + entryPath(), QLatin1String(key)});
    return true;
}

bool GnomeCustomShortcut::isInstalled() const
{
    return _entries().contains(entryPath());
}

QString GnomeCustomShortcut::binding() const
{
    return _entryKey(QStringLiteral("binding"));
}

QString GnomeCustomShortcut::command() const
{
    return _entryKey(QStringLiteral("command"));
}

QString GnomeCustomShortcut::name() const
{
    return _entryKey(QStringLiteral("name"));
}
