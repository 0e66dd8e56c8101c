// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A strict RFC 4180 reader for the tests: CRLF between records and after the last one, fields
// separated by commas, a quoted field ends at a quote followed by a comma, CRLF or the end,
// a quote inside it is doubled; a quote in an unquoted field, a bare CR or LF outside quotes,
// invalid UTF-8 or records of different lengths make the whole text unreadable.

#include <optional>
#include <QByteArray>
#include <QList>
#include <QStringList>

std::optional<QList<QStringList>> readStrictCsv(const QByteArray &bytes);
