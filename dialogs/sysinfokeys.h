// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the system information tool is registered: two routes, each a key below the local
// machine root and the name of a value in it.

namespace SysInfoKeys {
// Route 1: the value holds the tool's full path.
constexpr const char *PathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char *PathValue = "PATH";
// Route 2: the value holds the folder of the tool, whose file name is then ProgramFile.
constexpr const char *LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char *LocationValue = "MSINFO";
constexpr const char *ProgramFile = "\\MSINFO32.EXE";
} // namespace SysInfoKeys
