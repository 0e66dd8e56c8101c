// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The figures of the views: memory with a full day of samples, the trend's redraw time with
// a full buffer, what recording a refresh and an exchange costs with the windows closed and
// open, logging off and on, and opening a data log of `rows` rows in the trend.

void benchViewsMemory();
void benchTrendRedraw(int repeat);
void benchRecordingCost(int refreshes);
void benchLogOpen(int rows);
