// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentExport.h"

#include "DocumentEvaluation.h"
#include "DocumentPrinter.h"

#include <QSaveFile>

namespace DocumentExport
{

QString text(const QString& document, Form form, const QLocale& locale, int maximumFractionDigits)
{
    DocumentPrinter printer =
        form == Form::Csv ? DocumentPrinter::csv() : DocumentPrinter(locale, maximumFractionDigits);
    printer.begin();
    DocumentEvaluation::evaluate(document, locale,
                                 [&printer](std::int32_t, QStringView line, const Value& value) {
                                     printer.appendRow(line, value);
                                 });
    return printer.takeOutput();
}

bool write(const QString& path, const QString& exported, QString* error)
{
    QSaveFile file(path);
    const QByteArray bytes = exported.toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace DocumentExport
