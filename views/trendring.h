// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The trend's history of samples or events: the newest entries in a ring of a fixed capacity,
// oldest first. Once full, each new entry replaces the oldest one, so memory stays at the
// capacity. Entries are numbered in the order they came, from 0 for the first one ever added,
// so that whoever keeps something worked out from them can tell which are new and which gone.

#include <algorithm>
#include <QtGlobal>
#include <vector>

// T has a member msecs, the entry's time in milliseconds since the epoch.
template<typename T> class TrendRing
{
public:
    explicit TrendRing(qsizetype capacity) : capacity_(std::max<qsizetype>(capacity, 1)) {}

    qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
    qsizetype capacity() const { return capacity_; }
    bool isEmpty() const { return entries_.empty(); }

    // Entry i, counted from the oldest kept.
    const T &at(qsizetype i) const
    {
        // No division: the plot reads every entry of every series on each redraw.
        qsizetype slot = oldest_ + i;
        if (slot >= size())
            slot -= size();
        return entries_[static_cast<std::size_t>(slot)];
    }
    const T &newest() const { return at(size() - 1); }

    // The first entry at or after msecs (size() when there is none). Entries are kept in the
    // order they came; the search assumes their times do not go backwards.
    qsizetype lowerBound(qint64 msecs) const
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

    // The number of entry 0 (the oldest kept), and the number the next entry will get.
    qint64 firstNumber() const { return added_ - size(); }
    qint64 nextNumber() const { return added_; }

    void push(T entry)
    {
        ++added_;
        if (size() < capacity_) {
            // Reserved once, so the ring never holds more than its capacity in memory.
            if (entries_.empty())
                entries_.reserve(static_cast<std::size_t>(capacity_));
            entries_.push_back(std::move(entry));
            return;
        }
        entries_[static_cast<std::size_t>(oldest_)] = std::move(entry);
        oldest_ = (oldest_ + 1) % capacity_;
    }

    // Empties the ring; the numbers go on from where they were.
    void clear()
    {
        entries_.clear();
        oldest_ = 0;
    }

private:
    qsizetype capacity_;
    std::vector<T> entries_;
    qsizetype oldest_ = 0; // index of the oldest entry once the ring is full
    qint64 added_ = 0;     // entries ever added
};
