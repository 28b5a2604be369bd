// SPDX-License-Identifier: GPL-3.0-or-later
#include "StorageAlerts.h"

#include "SingleCalculatorStorage.h"

#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

StorageAlerts::StorageAlerts(QObject* parent) : QObject(parent) {}

StorageAlerts::~StorageAlerts()
{
    // The boxes belong to the window, which may outlive this.
    delete m_loadProblemBox;
    delete m_saveFailedBox;
    delete m_recoveredTextBox;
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

void StorageAlerts::showRecoveredText(const MainSingleController::RecoveredText& recovered,
                                      std::function<void()> restore)
{
    delete m_recoveredTextBox;
    const QString when = QLocale().toString(recovered.time.toLocalTime(), QLocale::LongFormat);
    const QString where =
        recovered.keptAsVersion
            ? tr("It is the newest of the earlier versions now (Earlier Versions… in the menu). "
                 "Restore makes it the document again; the text in the window is kept as an "
                 "earlier version first, and Ctrl+Z takes the restore back.")
            : tr("It is in %1, as it could not be kept among the earlier versions. Restore makes "
                 "it the document again; until then Kalo offers it at every start.")
                  .arg(QDir::toNativeSeparators(recovered.keptIn));
    m_recoveredTextBox = _show(
        tr("Unsaved Text Kept"),
        tr("When Kalo last ended (%1), it could not save your document. The text it could not "
           "save was kept.")
            .arg(when),
        where);
    m_recoveredTextBox->setIcon(QMessageBox::Information);
    QPushButton* restoreButton =
        m_recoveredTextBox->addButton(tr("&Restore"), QMessageBox::AcceptRole);
    m_recoveredTextBox->setStandardButtons(QMessageBox::Close);
    m_recoveredTextBox->setDefaultButton(QMessageBox::Close);
    connect(restoreButton, &QPushButton::clicked, this, [restore = std::move(restore)] {
        if (restore)
            restore();
    });
}

StorageAlerts::QuitChoice StorageAlerts::askBeforeQuitting(const QString& path,
                                                           const QString& reason,
                                                           const std::function<void()>& copyText)
{
    const QString details =
        tr("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(path), reason) +
        QStringLiteral("\n\n") +
        tr("Try again once there is room on the disk, or copy the text and keep it elsewhere. "
           "If you quit anyway, Kalo writes the text to an emergency copy where it still can "
           "and offers it the next time it starts.");
    QString copied;
    for (;;) {
        QMessageBox box(QMessageBox::Warning, tr("Quit Without Saving?"),
                        tr("Kalo can’t save your document, so your latest changes are only in "
                           "this window."),
                        QMessageBox::NoButton, m_window);
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(copied.isEmpty() ? details
                                                : details + QStringLiteral("\n\n") + copied);
        QPushButton* tryAgain = box.addButton(tr("&Try Again"), QMessageBox::AcceptRole);
        QPushButton* copy = box.addButton(tr("&Copy Text"), QMessageBox::ActionRole);
        QPushButton* quit = box.addButton(tr("&Quit Anyway"), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(tryAgain);
        box.setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
        m_quitQuestionBox = &box;
        box.exec();
        m_quitQuestionBox = nullptr;
        const QAbstractButton* clicked = box.clickedButton();
        if (clicked == tryAgain)
            return QuitChoice::TryAgain;
        if (clicked == quit)
            return QuitChoice::QuitAnyway;
        if (clicked != copy)
            return QuitChoice::Stay;
        copyText();
        copied = tr("The text is on the clipboard now. Paste it somewhere safe before you quit: "
                    "the clipboard empties when Kalo ends.");
    }
}
