// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The last exchanges with the unit, oldest first, as a table for the traffic view. Only the
// exchanges are stored; their text is made when a view asks for it, so recording costs a copy
// of the exchange (its byte arrays are shared, not copied) and nothing more.

#include "exchange.h"

#include <deque>
#include <QAbstractTableModel>

class TrafficModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Time,
        Request,
        Outcome,
        Duration,
        RequestBytes,
        ReplyBytes,
        ColumnCount
    };

    static constexpr std::size_t defaultCapacity = 10000;

    explicit TrafficModel(std::size_t capacity = defaultCapacity, QObject *parent = nullptr);

    void add(const Exchange &exchange);
    const Exchange &at(int row) const { return exchanges_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::size_t capacity_;
    std::deque<Exchange> exchanges_;
};
