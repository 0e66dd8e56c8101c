// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The key store of the platform the program runs on: the registry on Windows, elsewhere the
// store that finds a system information tool on the PATH.

#include "keystore.h"

#include <memory>

std::unique_ptr<KeyStore> makePlatformKeyStore();
