// SPDX-License-Identifier: GPL-3.0-or-later
#include "platformkeystore.h"

#ifdef _WIN32
#include "windowskeystore.h"
#else
#include "toolpathkeystore.h"
#endif

// Chooses the registry store or the PATH-searching store at compile time; the caller owns the
// result.
std::unique_ptr<KeyStore> makePlatformKeyStore()
{
#ifdef _WIN32
    return std::make_unique<WindowsKeyStore>();
#else
    return std::make_unique<ToolPathKeyStore>();
#endif
}
