// SPDX-License-Identifier: GPL-3.0-or-later
// The unit's bytes to text: any bytes decode, and valid UTF-8 comes back unchanged.
#include "utf8orshiftjis.h"

#include <cstdlib>
#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = utf8OrShiftJis(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError() && (text != asUtf8 || text.toUtf8() != bytes))
        std::abort();
    if (!bytes.isEmpty() && text.isEmpty())
        std::abort();
    return 0;
}
