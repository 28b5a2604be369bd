// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocumentEditor.h"

#include <QMetaObject>

class KaloWidget;

// The running mode's calculator as the autosave controller sees it. The widget must outlive
// the autosave's use of it: both live as long as the application.
class KaloWidgetDocumentEditor final : public DocumentEditor
{
public:
    explicit KaloWidgetDocumentEditor(KaloWidget& widget) : m_widget(widget) {}
    ~KaloWidgetDocumentEditor() override;
    KaloWidgetDocumentEditor(const KaloWidgetDocumentEditor&) = delete;
    KaloWidgetDocumentEditor& operator=(const KaloWidgetDocumentEditor&) = delete;

    QString text() const override;
    void setText(const QString& text) override;
    void replaceText(const QString& text) override;
    std::int32_t maximumFractionDigits() const override;
    void setMaximumFractionDigits(std::int32_t digits) override;
    std::int32_t cursorLocation() const override;
    void setCursorLocation(std::int32_t location) override;
    double resultPaneWidth() const override;
    void setResultPaneWidth(double width) override;
    // The view's font: the mode's font once the settings are applied, its own default before.
    double fontSize() const override;
    void setTextReplacedHandler(TextReplacedHandler handler) override;

private:
    KaloWidget& m_widget;
    QMetaObject::Connection m_textReplaced;
};
