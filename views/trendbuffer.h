// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The trend's history: the newest refreshes in a bounded ring, oldest first. A failed refresh
// is kept as a gap entry, so the plot breaks its lines there; a run of failed refreshes is one
// gap. A sample is joined to the one before it only where no sample can be missing between
// them: while polling, and no further apart than 1.5 polling periods. Once full, each new entry
// replaces the oldest one, so memory stays at the capacity. Entries are also numbered in the
// order they came, from 0 for the first one ever added, so that whoever keeps something worked
// out from them can tell which of them are new and which are gone.

#include "channelsample.h"

#include <vector>

struct TrendEntry
{
    qint64 msecs; // milliseconds since the epoch
    bool gap;     // a failed refresh; values are not meaningful
    bool joined;  // a line runs to this sample from the one before
    std::array<qint32, channelCount> values;
};

class TrendBuffer
{
public:
    // 24 hours at one refresh a second.
    static constexpr qsizetype defaultCapacity = 86400;

    explicit TrendBuffer(qsizetype capacity = defaultCapacity);

    // pollingPeriodMs: the polling period while polling is on, 0 while it is off.
    void addSample(const ChannelSample &sample, qint64 pollingPeriodMs = 0);
    void addGap(const QDateTime &time);

    qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
    qsizetype capacity() const { return capacity_; }
    bool isEmpty() const { return entries_.empty(); }
    // Entry i, counted from the oldest kept.
    const TrendEntry &at(qsizetype i) const;
    const TrendEntry &newest() const { return at(size() - 1); }

    // The first entry at or after msecs (size() when there is none). Entries are kept in the
    // order they came; the search assumes their times do not go backwards.
    qsizetype lowerBound(qint64 msecs) const;

    // The number of entry 0 (the oldest kept), and the number the next entry will get.
    qint64 firstNumber() const { return added_ - size(); }
    qint64 nextNumber() const { return added_; }

    void clear();

private:
    void push(const TrendEntry &entry);

    qsizetype capacity_;
    std::vector<TrendEntry> entries_;
    qsizetype oldest_ = 0; // index of the oldest entry once the ring is full
    qint64 added_ = 0;     // entries ever added
};
