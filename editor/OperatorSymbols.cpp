// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperatorSymbols.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace OperatorSymbols
{

namespace
{

constexpr char16_t kMultiplication = 0x00D7;
constexpr char16_t kMinus = 0x2212;
constexpr char16_t kDivision = 0x00F7;

} // namespace

QChar displaySymbol(QChar ascii)
{
    switch (ascii.unicode()) {
    case u'*':
        return QChar(kMultiplication);
    case u'-':
        return QChar(kMinus);
    case u'/':
        return QChar(kDivision);
    default:
        return QChar();
    }
}

QChar asciiOperator(QChar symbol)
{
    switch (symbol.unicode()) {
    case kMultiplication:
        return QChar(u'*');
    case kMinus:
        return QChar(u'-');
    case kDivision:
        return QChar(u'/');
    default:
        return QChar();
    }
}

bool isMarked(const QTextCharFormat& format)
{
    return format.boolProperty(MarkerProperty);
}

QTextCharFormat markedFormat()
{
    QTextCharFormat format;
    format.setProperty(MarkerProperty, true);
    return format;
}

bool containsOperator(QStringView text)
{
    for (const QChar c : text) {
        if (!displaySymbol(c).isNull() || !asciiOperator(c).isNull())
            return true;
    }
    return false;
}

void insertText(QTextCursor& cursor, QStringView text)
{
    static const QTextCharFormat plain;
    static const QTextCharFormat marked = markedFormat();
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!asciiOperator(text[i]).isNull()) {
            if (!shown.isEmpty())
                cursor.insertText(std::exchange(shown, QString()), plain);
            cursor.insertText(QString(text[i]), marked);
            continue;
        }
        const QChar symbol = displaySymbol(text[i]);
        shown += symbol.isNull() ? text[i] : symbol;
    }
    if (!shown.isEmpty() || text.isEmpty())
        cursor.insertText(shown, plain);
}

namespace
{

// A fragment's text as the calculator reads it.
QString readFragment(const QTextFragment& fragment, int cutFront, int cutBack)
{
    QString piece = fragment.text();
    if (cutFront || cutBack)
        piece = piece.mid(cutFront, piece.size() - cutFront - cutBack);
    if (!isMarked(fragment.charFormat())) {
        for (QChar& c : piece) {
            const QChar ascii = asciiOperator(c);
            if (!ascii.isNull())
                c = ascii;
        }
    }
    return piece;
}

} // namespace

QString plainText(const QTextDocument* document, int from, int length)
{
    const int documentLength = document->characterCount() - 1;
    from = qBound(0, from, documentLength);
    const int end = qBound(from, from + length, documentLength);
    QString text;
    text.reserve(end - from);
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fragmentStart = fragment.position();
            const int fragmentEnd = fragmentStart + fragment.length();
            if (fragmentEnd <= from)
                continue;
            if (fragmentStart >= end)
                break;
            text +=
                readFragment(fragment, qMax(0, from - fragmentStart), qMax(0, fragmentEnd - end));
        }
        const int separator = block.position() + block.length() - 1;
        if (separator >= from && separator < end)
            text += u'\n';
    }
    return text;
}

QString blockText(const QTextBlock& block)
{
    QString text;
    text.reserve(block.length());
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        text += readFragment(it.fragment(), 0, 0);
    if (block.next().isValid())
        text += u'\n';
    return text;
}

} // namespace OperatorSymbols
