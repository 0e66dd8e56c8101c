// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8orshiftjis.h"

#include <QList>
#include <QStringDecoder>

namespace {
bool isShiftJisLeadByte(quint8 byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool endsInShiftJisLeadByte(const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size())
        at += isShiftJisLeadByte(static_cast<quint8>(bytes[at])) ? 2 : 1;
    return at > bytes.size();
}
} // namespace

QString utf8OrShiftJis(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (!QStringDecoder("Shift_JIS").isValid())
        return QString::fromLatin1(bytes);
    // The decoder shows a byte sequence that is not Shift_JIS as U+001A. A 0x1A byte is never
    // part of a two-byte character, so the text is decoded between those bytes, where every
    // U+001A stands for a bad sequence and becomes the replacement character.
    text.clear();
    const QList<QByteArray> pieces = bytes.split('\x1a');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += QChar(0x1A);
        QStringDecoder shiftJis("Shift_JIS");
        text +=
            QString(shiftJis.decode(pieces[i])).replace(QChar(0x1A), QChar::ReplacementCharacter);
        // The decoder keeps a lead byte at the very end back, waiting for a trail byte that
        // never comes; the cut character shows as a replacement character instead of vanishing.
        if (endsInShiftJisLeadByte(pieces[i]))
            text += QChar::ReplacementCharacter;
    }
    return text;
}
