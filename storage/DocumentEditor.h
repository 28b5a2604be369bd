// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// What the autosave controller needs of the editor that shows the current document: the text,
// the precision, the cursor and the width of the result column, and the size the text is shown
// at, in which the column's width is kept.
class DocumentEditor
{
public:
    virtual ~DocumentEditor() = default;

    virtual QString text() const = 0;
    // Replaces the whole text; the editor's undo history starts afresh.
    virtual void setText(const QString& text) = 0;
    // Replaces the whole text as one edit that the user can undo.
    virtual void replaceText(const QString& text) = 0;
    virtual std::int32_t maximumFractionDigits() const = 0;
    virtual void setMaximumFractionDigits(std::int32_t digits) = 0;
    // A character index into the text.
    virtual std::int32_t cursorLocation() const = 0;
    virtual void setCursorLocation(std::int32_t location) = 0;
    virtual double resultPaneWidth() const = 0;
    // The editor may clamp the width; resultPaneWidth tells what it took.
    virtual void setResultPaneWidth(double width) = 0;
    // The size of the text's font, in the unit the widths are in; 0 when it has none.
    virtual double fontSize() const = 0;

    // Told the whole text as it stood before an edit that replaced most of it at once
    // (everything selected and typed over, pasted over or cut, an import, a restore), so
    // that it can be kept. An editor that cannot tell never calls it.
    using TextReplacedHandler = std::function<void(const QString& before)>;
    virtual void setTextReplacedHandler(TextReplacedHandler handler) { (void)handler; }
};
