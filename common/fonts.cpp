// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QStringList>

namespace {
// Supplies the windows' two fonts from one family name; each getter registers the substitutes
// first, so neither depends on an earlier call.
const QString captionFamily = QStringLiteral("ＭＳ Ｐゴシック");
}

void registerFontSubstitutions()
{
    const QStringList fallbacks{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(captionFamily, fallbacks);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), fallbacks);
}

QFont groupCaptionFont()
{
    registerFontSubstitutions();
    QFont font(captionFamily);
    // The QFont constructor takes whole points only, so the fractional size is set afterwards.
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    return font;
}

QFont defaultWindowFont()
{
    registerFontSubstitutions();
    return QFont(captionFamily, 9);
}
