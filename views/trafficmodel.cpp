// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficmodel.h"

#include "traffichistory.h"
#include "trafficline.h"

#include <QFontMetrics>
#include <QSize>

namespace {
// Room for the item's margins around the text.
constexpr int rowPadding = 12;
} // namespace

TrafficModel::TrafficModel(const TrafficHistory &history, QObject *parent)
    : QAbstractListModel(parent), history_(history)
{
    connect(&history_, &TrafficHistory::added, this, &TrafficModel::added);
}

void TrafficModel::setFont(const QFont &font)
{
    font_ = font;
    const QFontMetrics metrics(font);
    // A fixed-pitch font: a line is as wide as its characters.
    charWidth_ = metrics.horizontalAdvance(u'0');
    lineHeight_ = metrics.height() + 2;
}

void TrafficModel::attach()
{
    beginResetModel();
    attached_ = true;
    rows_ = int(history_.size());
    width_ = 0;
    for (std::size_t i = 0; i < history_.size(); ++i)
        widen(history_.at(i));
    endResetModel();
}

void TrafficModel::detach()
{
    beginResetModel();
    attached_ = false;
    rows_ = 0;
    endResetModel();
}

int TrafficModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant TrafficModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return trafficLine(history_.at(std::size_t(index.row())));
    case Qt::FontRole:
        return font_;
    case Qt::SizeHintRole:
        return QSize(width_, lineHeight_);
    default:
        return {};
    }
}

// The history has already changed: when it was full, its oldest exchange is gone.
void TrafficModel::added(const Exchange &exchange)
{
    if (!attached_)
        return;
    if (std::size_t(rows_) == history_.size()) {
        beginRemoveRows({}, 0, 0);
        --rows_;
        endRemoveRows();
    }
    widen(exchange);
    beginInsertRows({}, rows_, rows_);
    ++rows_;
    endInsertRows();
}

void TrafficModel::widen(const Exchange &exchange)
{
    width_ = std::max(width_, int(trafficLine(exchange).size()) * charWidth_ + rowPadding);
}
