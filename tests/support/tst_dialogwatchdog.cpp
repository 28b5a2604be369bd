// SPDX-License-Identifier: GPL-3.0-or-later
// The test fixture's dialog watchdog, on a test binary of its own that leaves dialogs open:
// a mistake fails its test function with the dialog's title and text, and the run goes on.
#include "TestMain.h"

#include <QProcess>
#include <QRegularExpression>

class TestDialogWatchdog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void verdicts_data();
    void verdicts();
    void runEndsInFailure();

private:
    QString m_output;
    int m_exitCode = -1;
};

void TestDialogWatchdog::initTestCase()
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QStringLiteral(KALO_TEST_HELPER), {QStringLiteral("-o"), QStringLiteral("-,txt")});
    // A guard against a hang, not a speed limit: the helper's dialogs must not block it.
    QVERIFY(helper.waitForFinished(120000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    m_exitCode = helper.exitCode();
    m_output = QString::fromUtf8(helper.readAll());
    qInfo("%s", qPrintable(m_output));
}

void TestDialogWatchdog::verdicts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("says");

    QTest::newRow("a message box left open") << "messageBoxOpenedByMistake"
                                             << "FAIL!"
                                             << "\"Disk Full\": The document could not be saved.";
    QTest::newRow("a dialog executed and left") << "dialogExecutedAndLeft"
                                                << "FAIL!"
                                                << "\"Forgotten\": Nobody closes me.";
    QTest::newRow("a dialog the test answers") << "dialogAnsweredByTheTest"
                                               << "PASS"
                                               << "";
    QTest::newRow("dialogs that block nothing") << "dialogsThatBlockNothingAreLeftAlone"
                                                << "PASS"
                                                << "";
    QTest::newRow("the run goes on") << "laterFunctionsRun"
                                     << "PASS"
                                     << "";
}

void TestDialogWatchdog::verdicts()
{
    QFETCH(QString, function);
    QFETCH(QString, verdict);
    QFETCH(QString, says);

    // "FAIL!  : DialogWatchdogHelper::dialogExecutedAndLeft() A dialog the test ..."
    const QRegularExpression line(
        QStringLiteral("^(PASS|FAIL!) +: DialogWatchdogHelper::%1\\(\\)(.*)$").arg(function),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = line.match(m_output);
    QVERIFY2(found.hasMatch(), qPrintable(function));
    QCOMPARE(found.captured(1), verdict);
    QVERIFY2(found.captured(2).contains(says), qPrintable(found.captured(2)));
    // One verdict per function: a failure is not followed by a second one for the same (the
    // platform's warnings name the function too, so only verdicts count).
    QCOMPARE(m_output.count(QRegularExpression(
                 QStringLiteral("^(PASS|FAIL!) +: DialogWatchdogHelper::%1\\(\\)").arg(function),
                 QRegularExpression::MultilineOption)),
             1);
}

void TestDialogWatchdog::runEndsInFailure()
{
    QVERIFY(m_output.contains(QStringLiteral("Totals: 5 passed, 2 failed")));
    QCOMPARE(m_exitCode, 2);
}

KALO_TEST_GUILESS_MAIN(TestDialogWatchdog)
#include "tst_dialogwatchdog.moc"
