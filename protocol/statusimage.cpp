// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusimage.h"

using namespace RegisterMap;

std::optional<StatusImage> decodeStatusImage(const quint16 *registers, qsizetype count)
{
    // With the exact size required, every index below stays inside the block.
    if (registers == nullptr || count != StatusRegisters)
        return std::nullopt;
    // Reinterprets the 16 bits as signed: 0xFFFF becomes -1.
    const auto word = [registers](int address) { return static_cast<qint16>(registers[address]); };
    StatusImage image;
    for (int i = 0; i < AinChannels; ++i)
        image.ain[i] = word(AinFirst + i);
    for (int i = 0; i < DiChannels; ++i) {
        image.di[i] = word(DiFirst + i);
        // Counters take two registers each, so counter 1 sits in registers 12 and 13.
        const quint32 high = registers[CounterFirst + 2 * i];
        const quint32 low = registers[CounterFirst + 2 * i + 1];
        // High 1 and low 2 give 65538. The halves are joined as unsigned so that a high word from
        // 0x8000 up becomes a negative count without a signed shift.
        image.counter[i] = static_cast<qint32>(high << 16 | low);
    }
    for (int i = 0; i < DoChannels; ++i)
        image.relay[i] = word(DoFirst + i);
    for (int i = 0; i < AoutChannels; ++i)
        image.aout[i] = word(AoutFirst + i);
    for (int i = 0; i < PwmChannels; ++i)
        image.pwm[i] = word(PwmFirst + i);
    return image;
}

// The reverse of decodeStatusImage: decoding the result gives an equal image. The groups lie end
// to end and fill all 31 registers, so a change to a channel count or a first address must keep
// them from overlapping.
StatusRegisterBlock encodeStatusImage(const StatusImage &image)
{
    StatusRegisterBlock registers{};
    for (int i = 0; i < AinChannels; ++i)
        registers[AinFirst + i] = static_cast<quint16>(image.ain[i]);
    for (int i = 0; i < DiChannels; ++i) {
        registers[DiFirst + i] = static_cast<quint16>(image.di[i]);
        const auto counter = static_cast<quint32>(image.counter[i]);
        // 65538 is split into 1 and 2, high word first as the decoder expects.
        registers[CounterFirst + 2 * i] = static_cast<quint16>(counter >> 16);
        registers[CounterFirst + 2 * i + 1] = static_cast<quint16>(counter & 0xFFFF);
    }
    for (int i = 0; i < DoChannels; ++i)
        registers[DoFirst + i] = static_cast<quint16>(image.relay[i]);
    for (int i = 0; i < AoutChannels; ++i)
        registers[AoutFirst + i] = static_cast<quint16>(image.aout[i]);
    for (int i = 0; i < PwmChannels; ++i)
        registers[PwmFirst + i] = static_cast<quint16>(image.pwm[i]);
    return registers;
}
