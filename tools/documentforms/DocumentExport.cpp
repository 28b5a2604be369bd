// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentExport.h"

#include "DocumentEvaluation.h"
#include "DocumentPrinter.h"

#include <QSaveFile>

namespace DocumentExport
{

QString text(const QString& document, Form form, const QLocale& locale, int maximumFractionDigits,
             const std::shared_ptr<const ExchangeRates>& rates)
{
    DocumentPrinter printer =
        form == Form::Csv ? DocumentPrinter::csv() : DocumentPrinter(locale, maximumFractionDigits);
    printer.begin();
    DocumentEvaluation::evaluate(
        document, locale,
        [&printer](std::int32_t, QStringView line, const Value& value) {
            printer.appendRow(line, value);
        },
        rates);
    return printer.takeOutput();
}

bool write(const QString& path, const QString& exported, QString* error)
{
    QSaveFile file(path);
    // A text that begins with U+FEFF is marked as UTF-8 first, so that a reader (Import… among
    // them) takes the mark for the encoding and keeps the character.
    const QByteArray bytes =
        (exported.startsWith(QChar(0xFEFF)) ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
        exported.toUtf8();
    // Unbuffered: QSaveFile learns of a failed write (a full disk) only when it makes the write
    // itself, and would otherwise put an empty file in place of the old one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace DocumentExport
