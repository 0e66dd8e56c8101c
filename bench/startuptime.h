// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up: from the start of the process to the settings dialog painted for the first time,
// the dialog set up and shown as the program's start shows it.

// mainEnteredSinceBoot: when main() began, in seconds since boot.
void benchStartUp(double mainEnteredSinceBoot);
