// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of the data log and of the trend's CSV export, UTF-8 text per RFC 4180: fields
// separated by commas, each row ended by CRLF, a field quoted when it holds a comma, a quote or
// a line break, and a quote inside a quoted field doubled.
//
// Columns: time, the 25 channels by name (ain1 ... pwm3), event. A refresh row has the time and
// all 25 values and an empty event field; an event row has the time, 25 empty fields and the
// datagram's text. A row with empty channel fields is therefore always an event.

#include "channelsample.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// ISO 8601 local time with milliseconds and the offset from UTC: 2026-12-31T09:30:00.125+09:00.
QString isoLocalTime(const QDateTime &time);

// The field as it goes into a row: as it is, or quoted when it must be.
QString csvField(const QString &text);

QByteArray csvHeader();
QByteArray csvSampleRow(const ChannelSample &sample);
QByteArray csvEventRow(const QDateTime &time, const QString &text);
