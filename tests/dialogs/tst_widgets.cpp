// SPDX-License-Identifier: GPL-3.0-or-later
#include "tst_widgets.h"
#include "runtests.h"

#include <QApplication>

// Hands the three test classes to runTests under one shared QApplication.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runTests<TestFrmAbout, TestFrmSetRange, TestToolPathKeyStore>(argc, argv);
}
