// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentPrinter.h"

#include "Csv.h"

DocumentPrinter::DocumentPrinter(const QLocale& locale, int maximumFractionDigits)
    : m_form(Form::CopyForm), m_resultText(std::in_place, locale, maximumFractionDigits)
{
}

DocumentPrinter DocumentPrinter::raw()
{
    return DocumentPrinter();
}

DocumentPrinter DocumentPrinter::csv()
{
    DocumentPrinter printer;
    printer.m_form = Form::Csv;
    return printer;
}

void DocumentPrinter::begin()
{
    if (m_form == Form::Csv && !m_headerPrinted) {
        m_output += u"line,result,unit";
        m_output += Csv::recordEnd;
        m_headerPrinted = true;
    }
}

void DocumentPrinter::appendRow(QStringView line, const Value& value)
{
    if (m_form == Form::Csv) {
        m_output += Csv::field(line);
        m_output += u',';
        ResultText::appendRawNumber(value, m_output);
        m_output += u',';
        m_output += Csv::field(ResultText::unitSymbol(value));
        m_output += Csv::recordEnd;
        return;
    }
    m_output += line;
    if (value) {
        m_output += u"\t= ";
        if (m_resultText)
            m_output += m_resultText->copyForm(value);
        else
            ResultText::appendRawForm(value, m_output);
    } else if (m_showsReasons) {
        const QString reason = NoResultText::message(value.noResult());
        if (!reason.isEmpty()) {
            m_output += u"\t? ";
            m_output += reason;
        }
    }
    m_output += u'\n';
}

QString DocumentPrinter::takeOutput()
{
    return std::exchange(m_output, QString());
}
