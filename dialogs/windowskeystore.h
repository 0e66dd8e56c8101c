// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The key store over the Win32 registry, file and process functions. Plain C++ with no Qt.

#include "keystore.h"

class WindowsKeyStore final : public KeyStore
{
public:
    std::int32_t openKey(Handle root, const std::string &path, std::uint32_t access,
                         Handle &key) override;
    std::int32_t queryValue(Handle key, const std::string &name, Value &value) override;
    void closeKey(Handle key) override;
    bool isPlainFile(const std::string &path) override;
    bool startProgram(const std::string &path) override;
};
