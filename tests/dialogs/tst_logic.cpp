// SPDX-License-Identifier: GPL-3.0-or-later
#include "tst_logic.h"
#include "runtests.h"

#include <QCoreApplication>

// Runs the four window-free test classes through runTests, whose result becomes the exit code.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runTests<TestGetKeyValue, TestStartSysInfo, TestAboutText, TestRangeCode>(argc, argv);
}
