// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text fields of the panel's data log (an event's text, a failure's text) back as they
// came. The log writes them so that no spreadsheet takes one for a formula and no control
// character reaches the file: a control character other than tab, line feed and carriage
// return (U+0000 to U+001F, U+007F to U+009F) became \u and four hex digits, and a text that
// then started with =, +, -, @, a tab or a carriage return got an apostrophe before it.

#include <string>
#include <string_view>

// The text before the log wrote it: without the one apostrophe the log put before a text that
// starts like a formula, and with each \uXXXX of a control character as that character.
// Another \u sequence stays as it is, since the log never writes one.
std::string decodeLogText(std::string_view field);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);
