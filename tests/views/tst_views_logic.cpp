// SPDX-License-Identifier: GPL-3.0-or-later
#include "tst_views_logic.h"
#include "runtests.h"

#include <QCoreApplication>

// Runs the four test classes under a GUI-less QCoreApplication; runTests' result becomes the exit
// code.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runTests<TestTrend, TestDataLog, TestLogTrend, TestTraffic>(argc, argv);
}
