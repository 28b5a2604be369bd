// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleCalculatorStorage.h"

#include "HomeURL.h"
#include "PrivateFiles.h"
#include "PropertyList.h"
#include "StorageLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace
{

const QString currentFileName = QStringLiteral("current");
const QString prefsFileName = QStringLiteral("prefs.plist");
const QString cursorLocationKey = QStringLiteral("cursorLocation");

QString displayName(const QUrl& url)
{
    return url.toDisplayString(QUrl::PreferLocalFile);
}

QUrl fileInDirectory(const QUrl& directory, const QString& name)
{
    return QUrl::fromLocalFile(QDir(directory.toLocalFile()).filePath(name));
}

// Something stands at the path, even a dangling link, which a save would write through.
bool isReachable(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

SingleCalculatorStorage::SingleCalculatorStorage()
{
    setStorageURL(HomeURL::applicationFilesDirectory());
    _ensureDirectoryExists(m_storageURL);
    setPrefsURL(fileInDirectory(m_storageURL, prefsFileName));
    _readPrefs();
}

void SingleCalculatorStorage::_readPrefs()
{
    const QString path = m_prefsURL.toLocalFile();
    if (!isReachable(path))
        return;
    // A damaged file only costs the cursor location, and the next stop rewrites it.
    StoredFile::Problem problem;
    std::optional<QVariant> read;
    if (const std::optional<QByteArray> data = StoredFile::read(path, &problem))
        read = PropertyList::propertyListFromData(*data, &problem.reason);
    if (read && read->typeId() != QMetaType::QVariantMap) {
        problem.reason = QStringLiteral("the top level is not a dict");
        read.reset();
    }
    if (!read) {
        qCWarning(lcStorage, "Ignored unreadable %s: %s", qUtf8Printable(path),
                  qUtf8Printable(problem.reason));
        return;
    }
    const QVariantMap entries = read->toMap();
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
        m_prefs.insert(entry.key(), entry.value());
}

QUrl SingleCalculatorStorage::currentURL() const
{
    return fileInDirectory(m_storageURL, currentFileName);
}

std::unique_ptr<CalcDoc> SingleCalculatorStorage::loadCalcDoc()
{
    m_lastLoadProblem.reset();
    const QUrl url = currentURL();
    const QString path = url.toLocalFile();
    if (!isReachable(path))
        return nullptr;
    auto document = std::make_unique<CalcDoc>();
    StoredFile::Problem problem;
    if (!document->loadFromURL(url, &problem)) {
        _setAside(path, problem);
        return nullptr;
    }
    // A file whose root is not `content`, or that holds several texts, loads, but its text
    // would not show and the first save would replace it: it is as unreadable as a broken one.
    const QString root = document->xmlDocument().rootName();
    const int texts = document->valueCountForKey(QStringLiteral("text"));
    if (root != u"content" || texts > 1) {
        problem.reason = root != u"content"
                             ? QStringLiteral("the root element is <%1>, not <content>").arg(root)
                             : QStringLiteral("%1 text elements").arg(texts);
        _setAside(path, problem);
        return nullptr;
    }
    document->setFileName(currentFileName);
    // Written back with the next save, together with the text.
    if (const QString filled = document->fillMissingValues(); !filled.isEmpty())
        qCInfo(lcStorage, "Took the defaults for what %s lacks: %s", qUtf8Printable(path),
               qUtf8Printable(filled));
    const QString clamped = document->clampValues();
    if (!clamped.isEmpty()) {
        qCWarning(lcStorage, "Clamped %s to what Kalo can show: %s", qUtf8Printable(path),
                  qUtf8Printable(clamped));
        saveDoc(*document);
    }
    return document;
}

void SingleCalculatorStorage::_setAside(const QString& path, const StoredFile::Problem& problem)
{
    const bool tooLarge = problem.kind == StoredFile::Problem::Kind::TooLarge;
    const char* why = tooLarge ? "too large" : "unreadable";
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base =
        path + (tooLarge ? QStringLiteral(".too-large-") : QStringLiteral(".unreadable-")) + stamp;
    QString aside = base;
    // Never over an earlier one kept aside in the same second.
    for (int n = 2; isReachable(aside); ++n)
        aside = base + QStringLiteral("-%1").arg(n);
    const bool moved = QDir().rename(path, aside);
    if (moved)
        qCWarning(lcStorage, "Moved %s %s aside to %s", why, qUtf8Printable(path),
                  qUtf8Printable(aside));
    else
        qCWarning(lcStorage, "Can't move %s %s aside to %s", why, qUtf8Printable(path),
                  qUtf8Printable(aside));
    m_lastLoadProblem = DocumentLoadProblem{problem, path, moved ? aside : QString()};
}

bool SingleCalculatorStorage::saveDoc(CalcDoc& document, QString* error)
{
    return document.saveToURL(currentURL(), error);
}

void SingleCalculatorStorage::setCursorLocation(std::int32_t location)
{
    m_prefs.insert(cursorLocationKey, qint64(location));
    _savePrefs();
}

std::int32_t SingleCalculatorStorage::cursorLocation() const
{
    bool ok = false;
    const qint64 location = m_prefs.value(cursorLocationKey).toLongLong(&ok);
    if (!ok)
        return 0;
    return std::int32_t(std::clamp<qint64>(location, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}

void SingleCalculatorStorage::_savePrefs()
{
    const QByteArray data = PropertyList::dataFromPropertyList(m_prefs);
    QString error = QStringLiteral("nothing to write");
    if (data.isEmpty() || !StoredFile::write(m_prefsURL.toLocalFile(), data, &error))
        qCWarning(lcStorage, "Can't write to %s: %s", qUtf8Printable(displayName(m_prefsURL)),
                  qUtf8Printable(error));
}

void SingleCalculatorStorage::_ensureDirectoryExists(const QUrl& url)
{
    const QString path = url.toLocalFile();
    if (!isReachable(path) && !PrivateFiles::makeDirectory(path)) {
        qCWarning(lcStorage, "Error creating directory %s", qUtf8Printable(displayName(url)));
        return;
    }
    // Made by an earlier Kalo under a looser umask, or by hand.
    if (const int tightened = PrivateFiles::tighten(path))
        qCInfo(lcStorage, "%s and what it holds are private to their owner now (%d changed)",
               qUtf8Printable(displayName(url)), tightened);
}
