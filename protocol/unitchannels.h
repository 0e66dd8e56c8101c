// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many channels of each kind the unit has: the register map and the component's interface
// (zd6152.h) both count from here.

namespace UnitChannels {
constexpr int Ain = 4;  // analog inputs
constexpr int Di = 6;   // contact inputs, each with its pulse counter
constexpr int Do = 4;   // relays
constexpr int Aout = 2; // analog outputs
constexpr int Pwm = 3;  // PWM outputs
} // namespace UnitChannels
