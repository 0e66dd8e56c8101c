// SPDX-License-Identifier: GPL-3.0-or-later
#include "tst_monitor.h"
#include "runtests.h"

#include "fonts.h"

#include <QApplication>

// Sets the application font before handing the seven test classes to runTests, so that windows the
// tests build start from it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont()); // as the program does
    return runTests<TestMonitorLogic, TestMainWindow, TestRefresh, TestOutputs, TestSettingsChange,
                    TestLiveWindow, TestViewsWiring>(argc, argv);
}
