// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The traffic at a glance: how many requests went to the unit and what became of them
// (replies, exceptions by code, time-outs, link failures), and the reply times. Every figure is
// a sum or an order statistic of the exchanges added, so it does not matter in which order they
// come. The reply times (of normal and exception replies alike) are kept in bins 1 % wide,
// so memory stays the same however long it counts: the minimum and maximum are exact, the
// median and the 99th percentile within 1 %.

#include "exchange.h"

#include <array>
#include <map>
#include <QString>
#include <vector>

class TrafficCounts
{
public:
    TrafficCounts();

    void add(const Exchange &exchange);
    void reset();

    qint64 requests() const { return requests_; }
    qint64 replies() const { return replies_; }
    qint64 timeOuts() const { return timeOuts_; }
    qint64 linkFailures() const { return linkFailures_; }
    // Exception replies by exception code.
    const std::map<quint8, qint64> &exceptions() const { return exceptions_; }
    // Reply times in microseconds; 0 while no reply has come.
    qint64 answered() const { return answered_; }
    qint64 minUs() const { return answered_ ? minUs_ : 0; }
    qint64 maxUs() const { return answered_ ? maxUs_ : 0; }
    // The reply time that fraction (0 to 1) of the replies do not exceed, nearest rank.
    qint64 percentileUs(double fraction) const;

    // Two lines: "要求 12　応答 10　例外 0x02×1　タイムアウト 1　リンク障害 0", then
    // "応答時間 最小 0.380 / 中央値 0.422 / 99% 0.469 / 最大 0.512 ms".
    QString summary() const;

private:
    static int binOf(qint64 us);
    static qint64 binValue(int bin);

    qint64 requests_ = 0, replies_ = 0, timeOuts_ = 0, linkFailures_ = 0, answered_ = 0;
    qint64 minUs_ = 0, maxUs_ = 0;
    std::map<quint8, qint64> exceptions_;
    std::vector<qint64> bins_;
};
