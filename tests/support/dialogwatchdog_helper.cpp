// SPDX-License-Identifier: GPL-3.0-or-later
// Test functions that leave dialogs open by mistake, and one that means to, run by
// tst_dialogwatchdog: each mistake must end in a failure that names the dialog, not a hang.
#include "GuiTestMain.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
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

    void dialogLeftOpen()
    {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Forgotten"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Nobody closes me."), &dialog));
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 60000);
    }

    void expectedDialogIsLeftAlone()
    {
        const KaloTest::ExpectedDialogs expected;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Update"),
                        QStringLiteral("Kalo is up to date."));
        box.show();
        // Many of the watchdog's rounds.
        QTest::qWait(1000);
        QVERIFY(box.isVisible());
    }

    void laterFunctionsRun() { QVERIFY(QApplication::activeModalWidget() == nullptr); }
};

KALO_TEST_MAIN(DialogWatchdogHelper)
#include "dialogwatchdog_helper.moc"
