// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class ExchangeRates;

// A document with its results, written to a file in one of DocumentPrinter's forms.
namespace DocumentExport
{

enum class Form {
    // As kalocalc prints it, results as the result column shows them.
    CopyForm,
    Csv,
};

// The document's text with every line's result in `form`, money converted with `rates` as the
// window converts it.
QString text(const QString& document, Form form, const QLocale& locale, int maximumFractionDigits,
             const std::shared_ptr<const ExchangeRates>& rates = {});
// Writes `exported` as UTF-8 (with a byte-order mark before a text that begins with U+FEFF,
// which would otherwise read as one), atomically: a file that cannot be written in full is left as
// it was. False with the reason in `error`.
bool write(const QString& path, const QString& exported, QString* error = nullptr);

} // namespace DocumentExport
