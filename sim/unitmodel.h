// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simulated unit's state: inputs that move, outputs that hold what was written, and the
// identification texts. Not thread-safe; the simulator guards it.

#include "deviceid.h"
#include "statusimage.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

class UnitModel
{
public:
    explicit UnitModel(unsigned seed);

    StatusImage image;
    DeviceIdObjects identification;

    // Sets contact input index (0 to 5). A change returns its event text; a rising edge
    // counts on the input's counter.
    std::optional<std::string> setContactInput(int index, bool on);

    // One movement step: the analog inputs drift, and now and then a contact input toggles.
    // Returns the event texts of the changes.
    std::vector<std::string> step();

private:
    std::mt19937 random_;
};

// The event datagram's text: "DI<channel> ON CNT<channel>=<count>" or "... OFF ...".
std::string eventText(int channel, bool on, qint32 count);
