// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatesReading.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// A file of exchange rates in either form, told apart by its first character: the bank's XML
// (BankReferenceRates) or rate lines (RateLines).
namespace RatesFile
{

// No file of rates is this large: the bank's daily file is a few kilobytes, its 90 days a
// hundred. What is larger (or has no end, as a device may not) is refused unread.
inline constexpr qint64 maximumSize = 1024 * 1024;

RatesReading fromData(const QByteArray& data, const QString& fileName,
                      const QDate& today = QDate::currentDate());
// Reads at most maximumSize bytes of the file; "-" is not standard input here.
RatesReading fromFile(const QString& path, const QDate& today = QDate::currentDate());

} // namespace RatesFile
