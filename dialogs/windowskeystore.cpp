// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowskeystore.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

namespace {

// Carries out the key store's operations through the ANSI Win32 calls, so texts pass as code page
// bytes. Key handles travel as integers that toHkey casts back. Win32 result codes are returned
// unconverted, since KeyStore's constants have the same values, and a key opened here must go back
// through closeKey.
HKEY toHkey(KeyStore::Handle handle)
{
    return reinterpret_cast<HKEY>(handle);
}

} // namespace

std::int32_t WindowsKeyStore::openKey(Handle root, const std::string &path, std::uint32_t access,
                                      Handle &key)
{
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyExA(toHkey(root), path.c_str(), 0, access, &opened);
    // On failure the caller's key stays unchanged.
    if (result == ERROR_SUCCESS)
        key = reinterpret_cast<Handle>(opened);
    return result;
}

std::int32_t WindowsKeyStore::queryValue(Handle key, const std::string &name, Value &value)
{
    DWORD type = 0;
    // Goes in as the buffer's capacity and comes back as the number of bytes stored.
    DWORD size = static_cast<DWORD>(value.data.size());
    const LONG result =
        RegQueryValueExA(toHkey(key), name.c_str(), nullptr, &type, value.data.data(), &size);
    // When the data does not fit, size holds the length needed, which must not pass for bytes
    // present in the buffer.
    if (result == ERROR_SUCCESS) {
        value.type = type;
        value.size = size;
    }
    return result;
}

void WindowsKeyStore::closeKey(Handle key)
{
    RegCloseKey(toHkey(key));
}

bool WindowsKeyStore::isPlainFile(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    constexpr DWORD notPlain =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & notPlain) == 0;
}

bool WindowsKeyStore::startProgram(const std::string &path)
{
    // The path names the program itself, so nothing searches for it or reads it as a command;
    // the command line is the quoted path alone, which the program sees as its name.
    if (path.empty() || path.find('"') != std::string::npos)
        return false;
    // The test above rules out quotes inside path, so this pair encloses all of it, blanks
    // included.
    const std::string quoted = '"' + path + '"';
    // CreateProcessA takes the command line as a non-const pointer, hence a writable,
    // NUL-terminated copy.
    std::vector<char> commandLine(quoted.begin(), quoted.end());
    commandLine.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag wShowWindow is ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    // Closing the handles does not end the program; keeping them would leak two per start.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
