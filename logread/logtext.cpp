// SPDX-License-Identifier: GPL-3.0-or-later
#include "logtext.h"

#include <optional>

namespace {
// Undoes the escaping of a log's text field and tests bytes for well-formed UTF-8. decodeLogText
// drops a guarding apostrophe first, then walks the field once: escapeAt parses a candidate
// sequence, and isEscapedControl decides whether it becomes a character again or stays as written.
// The functions share no state; the log reader runs isUtf8 on the raw field before it decodes.
bool isEscapedControl(unsigned code)
{
    return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') ||
           (code >= 0x7F && code <= 0x9F);
}

// The code of "\uXXXX" at text[at], when it is one.
std::optional<unsigned> escapeAt(std::string_view text, std::size_t at)
{
    // The size test comes first, so the indexing after it stays in bounds; at must not exceed the
    // size, or the subtraction would wrap.
    if (text.size() - at < 6 || text[at] != '\\' || text[at + 1] != 'u')
        return std::nullopt;
    unsigned code = 0;
    for (const char c : text.substr(at + 2, 4)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        code = code * 16 + static_cast<unsigned>(digit);
    }
    return code;
}
} // namespace

std::string decodeLogText(std::string_view field)
{
    // An apostrophe before any other character belongs to the text: '=1 becomes =1, while 'abc
    // stays whole.
    if (field.size() >= 2 && field[0] == '\'' &&
        std::string_view("=+-@\t\r").find(field[1]) != std::string_view::npos)
        field.remove_prefix(1);
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size();) {
        if (const auto code = escapeAt(field, i); code && isEscapedControl(*code)) {
            if (*code < 0x80) {
                text.push_back(static_cast<char>(*code));
            } else {
                // Two UTF-8 bytes are enough up to U+009F: code 0x85 becomes C2 85.
                text.push_back(static_cast<char>(0xC0 | (*code >> 6)));
                text.push_back(static_cast<char>(0x80 | (*code & 0x3F)));
            }
            i += 6;
        } else {
            text.push_back(field[i++]);
        }
    }
    return text;
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
        const unsigned lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Continuation bytes, C0, C1 and F5 upwards cannot start a well-formed sequence, so they
        // get length 0.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || bytes.size() - i < length)
            return false;
        unsigned code = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // The least code per length refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
        const unsigned least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}
