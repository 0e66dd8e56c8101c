#include "basZD6152_sample01.h"
#include "fonts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont());
    Main([] {
        QMainWindow frmMain;
        frmMain.setObjectName(QStringLiteral("frmMain"));
        frmMain.setWindowModality(Qt::ApplicationModal);
        frmMain.show();
        QApplication::exec();
    });
    return 0;
}
