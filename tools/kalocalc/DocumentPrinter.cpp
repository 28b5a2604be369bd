#include "DocumentPrinter.h"

#include "Paragraph.h"

DocumentPrinter::DocumentPrinter(const QLocale& locale, int maximumFractionDigits)
    : m_formatter(std::in_place, locale, maximumFractionDigits)
{
}

DocumentPrinter::DocumentPrinter() = default;

QString DocumentPrinter::printedDocument(QStringView text,
                                         const QList<std::optional<Decimal>>& results) const
{
    QString out;
    out.reserve(text.size() + results.size() * 8);
    qsizetype position = 0;
    for (qsizetype row = 0; position < text.size(); ++row) {
        const Paragraph::Bounds bounds = Paragraph::paragraphBoundsAt(text, position);
        out += text.sliced(bounds.start, bounds.contentsEnd - bounds.start);
        if (row < results.size() && results[row]) {
            out += u"\t= ";
            out += _resultText(*results[row]);
        }
        out += u'\n';
        position = bounds.end;
    }
    return out;
}

QString DocumentPrinter::_resultText(const Decimal& value) const
{
    if (!m_formatter)
        return value.stringValue();
    return LocaleNumberFormatter::copyForm(m_formatter->stringFromDecimal(value));
}
