// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Apple's XML property list, version 1.0. Values map to Qt types both ways: dict to
// QVariantMap, array to QVariantList, string to QString, integer to qint64 (quint64 above its
// range), real to double, true and false to bool, date to a UTC QDateTime, data to QByteArray.
namespace PropertyList
{

// The file's bytes; empty when a value has no property-list form or a string holds a
// character that XML 1.0 cannot carry.
QByteArray dataFromPropertyList(const QVariant& propertyList);
// The top-level value, or none with the reason in `error`.
std::optional<QVariant> propertyListFromData(const QByteArray& data, QString* error = nullptr);

} // namespace PropertyList
