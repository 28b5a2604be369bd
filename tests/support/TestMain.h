// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main function of a test without a GUI, in the fixture every test process shares.
#include "TemporaryHome.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

namespace KaloTest
{

// The locale the tests are written for, whatever the machine's.
inline QLocale testLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// What a test process has before its application object reads anything: a home and settings
// of its own and the fixed locale.
class TestEnvironment
{
public:
    TestEnvironment() { QLocale::setDefault(testLocale()); }

private:
    TemporaryHome m_home;
};

} // namespace KaloTest

#define KALO_TEST_GUILESS_MAIN(TestObject)                                                         \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        const KaloTest::TestEnvironment environment;                                               \
        QCoreApplication application(argc, argv);                                                  \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
