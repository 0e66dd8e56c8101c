// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The unit's 25 channel values after one successful status refresh, and the names the views
// give the channels (CSV columns, series names).

#include <array>
#include <QDateTime>
#include <QMetaType>

constexpr int channelCount = 25;

struct ChannelSample
{
    QDateTime time; // when the status read returned
    // ain1..ain4, di1..di6 (1 = on), cnt1..cnt6, do1..do4 (1 = on), aout1, aout2, pwm1..pwm3
    std::array<qint32, channelCount> values{};
};

Q_DECLARE_METATYPE(ChannelSample)

constexpr std::array<const char *, channelCount> channelNames{
    "ain1", "ain2", "ain3",  "ain4",  "di1",  "di2",  "di3",  "di4", "di5",
    "di6",  "cnt1", "cnt2",  "cnt3",  "cnt4", "cnt5", "cnt6", "do1", "do2",
    "do3",  "do4",  "aout1", "aout2", "pwm1", "pwm2", "pwm3"};

// Where each kind of channel starts in ChannelSample::values, and how many there are.
struct ChannelGroup
{
    int first, count;
};
namespace Channels {
constexpr ChannelGroup ain{0, 4}, di{4, 6}, cnt{10, 6}, relay{16, 4}, aout{20, 2}, pwm{22, 3};
} // namespace Channels
