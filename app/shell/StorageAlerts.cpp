// SPDX-License-Identifier: GPL-3.0-or-later
#include "StorageAlerts.h"

#include "SingleCalculatorStorage.h"

#include <QDir>
#include <QLocale>
#include <QMessageBox>

StorageAlerts::StorageAlerts(QObject* parent) : QObject(parent) {}

StorageAlerts::~StorageAlerts()
{
    // The boxes belong to the window, which may outlive this.
    delete m_loadProblemBox;
    delete m_saveFailedBox;
}

QMessageBox* StorageAlerts::_show(const QString& title, const QString& text, const QString& details)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, m_window);
    // Paths and reasons come from the disk: never markup.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The calculator stays usable: the document in it is the user's to keep working on.
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

void StorageAlerts::showLoadProblem(const DocumentLoadProblem& problem)
{
    delete m_loadProblemBox;
    const bool tooLarge = problem.problem.kind == StoredFile::Problem::Kind::TooLarge;
    const QLocale locale;
    const QString text =
        tooLarge
            ? tr("Your document is too large for Kalo to open (%1; Kalo opens documents of "
                 "up to %2).")
                  .arg(locale.formattedDataSize(problem.problem.size, 0, QLocale::DataSizeSIFormat),
                       locale.formattedDataSize(StoredFile::maximumSize, 0,
                                                QLocale::DataSizeSIFormat))
            : tr("Your document could not be read (%1).").arg(problem.problem.reason);
    const QString details =
        problem.keptAs.isEmpty()
            ? tr("It could not be moved aside and is still at %1. Kalo starts with an empty "
                 "document; copy that file elsewhere before you type.")
                  .arg(QDir::toNativeSeparators(problem.path))
            : tr("It was kept, unchanged, as %1. Kalo starts with an empty document.")
                  .arg(QDir::toNativeSeparators(problem.keptAs));
    m_loadProblemBox = _show(tr("Document Kept Aside"), text, details);
}

void StorageAlerts::saveFailed(const QString& path)
{
    delete m_saveFailedBox;
    m_saveFailedBox =
        _show(tr("Document Not Saved"),
              tr("Kalo can’t save your document to %1.").arg(QDir::toNativeSeparators(path)),
              tr("It stays in this window, and Kalo keeps trying to save it every few seconds. "
                 "Make room on the disk or let Kalo write to that folder, and it will be saved."));
}

void StorageAlerts::saveRecovered()
{
    delete m_saveFailedBox;
}
