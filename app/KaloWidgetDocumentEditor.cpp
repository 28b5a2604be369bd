// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloWidgetDocumentEditor.h"

#include "CalculatorView.h"
#include "EditorFonts.h"
#include "KaloWidget.h"

KaloWidgetDocumentEditor::~KaloWidgetDocumentEditor()
{
    QObject::disconnect(m_textReplaced);
}

QString KaloWidgetDocumentEditor::text() const
{
    return m_widget.view()->text();
}

void KaloWidgetDocumentEditor::setText(const QString& text)
{
    m_widget.view()->setText(text);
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
    return m_widget.view()->cursorLocation();
}

void KaloWidgetDocumentEditor::setCursorLocation(std::int32_t location)
{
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
