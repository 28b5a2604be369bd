// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultText.h"
#include "Value.h"

#include <QString>
#include <QStringView>

#include <optional>

// A document with its results, row by row as the results arrive, in one of three forms:
// - the editor's copy form: every line as it stands, and after a line with a result a tab,
//   "= " and the result as the column shows it (ResultText's copy form); every line ends
//   with a line feed;
// - the same with the raw results (every digit, "." as decimal point, no grouping);
// - CSV (see Csv): a header record "line,result,unit", then one record per line with the line,
//   its raw result without the unit or an empty field for a line without one, and the unit's
//   symbol or an empty field. Several documents printed one after another share the header.
// In the first two, a line without a result can be followed by a tab, "? " and why.
class DocumentPrinter
{
public:
    // The copy form, at most `maximumFractionDigits` fraction digits.
    DocumentPrinter(const QLocale& locale, int maximumFractionDigits);
    static DocumentPrinter raw();
    static DocumentPrinter csv();

    // Whether a line without a result says why, where there is something to say.
    void setShowsReasons(bool shows) { m_showsReasons = shows; }

    // Starts a document.
    void begin();
    // The next row, in order: its paragraph without the terminator, and its value.
    void appendRow(QStringView line, const Value& value);
    // The printed rows so far; emptied by taking them.
    QString takeOutput();
    qsizetype pendingOutputSize() const { return m_output.size(); }

private:
    enum class Form { CopyForm, Raw, Csv };

    DocumentPrinter() = default;

    Form m_form = Form::Raw;
    std::optional<ResultText> m_resultText;
    bool m_showsReasons = false;
    bool m_headerPrinted = false;
    QString m_output;
};
