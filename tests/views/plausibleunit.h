// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Made-up but plausible history of a unit polled once a second, for the window tests and the
// screenshots: analog inputs that drift, contact inputs that toggle now and then, counters that
// count their rising edges, relays switched by an operator, an outage, and the exchanges of
// those refreshes and commands.

#include "views.h"

// Feeds `seconds` refreshes ending now into views, polled once a second, with an outage of
// `outageSeconds` that ends two minutes before the newest sample. With pauseSeconds, the first
// refresh is a manual one with polling off, that long before polling starts.
void feedPlausibleHistory(Views &views, int seconds, int outageSeconds, int pauseSeconds = 0);
