// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextFormat>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// The screen shows "*", "-" and "/" as ×, − and ÷. The document holds the symbols, each marked
// by a character-format property, and reading the text maps marked symbols back to ASCII, so
// the calculation, copying, saving and undo all see the ASCII characters. A "×" that the user
// types or pastes carries no mark and stays a "×".
namespace OperatorSymbols
{

constexpr int MarkerProperty = QTextFormat::UserProperty + 0x4b61;

// The symbol shown for an ASCII operator, or a null character when it has none.
QChar displaySymbol(QChar ascii);
// The ASCII operator of a shown symbol, or a null character.
QChar asciiOperator(QChar symbol);

bool isMarked(const QTextCharFormat& format);
QTextCharFormat markedFormat();

// Inserts text at the cursor with the operators converted, each stretch in a plain format, so
// no mark leaks from the text around the cursor onto new characters.
void insertText(QTextCursor& cursor, QStringView text);

// The document's text over [from, from + length) as the calculator reads it: marked symbols
// back to ASCII, "\n" between blocks, other characters as they are.
QString plainText(const QTextDocument* document, int from, int length);
// One block's text read the same way, with "\n" after it unless it is the last block.
QString blockText(const QTextBlock& block);

} // namespace OperatorSymbols
