// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloWidgetDocumentEditor.h"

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
    return isLoading() ? m_loadingText : m_widget.view()->text();
}

qsizetype KaloWidgetDocumentEditor::_sliceEnd(qsizetype from) const
{
    const qsizetype limit = from + m_sliceLength;
    if (limit >= m_loadingText.size())
        return m_loadingText.size();
    const qsizetype newline = m_loadingText.lastIndexOf(QLatin1Char('\n'), limit - 1);
    if (newline >= from)
        return newline + 1;
    // One long line: cut it anywhere but inside a surrogate pair.
    return m_loadingText[limit - 1].isHighSurrogate() ? limit + 1 : limit;
}

void KaloWidgetDocumentEditor::setText(const QString& text)
{
    CalculatorView* view = m_widget.view();
    if (isLoading()) {
        m_sliceTimer.stop();
        view->setEditable(m_editableBeforeLoading);
        m_loadingText.clear();
    }
    if (text.size() <= m_sliceLength) {
        view->setText(text);
        return;
    }
    m_loadingText = text;
    m_loaded = _sliceEnd(0);
    m_loadingCursorLocation = 0;
    m_editableBeforeLoading = view->isEditable();
    view->setEditable(false);
    view->setText(text.left(m_loaded));
    m_sliceTimer.start();
}

void KaloWidgetDocumentEditor::_appendSlice()
{
    CalculatorView* view = m_widget.view();
    const qsizetype end = _sliceEnd(m_loaded);
    QTextDocument* document = view->calcTextStorage();
    // The load is one step, as setText is: nothing of it to undo.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    OperatorSymbols::insertText(cursor, QStringView(m_loadingText).mid(m_loaded, end - m_loaded));
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    m_loaded = end;
    if (m_loaded < m_loadingText.size()) {
        m_sliceTimer.start();
        return;
    }
    m_loadingText.clear();
    view->setEditable(m_editableBeforeLoading);
    view->setCursorLocation(m_loadingCursorLocation);
}

void KaloWidgetDocumentEditor::replaceText(const QString& text)
{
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
    return isLoading() ? m_loadingCursorLocation : m_widget.view()->cursorLocation();
}

void KaloWidgetDocumentEditor::setCursorLocation(std::int32_t location)
{
    if (isLoading())
        m_loadingCursorLocation = location;
    else
        m_widget.view()->setCursorLocation(location);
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
