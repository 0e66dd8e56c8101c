// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficmodel.h"

#include "trafficline.h"

namespace {
// The list shows the first bytes of a long PDU; the tool tip, the copy and the saved text have
// them all. Laying out a whole 67-byte reply in every visible row made each new line cost
// milliseconds.
constexpr qsizetype shownBytes = 10;

QString shownHex(const QByteArray &pdu, int role)
{
    if (role == Qt::ToolTipRole || pdu.size() <= shownBytes)
        return trafficHex(pdu);
    return trafficHex(pdu.left(shownBytes)) + QStringLiteral(" … (%1 bytes)").arg(pdu.size());
}
} // namespace

TrafficModel::TrafficModel(std::size_t capacity, QObject *parent)
    : QAbstractTableModel(parent), capacity_(std::max<std::size_t>(capacity, 1))
{
}

void TrafficModel::add(const Exchange &exchange)
{
    if (exchanges_.size() == capacity_) {
        beginRemoveRows({}, 0, 0);
        exchanges_.pop_front();
        endRemoveRows();
    }
    const int row = static_cast<int>(exchanges_.size());
    beginInsertRows({}, row, row);
    exchanges_.push_back(exchange);
    endInsertRows();
}

int TrafficModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(exchanges_.size());
}

int TrafficModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrafficModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Exchange &exchange = at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == Duration)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Time:
        return trafficTime(exchange);
    case Request:
        return trafficRequest(exchange);
    case Outcome:
        return trafficOutcome(exchange);
    case Duration:
        return trafficDuration(exchange);
    case RequestBytes:
        return shownHex(exchange.request, role);
    case ReplyBytes:
        return shownHex(exchange.reply, role);
    default:
        return {};
    }
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Time:
        return QStringLiteral("時刻");
    case Request:
        return QStringLiteral("要求");
    case Outcome:
        return QStringLiteral("結果");
    case Duration:
        return QStringLiteral("所要時間");
    case RequestBytes:
        return QStringLiteral("要求バイト");
    case ReplyBytes:
        return QStringLiteral("応答バイト");
    default:
        return {};
    }
}
