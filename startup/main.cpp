#include "basZD6152_sample01.h"
#include "fonts.h"
#include "frmMain.h"
#include "modbuszd6152.h"
#include "platformkeystore.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont());
    const std::unique_ptr<KeyStore> keyStore = makePlatformKeyStore();
    Main([&keyStore] {
        // File > Exit leaves every event loop at once; Main and main() then return.
        frmMain window(std::make_unique<ModbusZD6152>(), *keyStore,
                       [] { QCoreApplication::exit(0); });
        window.showModal();
    });
    return 0;
}
