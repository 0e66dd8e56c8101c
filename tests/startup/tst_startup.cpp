#include "tst_startup.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    TestFrmSetEnv dialog;
    status |= QTest::qExec(&dialog, argc, argv);
    TestMain startup;
    status |= QTest::qExec(&startup, argc, argv);
    return status;
}
