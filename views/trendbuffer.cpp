// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendbuffer.h"

TrendBuffer::TrendBuffer(qsizetype capacity) : capacity_(std::max<qsizetype>(capacity, 1)) {}

void TrendBuffer::addSample(const ChannelSample &sample, qint64 pollingPeriodMs)
{
    const qint64 msecs = sample.time.toMSecsSinceEpoch();
    // Manual refreshes with polling off stand alone: nothing says what came between them.
    const bool joined = pollingPeriodMs > 0 && !isEmpty() && !newest().gap &&
                        msecs - newest().msecs <= pollingPeriodMs * 3 / 2;
    push({msecs, false, joined, sample.values});
}

void TrendBuffer::addGap(const QDateTime &time)
{
    // Nothing to break before the first sample, and one gap already breaks the line.
    if (isEmpty() || newest().gap)
        return;
    push({time.toMSecsSinceEpoch(), true, false, {}});
}

const TrendEntry &TrendBuffer::at(qsizetype i) const
{
    // No division: the plot reads every entry of every series on each redraw.
    qsizetype slot = oldest_ + i;
    if (slot >= size())
        slot -= size();
    return entries_[static_cast<std::size_t>(slot)];
}

qsizetype TrendBuffer::lowerBound(qint64 msecs) const
{
    qsizetype low = 0, high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (at(middle).msecs < msecs)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void TrendBuffer::clear()
{
    entries_.clear();
    oldest_ = 0;
}

void TrendBuffer::push(const TrendEntry &entry)
{
    ++added_;
    if (size() < capacity_) {
        // Reserved once, so the ring never holds more than its capacity in memory.
        if (entries_.empty())
            entries_.reserve(static_cast<std::size_t>(capacity_));
        entries_.push_back(entry);
        return;
    }
    entries_[static_cast<std::size_t>(oldest_)] = entry;
    oldest_ = (oldest_ + 1) % capacity_;
}
