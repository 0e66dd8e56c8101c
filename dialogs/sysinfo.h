// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding and starting the system information tool through a key store. No widgets: the About
// dialog says that the tool is not available when StartSysInfo returns false.

#include "failurenumbers.h"
#include "keystore.h"

#include <string>

// Reads one value below KeyRoot as text. True when it was read; KeyVal then holds its text, or
// keeps what it held for a type that has no text. False, with KeyVal empty, when the key or the
// value is missing or the data exceeds the query buffer. A value with no data at all throws
// Failure (InvalidArgument). The key is opened for reading only and always closed.
bool GetKeyValue(KeyStore &keyStore, KeyStore::Handle KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal);

// Route 1: the program the first value names. Route 2, only when route 1 finds no value: the
// tool's file in the folder the second value names, if it is a plain file. Returns true when a
// program was started; false when none was found or anything failed on the way (a failed
// lookup or start ends the search: a route not yet tried is not tried then).
bool StartSysInfo(KeyStore &keyStore);
