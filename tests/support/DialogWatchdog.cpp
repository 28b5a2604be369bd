// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QThread>

namespace KaloTest
{

namespace
{

// Often enough that a failing test ends soon, seldom enough to cost nothing.
constexpr int checkInterval = 100;
// Long enough for a test that answers its own dialog from a timer, however loaded the machine.
constexpr int patience = 5000;

// A dialog in exec() is application modal and runs an event loop of its own; a dialog opened
// with open() is window modal, and a test waits with qWait, which runs none.
QWidget* blockingDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->windowModality() == Qt::WindowModal)
        return nullptr;
    return QThread::currentThread()->loopLevel() > 0 ? modal : nullptr;
}

// What a person would read in it first: a message box's texts, else its labels and text
// fields, enough to tell which dialog it is.
QString textOf(QWidget* dialog)
{
    QStringList texts;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        texts << box->text() << box->informativeText();
    } else {
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        for (const QTextEdit* field : dialog->findChildren<QTextEdit*>())
            texts << field->toPlainText();
    }
    texts.removeAll(QString());
    constexpr int enough = 300;
    const QString text = texts.join(u' ').simplified();
    return text.size() > enough ? text.left(enough) + QChar(0x2026) : text;
}

} // namespace

DialogWatchdog::DialogWatchdog()
{
    m_timer.setInterval(checkInterval);
    connect(&m_timer, &QTimer::timeout, this, &DialogWatchdog::check);
    m_timer.start();
}

void DialogWatchdog::check()
{
    QWidget* dialog = blockingDialog();
    if (dialog != m_blocking) {
        m_blocking = dialog;
        m_blockingFor.start();
        return;
    }
    if (!dialog || m_blockingFor.elapsed() < patience)
        return;
    m_blocking = nullptr;
    const QString message = QStringLiteral("A dialog the test did not answer was open: "
                                           "\"%1\": %2 (closed by the watchdog)")
                                .arg(dialog->windowTitle(), textOf(dialog));
    if (auto* modal = qobject_cast<QDialog*>(dialog))
        modal->done(QDialog::Rejected);
    else
        dialog->close();
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else
        qCritical("%s", qPrintable(message));
}

} // namespace KaloTest
