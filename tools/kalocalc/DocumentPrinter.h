#pragma once

#include "Decimal.h"
#include "LocaleNumberFormatter.h"

#include <QList>
#include <QString>

#include <optional>

// The editor's copy form of a document: every line as it stands, and after a line with a
// result a tab, "= " and the result; every line ends with a line feed.
class DocumentPrinter
{
public:
    // Results shown as in the result column.
    DocumentPrinter(const QLocale& locale, int maximumFractionDigits);
    // Results as plain text with all their digits.
    DocumentPrinter();

    QString printedDocument(QStringView text, const QList<std::optional<Decimal>>& results) const;

private:
    QString _resultText(const Decimal& value) const;

    std::optional<LocaleNumberFormatter> m_formatter;
};
