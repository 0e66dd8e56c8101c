// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusimage.h"

using namespace RegisterMap;

namespace {
// Rules out any register value but 0 and 1, which also makes the narrowing to quint8 in
// decodeStatusImage lossless.
bool isState(quint16 value)
{
    return value == 0 || value == 1;
}
} // namespace

// The count is checked before any register is read, so the fixed indexes stay inside the block.
// The first bad value drops the whole image, so a caller never gets a partly filled one.
std::optional<StatusImage> decodeStatusImage(const quint16 *registers, qsizetype count)
{
    if (registers == nullptr || count != StatusRegisters)
        return std::nullopt;
    StatusImage image;
    for (int i = 0; i < AinChannels; ++i)
        image.ain[i] = static_cast<qint16>(registers[AinFirst + i]);
    for (int i = 0; i < DiChannels; ++i) {
        const quint16 state = registers[DiFirst + i];
        if (!isState(state))
            return std::nullopt;
        image.di[i] = static_cast<quint8>(state);
        // Both words are widened to unsigned 32 bits before the shift, so a high word of 0x8000 or
        // more stays well defined. Input i uses registers 10 + 2i and 11 + 2i; words 1 and 2 give
        // 65538.
        const quint32 high = registers[CounterFirst + 2 * i];
        const quint32 low = registers[CounterFirst + 2 * i + 1];
        image.counter[i] = static_cast<qint32>(high << 16 | low);
    }
    for (int i = 0; i < DoChannels; ++i) {
        const quint16 state = registers[DoFirst + i];
        if (!isState(state))
            return std::nullopt;
        image.relay[i] = static_cast<quint8>(state);
    }
    for (int i = 0; i < AoutChannels; ++i) {
        image.aout[i] = registers[AoutFirst + i];
        if (image.aout[i] > AoutMax)
            return std::nullopt;
    }
    for (int i = 0; i < PwmChannels; ++i) {
        image.pwm[i] = registers[PwmFirst + i];
        if (image.pwm[i] > PwmMax)
            return std::nullopt;
    }
    return image;
}

// Reverses decodeStatusImage but checks no range: an analog output of 300 is written as it is, and
// decoding the block then returns empty.
StatusRegisterBlock encodeStatusImage(const StatusImage &image)
{
    StatusRegisterBlock registers{};
    for (int i = 0; i < AinChannels; ++i)
        registers[AinFirst + i] = static_cast<quint16>(image.ain[i]);
    for (int i = 0; i < DiChannels; ++i) {
        registers[DiFirst + i] = image.di[i];
        // Splitting the unsigned form keeps the bit pattern of negative counts: -1 becomes 0xFFFF
        // in both registers.
        const auto counter = static_cast<quint32>(image.counter[i]);
        registers[CounterFirst + 2 * i] = static_cast<quint16>(counter >> 16);
        registers[CounterFirst + 2 * i + 1] = static_cast<quint16>(counter & 0xFFFF);
    }
    for (int i = 0; i < DoChannels; ++i)
        registers[DoFirst + i] = image.relay[i];
    for (int i = 0; i < AoutChannels; ++i)
        registers[AoutFirst + i] = image.aout[i];
    for (int i = 0; i < PwmChannels; ++i)
        registers[PwmFirst + i] = image.pwm[i];
    return registers;
}
