// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The group captions use a Japanese proportional gothic face. Where that face is missing, it
// resolves to IPAPGothic (metric-compatible), then to Noto Sans CJK JP, so Japanese text never
// falls back to empty boxes.

#include <QFont>

// Registers the substitutions; called once before any window is built, and safe to call again.
void registerFontSubstitutions();

// "ＭＳ Ｐゴシック" at 9.75 points, normal weight.
QFont groupCaptionFont();

// The windows' default font: the same face at 9 points, the desktop default the layout
// tables were drawn for. The program sets it as the application font.
QFont defaultWindowFont();
