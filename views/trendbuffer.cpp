// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendbuffer.h"

namespace {
// The start of text, whole characters only, with an ellipsis where it was cut.
QString shortened(const QString &text)
{
    if (text.size() <= TrendBuffer::eventTextLimit)
        return text;
    qsizetype cut = TrendBuffer::eventTextLimit;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + u'…';
}
} // namespace

TrendBuffer::TrendBuffer(qsizetype capacity, qsizetype eventCapacity)
    : entries_(capacity), events_(eventCapacity)
{
}

void TrendBuffer::addSample(const ChannelSample &sample, qint64 pollingPeriodMs)
{
    const qint64 msecs = sample.time.toMSecsSinceEpoch();
    // Manual refreshes with polling off stand alone: nothing says what came between them.
    const bool joined = pollingPeriodMs > 0 && !isEmpty() && !newest().gap &&
                        msecs - newest().msecs <= pollingPeriodMs * 3 / 2;
    entries_.push({msecs, false, joined, sample.values});
}

void TrendBuffer::addGap(const QDateTime &time)
{
    // Nothing to break before the first sample, and one gap already breaks the line.
    if (isEmpty() || newest().gap)
        return;
    entries_.push({time.toMSecsSinceEpoch(), true, false, {}});
}

void TrendBuffer::addEvent(const QDateTime &time, const QString &text)
{
    events_.push({time.toMSecsSinceEpoch(), shortened(text)});
}

void TrendBuffer::clear()
{
    entries_.clear();
    events_.clear();
}
