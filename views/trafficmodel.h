// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The traffic history as a list of lines for the traffic view: one row per exchange, its text
// made when the view paints the row. Every row is as wide as the widest line so far, so the view
// scrolls sideways to the end of any line. While detached (the window hidden) it holds no rows
// and follows nothing; attached again, it holds the whole history.

#include <QAbstractListModel>
#include <QFont>

class TrafficHistory;
struct Exchange;

class TrafficModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    TrafficModel(const TrafficHistory &history, QObject *parent = nullptr);

    void setFont(const QFont &font);
    void attach();
    void detach();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void added(const Exchange &exchange);
    void widen(const Exchange &exchange);

    const TrafficHistory &history_;
    QFont font_;
    int charWidth_ = 8, lineHeight_ = 16, width_ = 0;
    int rows_ = 0;
    bool attached_ = false;
};
