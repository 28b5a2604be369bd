// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentPrinter.h"

#include "Csv.h"

DocumentPrinter::DocumentPrinter(const QLocale& locale, int maximumFractionDigits)
    : m_formatter(std::in_place, locale, maximumFractionDigits)
{
}

DocumentPrinter::DocumentPrinter() = default;

DocumentPrinter DocumentPrinter::csv()
{
    DocumentPrinter printer;
    printer.m_form = Form::Csv;
    return printer;
}

void DocumentPrinter::begin()
{
    if (m_form == Form::Csv && !m_headerPrinted) {
        m_output += u"line,result";
        m_output += Csv::recordEnd;
        m_headerPrinted = true;
    }
}

void DocumentPrinter::appendRow(QStringView line, const std::optional<Decimal>& value)
{
    if (m_form == Form::Csv) {
        m_output += Csv::field(line);
        m_output += u',';
        if (value)
            m_output += _resultText(*value);
        m_output += Csv::recordEnd;
        return;
    }
    m_output += line;
    if (value) {
        m_output += u"\t= ";
        m_output += _resultText(*value);
    }
    m_output += u'\n';
}

QString DocumentPrinter::takeOutput()
{
    return std::exchange(m_output, QString());
}

QString DocumentPrinter::_resultText(const Decimal& value) const
{
    if (!m_formatter)
        return value.stringValue();
    // No column to fit: the plain form, or the scientific one where the plain form would show
    // a non-zero result as 0.
    std::optional<ResultForm> form = m_formatter->widestForm(value);
    return form ? LocaleNumberFormatter::copyForm(std::move(form->text)) : QString();
}
