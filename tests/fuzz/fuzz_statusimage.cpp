// SPDX-License-Identifier: GPL-3.0-or-later
// Status image decoding: any register block decodes or is refused, and a decoded image
// encodes back to the same registers.
#include "statusimage.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<quint16> registers(size / 2);
    for (size_t i = 0; i < registers.size(); ++i)
        registers[i] = quint16(data[2 * i] << 8 | data[2 * i + 1]);

    const auto image = decodeStatusImage(registers.data(), qsizetype(registers.size()));
    if (!image)
        return 0;
    if (registers.size() != size_t(RegisterMap::StatusRegisters))
        std::abort();
    const StatusRegisterBlock encoded = encodeStatusImage(*image);
    if (!std::equal(encoded.cbegin(), encoded.cend(), registers.cbegin()))
        std::abort();
    return 0;
}
