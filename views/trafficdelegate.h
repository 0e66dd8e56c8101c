// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paints the traffic view's rows: the selection as the style fills it, and the line as laid out
// once by the model (trafficmodel.h), so that a new exchange, which moves every row the view
// shows, costs a few microseconds a row.

#include <QStyledItemDelegate>

class TrafficModel;

class TrafficDelegate final : public QStyledItemDelegate
{
public:
    TrafficDelegate(const TrafficModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const TrafficModel &model_;
};
