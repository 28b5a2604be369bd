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

// The screen shows "*", "-" and "/" as ×, − and ÷. The document holds the symbols, and reading
// the text maps them back to ASCII, so the calculation, copying, saving and undo all see the
// ASCII characters. A "×", "−" or "÷" that the user types or pastes as such is marked by a
// character-format property and stays what it is. The mark goes on the rare symbol typed as
// one, not on every operator: a pasted text goes in as one stretch, not as a stretch between
// every two operators (a log of 10 MB would otherwise be a million stretches).
namespace OperatorSymbols
{

// On a "×", "−" or "÷" that stands for itself.
constexpr int MarkerProperty = QTextFormat::UserProperty + 0x4b62;

// The symbol shown for an ASCII operator, or a null character when it has none.
QChar displaySymbol(QChar ascii);
// The ASCII operator of a shown symbol, or a null character.
QChar asciiOperator(QChar symbol);

bool isMarked(const QTextCharFormat& format);
QTextCharFormat markedFormat();

// Whether the text holds a character that insertText converts or marks.
bool containsOperator(QStringView text);

// Inserts text at the cursor with the operators converted, in a plain format but for the
// symbols that stand for themselves, so no mark leaks from the text around the cursor onto new
// characters.
void insertText(QTextCursor& cursor, QStringView text);

// The document's text over [from, from + length) as the calculator reads it: unmarked symbols
// back to ASCII, "\n" between blocks, other characters as they are.
QString plainText(const QTextDocument* document, int from, int length);
// One block's text read the same way, with "\n" after it unless it is the last block.
QString blockText(const QTextBlock& block);

} // namespace OperatorSymbols
