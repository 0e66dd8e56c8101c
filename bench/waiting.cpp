// SPDX-License-Identifier: GPL-3.0-or-later
#include "waiting.h"

#include "blockingzd6152.h"
#include "modbuszd6152.h"

// Turns a Waiting into its component and its printed name; both functions treat whatever is not
// Blocking as live.
std::unique_ptr<ZD6152> makeComponent(Waiting waiting)
{
    if (waiting == Waiting::Blocking)
        return std::make_unique<BlockingZD6152>();
    return std::make_unique<ModbusZD6152>();
}

const char *waitingName(Waiting waiting)
{
    return waiting == Waiting::Blocking ? "blocking" : "live";
}
