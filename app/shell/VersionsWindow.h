// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SnapshotStore.h"

#include <QList>
#include <QWidget>

#include <functional>

class KaloWidget;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Earlier Versions": the snapshots of the document, newest first, with the date and time,
// the size in lines and the first line of each; the selected one is shown with its results
// in a read-only calculator, and Restore hands its text to whoever makes it the document.
// Snapshots that cannot be read are left out of the list and counted below it.
class VersionsWindow final : public QWidget
{
    Q_OBJECT
public:
    using RestoreHandler = std::function<void(const QString& text)>;

    // The store must outlive the window's use: the owner closes the window before it goes.
    explicit VersionsWindow(SnapshotStore& store, QWidget* parent = nullptr);

    void setRestoreHandler(RestoreHandler handler) { m_restore = std::move(handler); }
    // The calculator's look and locale for the preview, as the document's editor has them.
    void setPreviewStyle(const KaloWidget& like);
    // Reads the snapshots anew and shows the window in front, the newest selected.
    void showWindow();
    void reload();
    // Hands the selected snapshot's text to the restore handler.
    void restoreSelected();

    QTreeWidget* list() const { return m_list; }
    KaloWidget* preview() const { return m_preview; }
    QPushButton* restoreButton() const { return m_restoreButton; }
    QLabel* statusLabel() const { return m_status; }

private:
    void _showSelected();
    // The selected snapshot's text; none, reported in the status line, when it cannot be read.
    std::optional<QString> _selectedText();

    SnapshotStore& m_store;
    QList<SnapshotStore::Summary> m_summaries;
    RestoreHandler m_restore;
    double m_previewResultPaneWidth = 0;
    QTreeWidget* m_list;
    KaloWidget* m_preview;
    QPushButton* m_restoreButton;
    QLabel* m_status;
};
