// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The last exchanges with the unit, oldest first. Only the exchanges are stored; their text
// is made when the traffic window or the logging category asks for it, so recording costs a
// copy of the exchange (its byte arrays are shared, not copied) and nothing more.

#include "exchange.h"

#include <deque>
#include <QObject>

class TrafficHistory final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t defaultCapacity = 10000;

    explicit TrafficHistory(std::size_t capacity = defaultCapacity, QObject *parent = nullptr);

    void add(const Exchange &exchange);

    std::size_t size() const { return exchanges_.size(); }
    std::size_t capacity() const { return capacity_; }
    const Exchange &at(std::size_t i) const { return exchanges_[i]; }
    // Exchanges are numbered in the order they came, from 0 for the first one ever added:
    // the number of at(0).
    qint64 firstNumber() const { return added_ - qint64(exchanges_.size()); }

signals:
    void added(const Exchange &exchange);

private:
    std::size_t capacity_;
    std::deque<Exchange> exchanges_;
    qint64 added_ = 0;
};
