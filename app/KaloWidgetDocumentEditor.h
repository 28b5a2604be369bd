// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocumentEditor.h"

#include <QMetaObject>
#include <QString>
#include <QTimer>

class KaloWidget;

// The running mode's calculator as the autosave controller sees it. The widget must outlive
// the autosave's use of it: both live as long as the application.
//
// A long text goes into the view a slice at a time, one slice per turn of the event loop, so
// that a large document never holds the event loop for long: the window paints, and closing it
// or a quit signal is handled at any moment of the load. Until the last slice is in, the view
// is read-only and this editor answers for the whole text and the cursor, so that a save in
// the meantime writes the whole document, never the part that is in the view.
class KaloWidgetDocumentEditor final : public DocumentEditor
{
public:
    explicit KaloWidgetDocumentEditor(KaloWidget& widget);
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

    // Slices of the last setText are still to go into the view.
    bool isLoading() const { return !m_loadingText.isEmpty(); }
    // UTF-16 code units a slice holds at most, ending after a line where one does.
    void setSliceLength(qsizetype length) { m_sliceLength = length; }

private:
    void _appendSlice();
    // Where the slice from `from` ends.
    qsizetype _sliceEnd(qsizetype from) const;

    KaloWidget& m_widget;
    QMetaObject::Connection m_textReplaced;
    QTimer m_sliceTimer;
    // About a tenth of a second of styling and layout each, on a busy machine.
    qsizetype m_sliceLength = 8192;
    // The whole text of a load in progress, and how much of it the view holds.
    QString m_loadingText;
    qsizetype m_loaded = 0;
    std::int32_t m_loadingCursorLocation = 0;
    bool m_editableBeforeLoading = true;
};
