#include "tst_monitor.h"

#include "fonts.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont()); // as the program does
    int status = 0;
    TestMonitorLogic logic;
    status |= QTest::qExec(&logic, argc, argv);
    TestMainWindow window;
    status |= QTest::qExec(&window, argc, argv);
    TestRefresh refresh;
    status |= QTest::qExec(&refresh, argc, argv);
    TestOutputs outputs;
    status |= QTest::qExec(&outputs, argc, argv);
    TestSettingsChange settings;
    status |= QTest::qExec(&settings, argc, argv);
    return status;
}
