// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main function of a test with windows: the shared fixture, a widget application on the
// platform CTest names (offscreen, or X under xvfb-run) and the dialog watchdog.
#include "DialogWatchdog.h"
#include "TestMain.h"

#include <QApplication>

#define KALO_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        const KaloTest::TestEnvironment environment;                                               \
        QApplication application(argc, argv);                                                      \
        /* Font sizes in tests are written for 96 dots per inch, as QTEST_MAIN has them. */        \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        const KaloTest::DialogWatchdog watchdog;                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
