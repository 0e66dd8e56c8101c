// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The key store of a platform without the Windows registry. It answers only the first route of
// the lookup, with the first system information tool found on the PATH; every other key is
// missing. Nothing is ever written.

#include "keystore.h"

#include <QStringList>

class ToolPathKeyStore final : public KeyStore
{
public:
    // The tools tried, in this order.
    static const QStringList &candidates();

    std::int32_t openKey(Handle root, const std::string &path, std::uint32_t access,
                         Handle &key) override;
    std::int32_t queryValue(Handle key, const std::string &name, Value &value) override;
    void closeKey(Handle key) override;
    bool isPlainFile(const std::string &path) override;
    bool startProgram(const std::string &path) override;

private:
    std::string toolPath_;
};
