// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the About dialog's system-information lookup needs from the platform: reading registry
// values, testing for a plain file and starting a program. Plain C++ with no Qt, so the Windows
// store builds on its own. Texts (key paths, value names, file paths) are bytes in the
// platform's ANSI code page and pass through unchanged.
//
// The names avoid those that <windows.h> defines as macros (HKEY_LOCAL_MACHINE, REG_SZ,
// ERROR_SUCCESS, KEY_READ, RegOpenKeyEx, ...).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class KeyStore
{
public:
    // A registry key handle: a root's handle value, or a key opened by openKey.
    using Handle = std::uintptr_t;
    // The local machine root, with the value the Windows headers give it (sign-extended).
    static constexpr Handle LocalMachine =
        static_cast<Handle>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000002u)));

    // Access mask for reading a key: query values, list subkeys, notify, read security.
    static constexpr std::uint32_t ReadAccess = 0x20019;

    // Result codes of the registry operations (0 is success).
    static constexpr std::int32_t Success = 0;
    static constexpr std::int32_t FileNotFound = 2; // no such key or value
    static constexpr std::int32_t MoreData = 234;   // the data does not fit the buffer

    // Value types that the lookup decodes.
    static constexpr std::uint32_t TypeText = 1;   // text ending in one NUL
    static constexpr std::uint32_t TypeNumber = 4; // 32-bit little-endian number

    static constexpr std::size_t QueryBufferSize = 1024;

    // One value as a query returns it: its type, and size bytes of data at the buffer's start.
    struct Value
    {
        std::uint32_t type = 0;
        std::array<unsigned char, QueryBufferSize> data{};
        std::uint32_t size = 0;
    };

    virtual ~KeyStore() = default;

    // Opens path below root with the given access; on success key receives the new handle.
    virtual std::int32_t openKey(Handle root, const std::string &path, std::uint32_t access,
                                 Handle &key) = 0;
    // Reads the named value of an open key into a buffer of QueryBufferSize bytes. A value
    // whose data does not fit fails (MoreData) and leaves value undefined.
    virtual std::int32_t queryValue(Handle key, const std::string &name, Value &value) = 0;
    virtual void closeKey(Handle key) = 0;

    // Whether a plain file exists at path: a directory, a hidden or a system file does not count.
    virtual bool isPlainFile(const std::string &path) = 0;

    // Starts the program at path directly (never through a shell), with no arguments, in a
    // normal window, without waiting for it. False when it cannot be started.
    virtual bool startProgram(const std::string &path) = 0;
};
