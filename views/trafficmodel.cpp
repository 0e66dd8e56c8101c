// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficmodel.h"

#include "traffichistory.h"
#include "trafficline.h"

#include <QFontMetrics>
#include <QSize>

#include <cmath>

namespace {
// Room for the item's margins around the text.
constexpr int rowPadding = 12;
} // namespace

// Presents the history by exchange number: row r is exchange firstNumber() + r, so rows need no
// copies and move on when the oldest is dropped. attach() measures what is there, added() tracks
// what follows, and both painting paths fetch text through line(). setFont() comes before
// attach(), since widths use its character width.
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
    charWidth_ = QFontMetricsF(font).horizontalAdvance(u'0');
    lineHeight_ = metrics.height() + 2;
}

void TrafficModel::attach()
{
    beginResetModel();
    attached_ = true;
    rows_ = int(history_.size());
    width_ = 0;
    for (std::size_t i = 0; i < history_.size(); ++i)
        widen(history_.firstNumber() + qint64(i));
    endResetModel();
    emit widened();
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
        return line(history_.firstNumber() + index.row()).text;
    case Qt::FontRole:
        return font_;
    case Qt::SizeHintRole:
        return QSize(width_, lineHeight_);
    default:
        return {};
    }
}

// The history has already changed: when it was full, its oldest exchange is gone.
void TrafficModel::added(const Exchange &)
{
    if (!attached_)
        return;
    const int width = width_;
    widen(history_.firstNumber() + qint64(history_.size()) - 1);
    // After the history has grown, equal counts mean it dropped one: 5 rows against size 6 insert
    // row 5, but 10,000 against 10,000 is a shift. shifted() goes first so that the selection is
    // moved and the table told before dataChanged reaches it.
    if (std::size_t(rows_) == history_.size()) {
        emit shifted();
        emit dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
    } else {
        beginInsertRows({}, rows_, rows_);
        ++rows_;
        endInsertRows();
    }
    if (width_ != width)
        emit widened();
}

void TrafficModel::widen(qint64 number)
{
    width_ = std::max(width_,
                      int(std::ceil(double(line(number).text.size()) * charWidth_)) + rowPadding);
}

TrafficModel::Line &TrafficModel::line(qint64 number) const
{
    // With 256 slots, exchange 300 uses slot 44 and displaces exchange 44, so a returned reference
    // holds its line only until another number claims the slot. Refilling also empties laidOut.
    Line &kept = lines_[std::size_t(number) % lines_.size()];
    if (kept.number != number)
        kept = {number,
                trafficLine(history_.at(std::size_t(number - history_.firstNumber()))),
                {},
                0,
                0};
    return kept;
}

const QStaticText &TrafficModel::staticLine(int row, int first, int count) const
{
    Line &kept = line(history_.firstNumber() + row);
    // One stretch is kept per line; scrolling sideways changes first and lays the line out again.
    if (kept.laidOut.text().isEmpty() || kept.laidFirst != first || kept.laidCount != count) {
        kept.laidOut.setText(kept.text.mid(first, count));
        kept.laidOut.setTextFormat(Qt::PlainText);
        kept.laidOut.prepare(QTransform(), font_);
        kept.laidFirst = first;
        kept.laidCount = count;
    }
    return kept.laidOut;
}
