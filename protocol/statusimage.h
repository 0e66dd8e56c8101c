// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The unit's register map and its status image: one contiguous block of input registers that
// holds the whole state of the unit, so that one read fetches everything. docs/protocol.md
// describes the same map for other Modbus masters and servers.

#include "unitchannels.h"

#include <array>
#include <optional>
#include <QtGlobal>

namespace RegisterMap {
constexpr int AinChannels = UnitChannels::Ain;
constexpr int DiChannels = UnitChannels::Di;
constexpr int DoChannels = UnitChannels::Do;
constexpr int AoutChannels = UnitChannels::Aout;
constexpr int PwmChannels = UnitChannels::Pwm;

// Input registers (function 0x04), protocol addresses from 0.
constexpr int StatusFirst = 0;
// Every register holds a signed 16-bit value (two's complement), a counter a signed 32-bit
// value in two registers, high word first.
constexpr int AinFirst = 0;      // analog inputs
constexpr int DiFirst = 4;       // contact inputs: 1 on, anything else off
constexpr int CounterFirst = 10; // pulse counters
constexpr int DoFirst = 22;      // relay states: 1 on, anything else off
constexpr int AoutFirst = 26;    // analog outputs, 0 to 255 as the unit sets them
constexpr int PwmFirst = 28;     // PWM outputs, 0 to 10000 as the unit sets them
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

// The values as the registers hold them; the panel shows them as they are (a contact input or
// relay of 2 reads as off, an output the panel cannot set is still shown).
struct StatusImage
{
    std::array<qint16, RegisterMap::AinChannels> ain{};
    std::array<qint16, RegisterMap::DiChannels> di{};
    std::array<qint32, RegisterMap::DiChannels> counter{};
    std::array<qint16, RegisterMap::DoChannels> relay{};
    std::array<qint16, RegisterMap::AoutChannels> aout{};
    std::array<qint16, RegisterMap::PwmChannels> pwm{};

    friend bool operator==(const StatusImage &, const StatusImage &) = default;
};

using StatusRegisterBlock = std::array<quint16, RegisterMap::StatusRegisters>;

// Empty when count is not the size of the image; any values are taken.
std::optional<StatusImage> decodeStatusImage(const quint16 *registers, qsizetype count);
StatusRegisterBlock encodeStatusImage(const StatusImage &image);
