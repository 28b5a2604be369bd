// SPDX-License-Identifier: GPL-3.0-or-later
// A test build's programs take their clock from KALO_TEST_CLOCK, as CTest sets it for this
// test: the end-to-end tests of kalocalc and kalo rely on it.
#include "Clock.h"
#include "TestMain.h"

#include <QTest>

class TestClockEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void clockComesFromTheEnvironment()
    {
        QCOMPARE(qEnvironmentVariable("KALO_TEST_CLOCK"), u"2027-01-25T09:30 Europe/Berlin"_qs);
        const QDateTime expected(QDate(2027, 1, 25), QTime(9, 30), QTimeZone("Europe/Berlin"));
        QCOMPARE(Clock::now(), expected);
        QCOMPARE(Clock::userZone(), QTimeZone("Europe/Berlin"));
    }
};

KALO_TEST_GUILESS_MAIN(TestClockEnvironment)
#include "tst_clockenvironment.moc"
