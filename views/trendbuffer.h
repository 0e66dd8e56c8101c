// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The trend's history: the newest refreshes and the newest event datagrams, each in a bounded
// ring, oldest first (trendring.h). A failed refresh is kept as a gap entry, so the plot breaks
// its lines there; a run of failed refreshes is one gap. A sample is joined to the one before
// it only where no sample can be missing between them: while polling, and no further apart
// than 1.5 polling periods. An event keeps its time and the start of its text.

#include "channelsample.h"
#include "trendring.h"

#include <QString>

struct TrendEntry
{
    qint64 msecs; // milliseconds since the epoch
    bool gap;     // a failed refresh; values are not meaningful
    bool joined;  // a line runs to this sample from the one before
    std::array<qint32, channelCount> values;
};

struct TrendEvent
{
    qint64 msecs;
    QString text; // at most TrendBuffer::eventTextLimit characters and an ellipsis
};

class TrendBuffer
{
public:
    // 24 hours at one refresh a second.
    static constexpr qsizetype defaultCapacity = 86400;
    static constexpr qsizetype defaultEventCapacity = 10000;
    // An event's text is kept up to this many characters, so that memory stays bounded.
    static constexpr qsizetype eventTextLimit = 200;

    explicit TrendBuffer(qsizetype capacity = defaultCapacity,
                         qsizetype eventCapacity = defaultEventCapacity);

    // pollingPeriodMs: the polling period while polling is on, 0 while it is off.
    void addSample(const ChannelSample &sample, qint64 pollingPeriodMs = 0);
    void addGap(const QDateTime &time);
    void addEvent(const QDateTime &time, const QString &text);

    qsizetype size() const { return entries_.size(); }
    qsizetype capacity() const { return entries_.capacity(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    // Entry i, counted from the oldest kept.
    const TrendEntry &at(qsizetype i) const { return entries_.at(i); }
    const TrendEntry &newest() const { return entries_.newest(); }

    // The first entry at or after msecs (size() when there is none).
    qsizetype lowerBound(qint64 msecs) const { return entries_.lowerBound(msecs); }

    // The number of entry 0 (the oldest kept), and the number the next entry will get.
    qint64 firstNumber() const { return entries_.firstNumber(); }
    qint64 nextNumber() const { return entries_.nextNumber(); }

    const TrendRing<TrendEvent> &events() const { return events_; }

    void clear();

private:
    TrendRing<TrendEntry> entries_;
    TrendRing<TrendEvent> events_;
};
