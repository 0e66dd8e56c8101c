// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zd6152-sim's options for replaying a data log: --replay FILE, --speed X, --loop.

#include "checkedlog.h"
#include "replayer.h"

#include <optional>
#include <QString>
#include <string>

class QCommandLineParser;

void addReplayOptions(QCommandLineParser &parser);
// The lines --help ends its description with: record with the panel, replay with the simulator.
QString replayExample();

struct ReplayRequest
{
    CheckedLog log;
    ReplaySettings settings;
};

// Empty without --replay; otherwise the log opened and checked whole. Throws
// std::invalid_argument with the line for standard error for a bad option value or a log that
// cannot be replayed.
std::optional<ReplayRequest> replayRequest(const QCommandLineParser &parser);

// What is about to play: rows, span, speed, once or in a loop.
std::string replayStartLine(const ReplayRequest &request);
