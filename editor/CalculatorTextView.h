// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextEdit>

#include <functional>

class QMimeData;
class QTextCursor;

// The editor's text view: plain text only through the clipboard and drops, each routed
// through a call-back; operators typed, pasted or dropped are shown as symbols; typing on one
// line is one undo step and a new line starts the next; an arrow pointer over the result
// column; pointer handling switched off while the column separator is under the pointer.
class CalculatorTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit CalculatorTextView(QWidget* parent = nullptr);

    // Fills the clipboard data with the copied text (copy, cut, drags).
    using WriteToPasteboardBlock = std::function<void(QMimeData*)>;
    // Inserts the text of clipboard data (paste, drops).
    using ReadFromPasteboardBlock = std::function<void(const QMimeData*)>;
    const WriteToPasteboardBlock& writeToPasteboardBlock() const { return m_writeToPasteboard; }
    void setWriteToPasteboardBlock(WriteToPasteboardBlock block)
    {
        m_writeToPasteboard = std::move(block);
    }
    const ReadFromPasteboardBlock& readFromPasteboardBlock() const { return m_readFromPasteboard; }
    void setReadFromPasteboardBlock(ReadFromPasteboardBlock block)
    {
        m_readFromPasteboard = std::move(block);
    }

    bool disableMouseEvents() const { return m_disableMouseEvents; }
    void setDisableMouseEvents(bool disable) { m_disableMouseEvents = disable; }
    bool disableTextScrolling() const { return m_disableTextScrolling; }
    void setDisableTextScrolling(bool disable) { m_disableTextScrolling = disable; }
    double resultPaneWidth() const { return m_resultPaneWidth; }
    void setResultPaneWidth(double width) { m_resultPaneWidth = width; }
    // The width the text and the results lay out in: the viewport's, with the vertical scroll
    // bar's room always taken off, whether the bar shows or not.
    int contentWidth() const;

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isSelectable() const;
    void setSelectable(bool selectable);

    // Inserts text at the selection as typing does, operators shown as symbols.
    void insertText(const QString& text);
    // A line break; typing after it starts a new undo step.
    void insertNewline();
    void breakUndoCoalescing();
    // Scrolls the range into view unless text scrolling is disabled.
    void scrollRangeToVisible(int location, int length);

signals:
    // The viewport changed its size.
    void frameChanged();
    // The content scrolled.
    void scrolled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void _beginTypingEdit(QTextCursor& cursor) const;
    void _insertTyped(const QString& text);
    void _updateInteraction();

    WriteToPasteboardBlock m_writeToPasteboard;
    ReadFromPasteboardBlock m_readFromPasteboard;
    bool m_disableMouseEvents = false;
    bool m_disableTextScrolling = false;
    double m_resultPaneWidth = 0;
    bool m_editable = true;
    bool m_selectable = true;
    // Where the last typed text ended and the undo steps after it: typing that goes on from
    // there joins the same undo step.
    int m_typingEnd = -1;
    int m_typingUndoSteps = -1;
};
