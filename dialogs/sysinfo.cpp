// SPDX-License-Identifier: GPL-3.0-or-later
#include "sysinfo.h"

#include "failure.h"
#include "registryvalue.h"
#include "sysinfokeys.h"

namespace {

// Looks up the system information tool in a key store and starts it. StartSysInfo gets each
// route's value through GetKeyValue, strips any quotes and passes the path to the store, turning a
// Failure into false. OpenKey closes the key on every way out of GetKeyValue, the throw included;
// it cannot be copied, as a copy would close the key twice.
class OpenKey
{
public:
    OpenKey(KeyStore &keyStore, KeyStore::Handle key) : keyStore_(keyStore), key_(key) {}
    ~OpenKey() { keyStore_.closeKey(key_); }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

private:
    KeyStore &keyStore_;
    KeyStore::Handle key_;
};

// A path with blanks is often stored in quotes; the quotes are not part of the path.
std::string unquoted(const std::string &path)
{
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        return path.substr(1, path.size() - 2);
    return path;
}
} // namespace

bool GetKeyValue(KeyStore &keyStore, KeyStore::Handle KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal)
{
    KeyStore::Handle key = 0;
    if (keyStore.openKey(KeyRoot, KeyName, KeyStore::ReadAccess, key) != KeyStore::Success) {
        KeyVal.clear();
        return false;
    }
    // Created only once openKey has succeeded, so a failed open closes nothing.
    const OpenKey closeOnReturn(keyStore, key);

    KeyStore::Value value;
    if (keyStore.queryValue(key, SubKeyRef, value) != KeyStore::Success) {
        KeyVal.clear();
        return false;
    }
    // Text that is just its NUL has size 1 and passes, giving an empty KeyVal.
    if (value.size == 0)
        throw Failure(QStringLiteral("レジストリ値 '%1' にデータがありません")
                          .arg(QString::fromLocal8Bit(SubKeyRef)),
                      FailureNumber::InvalidArgument);
    if (std::optional<std::string> text = registryValueText(value))
        KeyVal = std::move(*text);
    return true;
}

bool StartSysInfo(KeyStore &keyStore)
{
    try {
        std::string SysInfoPath;
        if (GetKeyValue(keyStore, KeyStore::LocalMachine, SysInfoKeys::PathKey,
                        SysInfoKeys::PathValue, SysInfoPath))
            return keyStore.startProgram(unquoted(SysInfoPath));

        if (GetKeyValue(keyStore, KeyStore::LocalMachine, SysInfoKeys::LocationKey,
                        SysInfoKeys::LocationValue, SysInfoPath)) {
            // ProgramFile brings its own leading backslash: C:\Tools becomes
            // C:\Tools\MSINFO32.EXE.
            const std::string program = unquoted(SysInfoPath) + SysInfoKeys::ProgramFile;
            if (keyStore.isPlainFile(program))
                return keyStore.startProgram(program);
        }
        return false;
    } catch (const Failure &) {
        return false;
    }
}
