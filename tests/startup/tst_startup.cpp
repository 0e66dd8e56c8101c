// SPDX-License-Identifier: GPL-3.0-or-later
#include "tst_startup.h"
#include "runtests.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runTests<TestFrmSetEnv, TestMain, TestCommandLine, TestQtTranslation>(argc, argv);
}
