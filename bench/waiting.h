// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two ways a panel's component waits for the unit that the benchmarks compare: live (the
// real component, whose calls the window awaits while its event loop runs on) and blocking
// (the real component behind BlockingZD6152, whose calls block the UI thread).

#include "zd6152.h"

#include <array>
#include <memory>

enum class Waiting
{
    Live,
    Blocking,
};

constexpr std::array<Waiting, 2> bothWaitings{Waiting::Live, Waiting::Blocking};

std::unique_ptr<ZD6152> makeComponent(Waiting waiting);
const char *waitingName(Waiting waiting);
