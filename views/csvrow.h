// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of the data log and of the trend's CSV export, UTF-8 text per RFC 4180: fields
// separated by commas, each row ended by CRLF, a field quoted when it holds a comma, a quote or
// a line break, and a quote inside a quoted field doubled.
//
// Columns (docs/datalog.md): time, the 25 channels by name (ain1 ... pwm3), event, kind,
// error_number, error_text, dropped. kind says what the row is:
//   refresh  the time GetStatus returned and the 25 values;
//   event    the time the datagram was taken from the socket and its text in event;
//   gap      a refresh that failed: its time, the failure's number and text;
//   dropped  rows the log could not keep up with: the time of the first one and how many.
// Fields a row does not use are empty. The first form of the log (csvEarlierHeader) ended at
// event and had no kind.
//
// Text from outside (an event's text, a failure's text) is written so that no spreadsheet
// takes it for a formula and no control character reaches the file: see csvField.

#include "channelsample.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// ISO 8601 local time with milliseconds and the offset from UTC: 2026-12-31T09:30:00.125+09:00.
QString isoLocalTime(const QDateTime &time);

// A text field as it goes into a row. Control characters other than tab, line feed and
// carriage return (U+0000 to U+0008, U+000B, U+000C, U+000E to U+001F, U+007F, U+0080 to
// U+009F) become \u and four upper-case hex digits (NUL is \u0000); a text that then starts
// with =, +, -, @, a tab or a carriage return gets a leading apostrophe; the field is quoted
// when it must be.
QString csvField(const QString &text);

// The header lines, each with its CRLF: the current one and the log's first form.
QByteArray csvHeader();
QByteArray csvEarlierHeader();

QByteArray csvSampleRow(const ChannelSample &sample);
QByteArray csvEventRow(const QDateTime &time, const QString &text);
QByteArray csvGapRow(const QDateTime &time, qint32 number, const QString &description);
QByteArray csvDroppedRow(const QDateTime &time, qint64 count);
