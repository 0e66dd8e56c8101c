// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrow.h"

#include <cstdio>
#include <ctime>
#include <QStringList>

namespace {
const QString lineEnd = QStringLiteral("\r\n");

bool isEscapedControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
}

bool startsLikeAFormula(const QString &text)
{
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

// One row: the time, the 25 channel fields (empty without a sample), then the fields after
// the channels.
QByteArray row(const QDateTime &time, const ChannelSample *sample, const QString &event,
               const QString &kind, const QString &errorNumber, const QString &errorText,
               const QString &dropped)
{
    QStringList fields{isoLocalTime(time)};
    fields.reserve(1 + channelCount + 5);
    for (int i = 0; i < channelCount; ++i)
        fields.append(sample ? QString::number(sample->values[i]) : QString());
    fields << csvField(event) << kind << errorNumber << csvField(errorText) << dropped;
    return (fields.join(u',') + lineEnd).toUtf8();
}

QString headerLine(bool current)
{
    QStringList fields{QStringLiteral("time")};
    for (const char *name : channelNames)
        fields.append(QLatin1String(name));
    fields.append(QStringLiteral("event"));
    if (current)
        fields << QStringLiteral("kind") << QStringLiteral("error_number")
               << QStringLiteral("error_text") << QStringLiteral("dropped");
    return fields.join(u',') + lineEnd;
}
} // namespace

// Formatted from the C library's local time, which Qt's own local time is made of on this
// platform, at a fraction of a QDateTime conversion's cost: the writer formats a burst's rows
// at that pace. The zone is the one the C library last read (Qt reads it again on each
// conversion of its own).
QString isoLocalTime(const QDateTime &time)
{
    const qint64 msecs = time.toMSecsSinceEpoch();
    const qint64 millis = (msecs % 1000 + 1000) % 1000;
    const time_t seconds = time_t((msecs - millis) / 1000);
    tm local{};
    ::localtime_r(&seconds, &local);
    const int offsetMinutes = int(local.tm_gmtoff / 60);
    const int magnitude = std::abs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, int(millis), offsetMinutes < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    return QString::fromLatin1(text);
}

QString csvField(const QString &text)
{
    QString field;
    field.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (isEscapedControl(c.unicode()))
            field += QStringLiteral("\\u") +
                     QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
        else
            field += c;
    }
    if (startsLikeAFormula(field))
        field.prepend(u'\'');
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\r') &&
        !field.contains(u'\n'))
        return field;
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

QByteArray csvHeader()
{
    return headerLine(true).toUtf8();
}

QByteArray csvEarlierHeader()
{
    return headerLine(false).toUtf8();
}

QByteArray csvSampleRow(const ChannelSample &sample)
{
    return row(sample.time, &sample, {}, QStringLiteral("refresh"), {}, {}, {});
}

QByteArray csvEventRow(const QDateTime &time, const QString &text)
{
    return row(time, nullptr, text, QStringLiteral("event"), {}, {}, {});
}

QByteArray csvGapRow(const QDateTime &time, qint32 number, const QString &description)
{
    return row(time, nullptr, {}, QStringLiteral("gap"), QString::number(number), description, {});
}

QByteArray csvDroppedRow(const QDateTime &time, qint64 count)
{
    return row(time, nullptr, {}, QStringLiteral("dropped"), {}, {}, QString::number(count));
}
