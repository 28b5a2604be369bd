// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloWidgetDocumentEditor.h"

#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "KaloWidget.h"
#include "OperatorSymbols.h"

#include <QTextCursor>
#include <QTextDocument>

KaloWidgetDocumentEditor::KaloWidgetDocumentEditor(KaloWidget& widget) : m_widget(widget)
{
    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    m_sliceTimer.callOnTimeout([this] { _appendSlice(); });
}

KaloWidgetDocumentEditor::~KaloWidgetDocumentEditor()
{
    QObject::disconnect(m_textReplaced);
}

QString KaloWidgetDocumentEditor::text() const
{
    const QString& inView = m_widget.view()->text();
    if (!isLoading())
        return inView;
    const QStringView rest = QStringView(m_loadingText).mid(m_loaded);
    QString whole;
    whole.reserve(inView.size() + rest.size());
    whole.append(inView).append(rest);
    return whole;
}

qsizetype KaloWidgetDocumentEditor::_sliceEnd(qsizetype from) const
{
    const qsizetype limit = from + m_sliceLength;
    if (limit >= m_loadingText.size())
        return m_loadingText.size();
    qsizetype lineBreak = m_loadingText.lastIndexOf(QLatin1Char('\n'), limit);
    // A CR LF stays in one slice: split, it would read as two line breaks.
    if (lineBreak > from && m_loadingText[lineBreak - 1] == QLatin1Char('\r'))
        --lineBreak;
    if (lineBreak > from)
        return lineBreak;
    // One long line: cut it anywhere but inside a surrogate pair.
    return m_loadingText[limit - 1].isHighSurrogate() ? limit + 1 : limit;
}

void KaloWidgetDocumentEditor::setText(const QString& text)
{
    CalculatorView* view = m_widget.view();
    if (isLoading())
        _endLoading();
    if (text.size() <= m_sliceLength) {
        view->setText(text);
        return;
    }
    m_loadingText = text;
    m_loaded = _sliceEnd(0);
    m_loadedAtLastRun = m_loaded;
    m_appendingSlice = true;
    view->setText(text.left(m_loaded));
    m_appendingSlice = false;
    view->calcTextStorage()->setUndoRedoEnabled(false);
    // The view's cursor would follow the slices to the end of the text.
    view->setCursorLocation(0);
    m_sliceTimer.start();
}

bool KaloWidgetDocumentEditor::_cursorStillAwaited() const
{
    if (!m_awaitedCursorLocation)
        return false;
    const CalculatorTextView* edit = m_widget.view()->calcTextView();
    return edit->textCursor().position() == m_viewCursorWhileAwaiting &&
           !edit->textCursor().hasSelection() &&
           edit->document()->characterCount() == m_characterCountAfterSlice;
}

void KaloWidgetDocumentEditor::_appendSlice()
{
    if (!_cursorStillAwaited())
        m_awaitedCursorLocation.reset();
    CalculatorView* view = m_widget.view();
    CalculatorTextView* edit = view->calcTextView();
    QTextDocument* document = view->calcTextStorage();
    const qsizetype end = _sliceEnd(m_loaded);
    // A cursor at the end would move on with every slice; it stays where the user put it.
    const int position = edit->textCursor().position();
    const int anchor = edit->textCursor().anchor();

    m_appendingSlice = true;
    m_widget.setCalculatesEveryEdit(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    OperatorSymbols::insertText(cursor, QStringView(m_loadingText).mid(m_loaded, end - m_loaded));
    cursor.endEditBlock();
    m_widget.setCalculatesEveryEdit(true);
    m_appendingSlice = false;
    m_loaded = end;
    m_characterCountAfterSlice = document->characterCount();

    view->keepSelectionAfterChange();
    QTextCursor moved = edit->textCursor();
    if (moved.position() != position || moved.anchor() != anchor) {
        moved.setPosition(anchor);
        moved.setPosition(position, QTextCursor::KeepAnchor);
        edit->setTextCursor(moved);
    }
    if (m_awaitedCursorLocation && *m_awaitedCursorLocation <= m_loaded) {
        view->setCursorLocation(*m_awaitedCursorLocation);
        m_awaitedCursorLocation.reset();
    }
    // Each run reads the whole text: runs at every doubling cost about as much as one more, and
    // typing starts its own runs meanwhile.
    const bool done = m_loaded >= m_loadingText.size();
    if (done || m_loaded >= 2 * m_loadedAtLastRun) {
        m_loadedAtLastRun = m_loaded;
        m_widget.calculateSoon();
    }
    if (done)
        _endLoading();
    else
        m_sliceTimer.start();
}

void KaloWidgetDocumentEditor::_endLoading()
{
    m_sliceTimer.stop();
    m_loadingText.clear();
    m_loaded = 0;
    m_awaitedCursorLocation.reset();
    m_widget.view()->calcTextStorage()->setUndoRedoEnabled(true);
}

void KaloWidgetDocumentEditor::replaceText(const QString& text)
{
    // Undoing the replacement must bring back the whole document, not the part loaded so far.
    while (isLoading())
        _appendSlice();
    m_widget.view()->replaceText(text);
}

std::int32_t KaloWidgetDocumentEditor::maximumFractionDigits() const
{
    return m_widget.view()->maximumFractionDigits();
}

void KaloWidgetDocumentEditor::setMaximumFractionDigits(std::int32_t digits)
{
    m_widget.view()->setMaximumFractionDigits(digits);
}

std::int32_t KaloWidgetDocumentEditor::cursorLocation() const
{
    return _cursorStillAwaited() ? *m_awaitedCursorLocation : m_widget.view()->cursorLocation();
}

void KaloWidgetDocumentEditor::setCursorLocation(std::int32_t location)
{
    CalculatorView* view = m_widget.view();
    m_awaitedCursorLocation.reset();
    if (!isLoading() || location <= view->calcTextStorage()->characterCount() - 1) {
        view->setCursorLocation(location);
        return;
    }
    // Placed when its slice is in, unless the user has gone elsewhere by then.
    m_awaitedCursorLocation = location;
    m_viewCursorWhileAwaiting = view->calcTextView()->textCursor().position();
    m_characterCountAfterSlice = view->calcTextStorage()->characterCount();
}

double KaloWidgetDocumentEditor::resultPaneWidth() const
{
    return m_widget.view()->resultPaneWidth();
}

void KaloWidgetDocumentEditor::setResultPaneWidth(double width)
{
    m_widget.view()->setResultPaneWidth(width);
}

double KaloWidgetDocumentEditor::fontSize() const
{
    return EditorFonts::fontSize(m_widget.view()->font());
}

void KaloWidgetDocumentEditor::setTextReplacedHandler(TextReplacedHandler handler)
{
    QObject::disconnect(m_textReplaced);
    if (handler)
        m_textReplaced = QObject::connect(m_widget.view(), &CalculatorView::mostOfTextReplaced,
                                          m_widget.view(), std::move(handler));
}
