// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtests.h"
#include "tst_views_logic.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runTests<TestTrend, TestDataLog, TestTraffic>(argc, argv);
}
