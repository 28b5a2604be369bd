// SPDX-License-Identifier: GPL-3.0-or-later
// Waking from sleep, as logind announces it, reaches the calculator: a stand-in for logind on
// the test's private bus sends PrepareForSleep, and the lines that read the clock are evaluated
// again, as the shell connects the two.
#include "CalculatorView.h"
#include "GuiTestMain.h"
#include "KaloWidget.h"
#include "SleepWatch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace
{

// logind as far as PrepareForSleep goes: its name on a connection of its own, and the signal.
class LogindStandIn
{
public:
    explicit LogindStandIn(const QString& connectionName = u"logind-stand-in"_qs,
                           bool ownsName = true)
        : m_name(connectionName),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        if (ownsName)
            m_owns = m_bus.registerService(u"org.freedesktop.login1"_qs);
    }
    ~LogindStandIn()
    {
        if (m_owns)
            m_bus.unregisterService(u"org.freedesktop.login1"_qs);
        QDBusConnection::disconnectFromBus(m_name);
    }

    bool ownsName() const { return m_owns; }

    void prepareForSleep(bool start)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(u"/org/freedesktop/login1"_qs,
                                       u"org.freedesktop.login1.Manager"_qs, u"PrepareForSleep"_qs);
        signal << start;
        QVERIFY(m_bus.send(signal));
    }

private:
    QString m_name;
    QDBusConnection m_bus;
    bool m_owns = false;
};

} // namespace

class TestSleepWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QList<KaloEngineOperationLineResult>>(); }
    void wakingIsHeard();
    void onlyLogindIsHeard();
    void wakingEvaluatesTheClockLinesAgain();
};

void TestSleepWatch::wakingIsHeard()
{
    LogindStandIn logind;
    QVERIFY(logind.ownsName());
    SleepWatch watch(QDBusConnection::sessionBus());
    QVERIFY(watch.isWatching());
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    // Going to sleep says nothing; coming back does.
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    QVERIFY(resumed.wait(5000));
    QTest::qWait(100);
    QCOMPARE(resumed.size(), 1);
}

void TestSleepWatch::onlyLogindIsHeard()
{
    LogindStandIn logind;
    SleepWatch watch(QDBusConnection::sessionBus());
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    LogindStandIn impostor(u"impostor"_qs, false);
    impostor.prepareForSleep(false);
    QTest::qWait(300);
    QCOMPARE(resumed.size(), 0);
}

void TestSleepWatch::wakingEvaluatesTheClockLinesAgain()
{
    LogindStandIn logind;
    KaloWidget widget;
    SleepWatch watch(QDBusConnection::sessionBus());
    connect(&watch, &SleepWatch::resumed, &widget, &KaloWidget::clockMayHaveChanged);
    KaloEngine* engine = widget.engine();
    QSignalSpy delivered(engine, &KaloEngine::resultsCalculated);
    widget.view()->setText(u"1\n2\n3"_qs);
    QTRY_COMPARE(engine->deliveredRows(), 3);
    // Row 1 came back from a run whose line read the clock, good for another hour.
    engine->kaloEngineOperationLineCalculated(
        {KaloEngineOperationLineResult{engine->modId(), 1, Value::number(Decimal::one()),
                                       QDateTime::currentMSecsSinceEpoch() + 3'600'000}});
    delivered.clear();
    logind.prepareForSleep(false);
    QVERIFY(delivered.wait(5000));
    QTRY_COMPARE(engine->deliveredRows(), 3);
    QList<std::int32_t> rows;
    for (const QList<QVariant>& batch : delivered) {
        for (const KaloEngineOperationLineResult& result :
             batch.constFirst().value<QList<KaloEngineOperationLineResult>>())
            rows.append(result.row);
    }
    QCOMPARE(rows, (QList<std::int32_t>{1, 2}));
}

KALO_TEST_MAIN(TestSleepWatch)
#include "tst_sleepwatch.moc"
