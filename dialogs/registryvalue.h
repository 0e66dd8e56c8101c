// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turning a registry value into text, as the system-information lookup reads it.

#include "keystore.h"

#include <optional>
#include <string>

// Text (type 1): the data less one trailing NUL, if it ends with one. A 32-bit number (type 4):
// the plain decimal text of the data read as an unsigned little-endian number (missing high
// bytes count as 0, bytes past the fourth are ignored). Any other type has no text (nullopt).
std::optional<std::string> registryValueText(const KeyStore::Value &value);
