// SPDX-License-Identifier: GPL-3.0-or-later
#include "strictcsv.h"

#include <QStringDecoder>

// Makes one pass over the decoded text. Each turn of the loop reads one field and the comma or
// CRLF that ends it; std::exchange hands a finished field or record on and leaves the variable
// empty for the next. Empty input gives an empty list, not nullopt.
std::optional<QList<QStringList>> readStrictCsv(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error at once, instead of
    // holding it back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError() || text.startsWith(QChar(0xFEFF)))
        return std::nullopt;

    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto atRecordEnd = [&](qsizetype at) {
        return at + 1 < n && text[at] == u'\r' && text[at + 1] == u'\n';
    };
    while (i < n) {
        if (text[i] == u'"') {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt; // quote never closed
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i < n && text[i] != u',' && !atRecordEnd(i))
                return std::nullopt; // text after the closing quote
        } else {
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"')
                    return std::nullopt;
                field += text[i++];
            }
        }
        if (i >= n)
            return std::nullopt; // the last record lacks its CRLF
        record.append(std::exchange(field, {}));
        if (text[i] == u',') {
            ++i;
            continue;
        }
        if (!atRecordEnd(i))
            return std::nullopt; // a bare CR or LF
        i += 2;
        records.append(std::exchange(record, {}));
    }
    // A record is left over when the text ends just after a comma: "a," appends "a", steps over
    // the comma and leaves the loop.
    if (!record.isEmpty())
        return std::nullopt;
    // Without records the body never runs, so first() is not called on an empty list.
    for (const QStringList &r : records)
        if (r.size() != records.first().size())
            return std::nullopt;
    return records;
}
