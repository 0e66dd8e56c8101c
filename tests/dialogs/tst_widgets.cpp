#include "tst_widgets.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    TestFrmAbout about;
    status |= QTest::qExec(&about, argc, argv);
    TestFrmSetRange range;
    status |= QTest::qExec(&range, argc, argv);
    TestToolPathKeyStore toolPath;
    status |= QTest::qExec(&toolPath, argc, argv);
    return status;
}
