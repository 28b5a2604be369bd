// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmergencyCopies.h"

#include "PrivateFiles.h"
#include "StorageLogging.h"
#include "StoredFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace
{

const QString folderName = QStringLiteral("com.quellmark.kalo2");
const QString namePattern = QStringLiteral("^kalo-unsaved-(\\d{8}-\\d{6})(-\\d+)?\\.txt$");
const QString timeFormat = QStringLiteral("yyyyMMdd-HHmmss");

// A name that no copy in the place holds yet, after the moment it is written.
QString freshPath(const QString& place)
{
    const QString base =
        QStringLiteral("kalo-unsaved-") + QDateTime::currentDateTimeUtc().toString(timeFormat);
    QString path = QDir(place).filePath(base + QStringLiteral(".txt"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = QDir(place).filePath(base + QStringLiteral("-%1.txt").arg(n));
    return path;
}

} // namespace

QStringList EmergencyCopies::defaultPlaces()
{
    QStringList places;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        places.append(QDir(cache).filePath(folderName));
    // Qt names none when the runtime directory is missing or open to others.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        places.append(QDir(runtime).filePath(folderName));
    places.append(QDir::homePath());
    return places;
}

EmergencyCopies::EmergencyCopies(QStringList places) : m_places(std::move(places)) {}

QString EmergencyCopies::write(const QString& text) const
{
    const QByteArray data = text.toUtf8();
    QStringList failures;
    for (const QString& place : m_places) {
        if (!PrivateFiles::makeDirectory(place)) {
            failures.append(QStringLiteral("%1: the folder cannot be made").arg(place));
            continue;
        }
        const QString path = freshPath(place);
        QString error;
        if (StoredFile::write(path, data, &error)) {
            qCWarning(lcStorage, "Kept the text that could not be saved in %s",
                      qUtf8Printable(path));
            return path;
        }
        failures.append(QStringLiteral("%1: %2").arg(path, error));
    }
    qCWarning(lcStorage, "Can't keep the text that could not be saved anywhere: %s",
              qUtf8Printable(failures.join(QStringLiteral("; "))));
    return QString();
}

QList<EmergencyCopies::Copy> EmergencyCopies::find() const
{
    static const QRegularExpression pattern(namePattern);
    QList<Copy> copies;
    for (const QString& place : m_places) {
        const QStringList names = QDir(place).entryList({QStringLiteral("kalo-unsaved-*.txt")},
                                                        QDir::Files | QDir::Hidden);
        for (const QString& name : names) {
            const QRegularExpressionMatch match = pattern.match(name);
            if (!match.hasMatch())
                continue;
            const QString path = QDir(place).filePath(name);
            StoredFile::Problem problem;
            const std::optional<QByteArray> bytes = StoredFile::read(path, &problem);
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless |
                                       QStringDecoder::Flag::ConvertInitialBom);
            const QString text = bytes ? decoder.decode(*bytes) : QString();
            if (!bytes || decoder.hasError()) {
                qCWarning(lcStorage, "Can't read the text kept in %s: %s", qUtf8Printable(path),
                          bytes ? "not UTF-8 text" : qUtf8Printable(problem.reason));
                continue;
            }
            QDateTime time = QDateTime::fromString(match.captured(1), timeFormat);
            time.setTimeSpec(Qt::UTC);
            // The second of one second's copies is "-2".
            const int sequence = match.hasCaptured(2) ? match.captured(2).mid(1).toInt() : 1;
            copies.append({path, text, time.addMSecs(sequence)});
        }
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.time < b.time; });
    return copies;
}

bool EmergencyCopies::remove(const QString& path)
{
    if (QFile::remove(path))
        return true;
    qCWarning(lcStorage, "Can't remove %s", qUtf8Printable(path));
    return false;
}
