// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentPrinter.h"

#include "Paragraph.h"

DocumentPrinter::DocumentPrinter(const QLocale& locale, int maximumFractionDigits)
    : m_formatter(std::in_place, locale, maximumFractionDigits)
{
}

DocumentPrinter::DocumentPrinter() = default;

void DocumentPrinter::begin(QStringView text)
{
    m_text = text;
    m_position = 0;
}

void DocumentPrinter::appendRow(const std::optional<Decimal>& value)
{
    if (m_position >= m_text.size())
        return;
    const Paragraph::Bounds bounds = Paragraph::paragraphBoundsAt(m_text, m_position);
    m_output += m_text.sliced(bounds.start, bounds.contentsEnd - bounds.start);
    if (value) {
        m_output += u"\t= ";
        m_output += _resultText(*value);
    }
    m_output += u'\n';
    m_position = bounds.end;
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
