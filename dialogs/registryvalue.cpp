// SPDX-License-Identifier: GPL-3.0-or-later
#include "registryvalue.h"

#include <algorithm>

// Decodes a queried value by its type, first capping the reported size at the buffer's length so
// that no read runs past the data.
std::optional<std::string> registryValueText(const KeyStore::Value &value)
{
    const std::size_t size = std::min<std::size_t>(value.size, value.data.size());
    if (value.type == KeyStore::TypeText) {
        std::string text(reinterpret_cast<const char *>(value.data.data()), size);
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        return text;
    }
    if (value.type == KeyStore::TypeNumber) {
        std::uint32_t number = 0;
        // Goes from the highest byte down: 2C 01 00 00 becomes 0x12C, so the text is "300".
        for (std::size_t i = std::min<std::size_t>(size, 4); i-- > 0;)
            number = (number << 8) | value.data[i];
        return std::to_string(number);
    }
    return std::nullopt;
}
