#include "tst_logic.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    TestGetKeyValue getKeyValue;
    status |= QTest::qExec(&getKeyValue, argc, argv);
    TestStartSysInfo startSysInfo;
    status |= QTest::qExec(&startSysInfo, argc, argv);
    TestAboutText aboutText;
    status |= QTest::qExec(&aboutText, argc, argv);
    TestRangeCode rangeCode;
    status |= QTest::qExec(&rangeCode, argc, argv);
    return status;
}
