// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatesFile.h"

#include "BankReferenceRates.h"
#include "RateLines.h"

#include <QFile>
#include <QFileInfo>

namespace RatesFile
{

RatesReading fromData(const QByteArray& data, const QString& fileName, const QDate& today)
{
    if (data.size() > maximumSize)
        return RatesReading::refused(QStringLiteral("larger than %1 kB").arg(maximumSize / 1024));
    const QByteArrayView utf8Mark("\xEF\xBB\xBF");
    QByteArrayView start = QByteArrayView(data);
    if (start.startsWith(utf8Mark))
        start = start.sliced(utf8Mark.size());
    start = start.trimmed();
    if (start.startsWith('<'))
        return BankReferenceRates::read(data, today);
    return RateLines::read(data, fileName);
}

RatesReading fromFile(const QString& path, const QDate& today)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RatesReading::refused(file.errorString());
    // One byte beyond the limit tells a file that is too large, whatever size it claims.
    const QByteArray data = file.read(maximumSize + 1);
    if (file.error() != QFileDevice::NoError)
        return RatesReading::refused(file.errorString());
    return fromData(data, QFileInfo(path).fileName(), today);
}

} // namespace RatesFile
