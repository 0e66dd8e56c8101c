// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The unit's texts (event datagrams and identification objects) come as bytes with no
// encoding named: UTF-8 when they are valid UTF-8, otherwise Shift_JIS. Any bytes decode;
// a sequence that is neither shows as the replacement character.

#include <QByteArray>
#include <QString>

QString utf8OrShiftJis(const QByteArray &bytes);
