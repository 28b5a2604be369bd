// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Paragraph.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// What copying and pasting turn the editor's text into: copied lines carry their results as
// "\t= result", and pasting strips such annotations again, so lines copied and pasted back
// give the same calculation.
namespace CalculatorPasteboard
{

// The selected part of `text`, each line whose line feed is selected (or the text's last
// line, when its last character is) followed by "\t= " and its result and a line feed.
// `results` has one entry per paragraph, "" for a line without a result.
QString stringForPasteboardWithSelectedRange(QStringView text, Paragraph::Range selectedRange,
                                             const QStringList& results);

// The pasted text with every line cut before its first "\t=", lines joined by line feeds.
QString sanitizePasteboardString(QStringView text);

} // namespace CalculatorPasteboard
