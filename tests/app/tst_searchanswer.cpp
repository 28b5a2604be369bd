// SPDX-License-Identifier: GPL-3.0-or-later
// What Kalo answers for a line typed into the desktop's search, in the user's locale and
// fraction digits, and which lines it leaves alone; the provider's and the runner's answers
// for one line agree, and the service ends once nothing asks it for a while.
#include "GnomeSearchProvider.h"
#include "GuiTestMain.h"
#include "KRunnerRunner.h"
#include "SearchAnswer.h"
#include "SearchService.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TestSearchAnswer : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void providerAndRunnerAgree();
    void endsWhenIdle();
};

void TestSearchAnswer::answers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown"); // empty: no answer
    QTest::addColumn<QString>("copied");

    QTest::newRow("a sum") << "en_US" << 2 << "2 + 3"
                           << "5"
                           << "5";
    QTest::newRow("a third") << "en_US" << 2 << "1/3"
                             << "0.33"
                             << "0.33";
    QTest::newRow("blanks around") << "en_US" << 2 << "  7 * 6 "
                                   << "42"
                                   << "42";
    QTest::newRow("grouping") << "en_US" << 2 << "1234 * 1000"
                              << "1,234,000"
                              << "1,234,000";
    QTest::newRow("Kalo's signs") << "en_US" << 2 << "8 × 2 − 1"
                                  << "15"
                                  << "15";
    QTest::newRow("a percentage") << "en_US" << 2 << "200 + 10%"
                                  << "220"
                                  << "220";
    QTest::newRow("a function without parentheses") << "en_US" << 2 << "sqrt 16"
                                                    << "4"
                                                    << "4";
    // One significant digit more than the digits show, then the scientific form.
    QTest::newRow("a value too small for the digits") << "en_US" << 2 << "1/512"
                                                      << "0.00195"
                                                      << "0.00195";
    QTest::newRow("far too small") << "en_US" << 2 << "pi/10^30"
                                   << "3.14E-30"
                                   << "3.14E-30";
    QTest::newRow("more digits") << "en_US" << 4 << "1/3"
                                 << "0.3333"
                                 << "0.3333";
    QTest::newRow("German numbers") << "de_DE" << 2 << "2,5 + 1"
                                    << "3,5"
                                    << "3,5";
    QTest::newRow("German grouping") << "de_DE" << 2 << "1000 * 1000"
                                     << "1.000.000"
                                     << "1.000.000";
    // The narrow no-break space of French grouping is an ordinary space in the copy.
    QTest::newRow("French grouping") << "fr_FR" << 2 << "1000 * 1000"
                                     << QString::fromUtf16(u"1\u202f000\u202f000") << "1 000 000";
    QTest::newRow("a label and its number") << "en_US" << 2 << "Rent 1200"
                                            << ""
                                            << "";
    QTest::newRow("a program's name and version") << "en_US" << 2 << "Firefox 115"
                                                  << ""
                                                  << "";
    QTest::newRow("a number alone") << "en_US" << 2 << "42"
                                    << ""
                                    << "";
    QTest::newRow("a word") << "en_US" << 2 << "terminal"
                            << ""
                            << "";
    QTest::newRow("nothing") << "en_US" << 2 << "   "
                             << ""
                             << "";
    QTest::newRow("outside the domain") << "en_US" << 2 << "sqrt(-1)"
                                        << ""
                                        << "";
    QTest::newRow("an operator without operands") << "en_US" << 2 << "+"
                                                  << ""
                                                  << "";
}

void TestSearchAnswer::answers()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QFETCH(QString, copied);
    const std::optional<SearchAnswer> answer =
        SearchAnswer::answerFor(line, QLocale(locale), digits);
    if (shown.isEmpty()) {
        QVERIFY2(!answer, qPrintable(answer ? answer->shown : QString()));
        return;
    }
    QVERIFY(answer);
    QCOMPARE(answer->line, line.trimmed());
    QCOMPARE(answer->shown, shown);
    QCOMPARE(answer->copied, copied);
}

// The shell's terms and the runner's query for one line give the one answer.
void TestSearchAnswer::providerAndRunnerAgree()
{
    SearchService service(QDBusConnection::sessionBus(), QLocale(QStringLiteral("en_US")), 2);
    GnomeSearchProvider gnome(service);
    KRunnerRunner krunner(service);
    const QStringList ids = gnome.GetInitialResultSet({"12", "*", "3.5"});
    QCOMPARE(ids, QStringList{QStringLiteral("12 * 3.5")});
    const QList<QVariantMap> metas = gnome.GetResultMetas(ids);
    QCOMPARE(metas.size(), 1);
    QCOMPARE(metas.first().value(QStringLiteral("name")).toString(), QStringLiteral("42"));
    QCOMPARE(metas.first().value(QStringLiteral("clipboardText")).toString(), QStringLiteral("42"));
    const RemoteMatches matches = krunner.Match(QStringLiteral("12 * 3.5"));
    QCOMPARE(matches.size(), 1);
    QCOMPARE(matches.first().id, ids.first());
    QCOMPARE(matches.first().text, QStringLiteral("42"));
    QVERIFY(gnome.GetInitialResultSet({"Kalo"}).isEmpty());
    QVERIFY(krunner.Match(QStringLiteral("Kalo")).isEmpty());
}

void TestSearchAnswer::endsWhenIdle()
{
    SearchService service(QDBusConnection::sessionBus(), QLocale(QStringLiteral("en_US")), 2);
    QVERIFY(service.start());
    service.setIdleTimeout(200ms);
    QSignalSpy idle(&service, &SearchService::idle);
    // Each question puts the end off again.
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(100);
        QVERIFY(service.answerFor(QStringLiteral("1 + 1")));
    }
    QCOMPARE(idle.count(), 0);
    QVERIFY(idle.wait(2000));
}

KALO_TEST_MAIN(TestSearchAnswer)
#include "tst_searchanswer.moc"
