// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "FittingResultFormatter.h"

#include <QString>
#include <QStringView>

#include <optional>

// A document with its results, row by row as the results arrive, in one of two forms:
// - the editor's copy form: every line as it stands, and after a line with a result a tab,
//   "= " and the result; every line ends with a line feed;
// - CSV (see Csv): a header record "line,result", then one record per line with the line and
//   its result as a plain number (every digit, "." as decimal point, no grouping), or an empty
//   field for a line without one. Several documents printed one after another share the
//   header.
class DocumentPrinter
{
public:
    // The copy form, results shown as in the result column, at most `maximumFractionDigits`
    // fraction digits.
    DocumentPrinter(const QLocale& locale, int maximumFractionDigits);
    // The copy form, results as plain numbers.
    DocumentPrinter();
    static DocumentPrinter csv();

    // Starts a document.
    void begin();
    // The next row, in order: its paragraph without the terminator, and its result.
    void appendRow(QStringView line, const std::optional<Decimal>& value);
    // The printed rows so far; emptied by taking them.
    QString takeOutput();
    qsizetype pendingOutputSize() const { return m_output.size(); }

private:
    enum class Form { CopyForm, Csv };

    QString _resultText(const Decimal& value) const;

    Form m_form = Form::CopyForm;
    std::optional<FittingResultFormatter> m_formatter;
    bool m_headerPrinted = false;
    QString m_output;
};
