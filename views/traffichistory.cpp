// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffichistory.h"

// A bounded queue that drops its oldest exchange before storing a new one; a capacity of 0 is
// raised to 1.
TrafficHistory::TrafficHistory(std::size_t capacity, QObject *parent)
    : QObject(parent), capacity_(std::max<std::size_t>(capacity, 1))
{
}

void TrafficHistory::add(const Exchange &exchange)
{
    if (exchanges_.size() == capacity_)
        exchanges_.pop_front();
    exchanges_.push_back(exchange);
    // Counted before the signal, so firstNumber() is already right for receivers.
    ++added_;
    emit added(exchanges_.back());
}
