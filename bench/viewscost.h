// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the views behind the 表示 menu add to a refresh: the same panel, wired as the program
// wires it (the component reports every exchange to the traffic view), refreshed with every
// view closed and the log off, then with the trend and traffic windows open and logging on.

class KeyStore;

void benchViewsCost(KeyStore &keyStore, int refreshes);
