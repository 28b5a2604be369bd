// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "FittingResultFormatter.h"

#include <QString>
#include <QStringView>

#include <optional>

// The editor's copy form of a document: every line as it stands, and after a line with a
// result a tab, "= " and the result; every line ends with a line feed. Rows are printed as
// their results arrive.
class DocumentPrinter
{
public:
    // Results shown as in the result column, at most `maximumFractionDigits` fraction digits.
    DocumentPrinter(const QLocale& locale, int maximumFractionDigits);
    // Results as plain text with all their digits.
    DocumentPrinter();

    // Starts a document; `text` must stay alive until the last row.
    void begin(QStringView text);
    // The next row, in order.
    void appendRow(const std::optional<Decimal>& value);
    // The printed rows so far; emptied by taking them.
    QString takeOutput();
    qsizetype pendingOutputSize() const { return m_output.size(); }

private:
    QString _resultText(const Decimal& value) const;

    std::optional<FittingResultFormatter> m_formatter;
    QStringView m_text;
    qsizetype m_position = 0;
    QString m_output;
};
