// SPDX-License-Identifier: GPL-3.0-or-later
// Test functions that leave dialogs open by mistake, and some that mean to, run by
// tst_dialogwatchdog: each mistake must end in a failure that names the dialog, not a hang,
// and a dialog the test handles itself must be left alone.
#include "GuiTestMain.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

class DialogWatchdogHelper : public QObject
{
    Q_OBJECT
private slots:
    // Blocks in the message box's own event loop until someone answers it.
    void messageBoxOpenedByMistake()
    {
        QMessageBox::warning(nullptr, QStringLiteral("Disk Full"),
                             QStringLiteral("The document could not be saved."));
    }

    void dialogExecutedAndLeft()
    {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Forgotten"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Nobody closes me."), &dialog));
        dialog.exec();
    }

    // A second later than a test would answer it on an idle machine.
    void dialogAnsweredByTheTest()
    {
        QTimer::singleShot(1000, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(QMessageBox::question(nullptr, QStringLiteral("Replace"),
                                       QStringLiteral("Replace the document?")),
                 QMessageBox::Yes);
    }

    // A dialog opened with open(), as the updater shows its answers, and a window merely
    // shown, while the test waits in an event loop for longer than the watchdog's patience.
    void dialogsThatBlockNothingAreLeftAlone()
    {
        QWidget window;
        window.show();
        QMessageBox answer(QMessageBox::Information, QStringLiteral("Update"),
                           QStringLiteral("Kalo is up to date."), QMessageBox::Ok, &window);
        answer.open();
        QDialog shown;
        shown.show();
        QEventLoop loop;
        QTimer::singleShot(7000, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(answer.isVisible());
        QVERIFY(shown.isVisible());
    }

    void laterFunctionsRun() { QVERIFY(QApplication::activeModalWidget() == nullptr); }
};

KALO_TEST_MAIN(DialogWatchdogHelper)
#include "dialogwatchdog_helper.moc"
