// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Event flood: datagrams sent to the panel's event port as fast as loopback takes them, first
// while the panel idles, then while a refresh waits a second for the unit, live and blocking;
// how many the event socket took, how often the event box was repainted, and how long after
// the last datagram left the event box showed it.

class KeyStore;

void benchEventFlood(KeyStore &keyStore, int datagrams);
