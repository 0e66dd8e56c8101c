// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The unit's register map and its status image: one contiguous block of input registers that
// holds the whole state of the unit, so that one read fetches everything. docs/protocol.md
// describes the same map for other Modbus masters and servers.

#include <array>
#include <optional>
#include <QtGlobal>

namespace RegisterMap {
constexpr int AinChannels = 4;
constexpr int DiChannels = 6;
constexpr int DoChannels = 4;
constexpr int AoutChannels = 2;
constexpr int PwmChannels = 3;

// Input registers (function 0x04), protocol addresses from 0.
constexpr int StatusFirst = 0;
constexpr int AinFirst = 0;      // signed 16-bit each
constexpr int DiFirst = 4;       // 0 or 1 each
constexpr int CounterFirst = 10; // 32-bit signed each, two registers, high word first
constexpr int DoFirst = 22;      // 0 or 1 each, the relay states
constexpr int AoutFirst = 26;    // 0 to 255 each
constexpr int PwmFirst = 28;     // 0 to 10000 each
constexpr int StatusRegisters = 31;

// Coils (functions 0x01, 0x05, 0x0F): the relays.
constexpr int RelayCoilFirst = 0;
// Discrete inputs (function 0x02): the contact inputs.
constexpr int DiInputFirst = 0;
// Holding registers (functions 0x03, 0x06, 0x10): analog outputs, then PWM outputs.
constexpr int AoutHoldingFirst = 0;
constexpr int PwmHoldingFirst = 2;
constexpr int HoldingRegisters = 5;

constexpr int AoutMax = 255;
constexpr int PwmMax = 10000;
// The unit's counters run from 0 to this value and then start again at 0.
constexpr qint32 CounterMax = 2147483647;
} // namespace RegisterMap

struct StatusImage
{
    std::array<qint16, RegisterMap::AinChannels> ain{};
    std::array<quint8, RegisterMap::DiChannels> di{};
    std::array<qint32, RegisterMap::DiChannels> counter{};
    std::array<quint8, RegisterMap::DoChannels> relay{};
    std::array<quint16, RegisterMap::AoutChannels> aout{};
    std::array<quint16, RegisterMap::PwmChannels> pwm{};

    friend bool operator==(const StatusImage &, const StatusImage &) = default;
};

using StatusRegisterBlock = std::array<quint16, RegisterMap::StatusRegisters>;

// Empty when count is not the size of the image or a value lies outside its range (a state
// other than 0 or 1, an output above its maximum).
std::optional<StatusImage> decodeStatusImage(const quint16 *registers, qsizetype count);
StatusRegisterBlock encodeStatusImage(const StatusImage &image);
