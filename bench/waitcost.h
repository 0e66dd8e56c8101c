// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class KeyStore;

// What the live waiting costs: the refresh time at each reply delay, live and blocking, and
// the first refresh on a new link, whose identification request shares the status request's
// round trip.
void benchWaitCost(KeyStore &keyStore, const std::vector<int> &delaysMs, int refreshes);
