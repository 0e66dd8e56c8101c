// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class KeyStore;

// How late the UI thread handles a 10 ms timer while the panel is idle, during a refresh that
// waits 2 s for the unit and while polling a unit that never answers, live and blocking; and
// how long a menu click takes to show its menu in that last case.
void benchLateness(KeyStore &keyStore);
