// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a unit polled once a second hands the views: the samples of its refreshes and the
// exchanges behind them, made up quickly and the same in every run.

#include "channelsample.h"
#include "exchange.h"

#include <vector>

// count samples one second apart, the last one at `last`.
std::vector<ChannelSample> syntheticSamples(int count, const QDateTime &last);
// Sample t of those, made on its own.
ChannelSample syntheticSample(int t, int count, const QDateTime &last);
// The status read of each sample, with its own request and reply bytes as the device
// component would make them.
std::vector<Exchange> syntheticExchanges(const std::vector<ChannelSample> &samples);
