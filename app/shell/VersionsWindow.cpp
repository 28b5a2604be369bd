// SPDX-License-Identifier: GPL-3.0-or-later
#include "VersionsWindow.h"

#include "CalculatorView.h"
#include "KaloWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

VersionsWindow::VersionsWindow(SnapshotStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_store(store), m_list(new QTreeWidget),
      m_preview(new KaloWidget), m_restoreButton(new QPushButton(tr("Restore"))),
      m_status(new QLabel)
{
    setWindowTitle(tr("Earlier Versions"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 520);

    m_list->setHeaderLabels({tr("Date"), tr("Lines"), tr("First line")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &VersionsWindow::_showSelected);
    connect(m_list, &QTreeWidget::itemActivated, this, &VersionsWindow::restoreSelected);

    m_preview->view()->setEditable(false);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_list);
    splitter->addWidget(m_preview);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);

    m_status->setWordWrap(true);
    m_restoreButton->setDefault(true);
    connect(m_restoreButton, &QPushButton::clicked, this, &VersionsWindow::restoreSelected);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_restoreButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
}

void VersionsWindow::setPreviewStyle(const KaloWidget& like)
{
    m_preview->setLocale(like.view()->locale());
    m_preview->view()->setParagraphSpacingK(0.5f);
    m_preview->view()->setFont(like.view()->font());
    m_preview->view()->setMaximumFractionDigits(like.view()->maximumFractionDigits());
    m_preview->view()->setTextContainerInset(like.view()->textContainerInset());
    m_preview->view()->setResultRightOffset(like.view()->resultRightOffset());
    m_previewResultPaneWidth = like.view()->resultPaneWidth();
}

void VersionsWindow::showWindow()
{
    reload();
    show();
    // Clamped to the content's width, which it has once shown.
    if (m_previewResultPaneWidth > 0)
        m_preview->view()->setResultPaneWidth(m_previewResultPaneWidth);
    raise();
    activateWindow();
    // Up, Down and Return choose and restore from the keyboard.
    m_list->setFocus(Qt::ActiveWindowFocusReason);
}

void VersionsWindow::reload()
{
    const SnapshotStore::Listing listing = m_store.listing();
    m_summaries = listing.summaries;
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_summaries.size());
    const QLocale locale;
    for (const SnapshotStore::Summary& summary : std::as_const(m_summaries)) {
        const QString when =
            locale.toString(summary.snapshot.time.toLocalTime(), QLocale::ShortFormat);
        auto* item = new QTreeWidgetItem({when, locale.toString(summary.lines), summary.firstLine});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    if (!listing.damaged.isEmpty())
        m_status->setText(tr("Earlier versions that could not be read, not listed: %1")
                              .arg(listing.damaged.size()));
    else if (m_summaries.isEmpty())
        m_status->setText(tr("No earlier versions yet. Kalo keeps them as you work."));
    else
        m_status->clear();
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
    _showSelected();
}

std::optional<QString> VersionsWindow::_selectedText()
{
    const int index = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (index < 0 || index >= m_summaries.size())
        return std::nullopt;
    QString error;
    std::optional<QString> text = m_store.read(m_summaries[index].snapshot, &error);
    if (!text)
        m_status->setText(tr("This version can no longer be read: %1").arg(error));
    return text;
}

void VersionsWindow::_showSelected()
{
    const std::optional<QString> text = _selectedText();
    m_preview->view()->setText(text.value_or(QString()));
    m_restoreButton->setEnabled(text.has_value());
}

void VersionsWindow::restoreSelected()
{
    const std::optional<QString> text = _selectedText();
    if (!text || !m_restore)
        return;
    m_restore(*text);
    hide();
}
