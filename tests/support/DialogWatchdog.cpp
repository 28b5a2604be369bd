// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace KaloTest
{

namespace
{

int s_expectedScopes = 0;

// Often enough that a failing test ends at once, seldom enough to cost nothing.
constexpr int checkInterval = 100;

// Guarded: closing one may delete another.
QList<QPointer<QWidget>> openDialogs()
{
    QList<QPointer<QWidget>> open;
    if (QWidget* modal = QApplication::activeModalWidget())
        open << modal;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QDialog*>(window) && !open.contains(window))
            open << window;
    }
    return open;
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

void close(const QPointer<QWidget>& dialog)
{
    if (auto* modal = qobject_cast<QDialog*>(dialog))
        modal->done(QDialog::Rejected);
    else
        dialog->close();
    // Closing may have deleted it.
    if (dialog)
        dialog->hide();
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
    if (ExpectedDialogs::any())
        return;
    for (const QPointer<QWidget>& dialog : openDialogs()) {
        if (!dialog || !dialog->isVisible())
            continue;
        const QString message = QStringLiteral("A dialog the test did not expect was open: "
                                               "\"%1\": %2 (closed by the watchdog)")
                                    .arg(dialog->windowTitle(), textOf(dialog));
        close(dialog);
        if (QTest::currentTestFunction())
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        else
            qCritical("%s", qPrintable(message));
    }
}

ExpectedDialogs::ExpectedDialogs()
{
    ++s_expectedScopes;
}

ExpectedDialogs::~ExpectedDialogs()
{
    --s_expectedScopes;
}

bool ExpectedDialogs::any()
{
    return s_expectedScopes > 0;
}

} // namespace KaloTest
