// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrow.h"

#include <QStringList>

namespace {
const QString lineEnd = QStringLiteral("\r\n");
const QString eventColumn = QStringLiteral("event");
} // namespace

QString isoLocalTime(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const int magnitude = std::abs(offsetMinutes);
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           (offsetMinutes < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(magnitude / 60, 2, 10, QChar(u'0'))
               .arg(magnitude % 60, 2, 10, QChar(u'0'));
}

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray csvHeader()
{
    QStringList fields{QStringLiteral("time")};
    for (const char *name : channelNames)
        fields.append(QLatin1String(name));
    fields.append(eventColumn);
    return (fields.join(u',') + lineEnd).toUtf8();
}

QByteArray csvSampleRow(const ChannelSample &sample)
{
    QStringList fields{isoLocalTime(sample.time)};
    for (qint32 value : sample.values)
        fields.append(QString::number(value));
    fields.append(QString());
    return (fields.join(u',') + lineEnd).toUtf8();
}

QByteArray csvEventRow(const QDateTime &time, const QString &text)
{
    return (isoLocalTime(time) + QString(channelCount, u',') + u',' + csvField(text) + lineEnd)
        .toUtf8();
}
