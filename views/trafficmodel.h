// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The traffic history as a list of lines for the traffic view: one row per exchange, its text
// made when the view paints the row and kept for the rows painted last. Every row is as wide as
// the widest line so far, so the view scrolls sideways to the end of any line. While detached
// (the window hidden) it holds no rows and follows nothing; attached again, it holds the whole
// history.
//
// Once the history is full, a new exchange drops the oldest: the rows keep their number and
// each shows the exchange after the one it showed (shifted tells when), so the view only paints
// its rows again, and its scroll bar stays as it is. Removing the first row and adding one at
// the end makes a list view lay out all 10,000 rows again for each exchange.

#include <array>
#include <QAbstractListModel>
#include <QFont>
#include <QStaticText>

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

    const QFont &font() const { return font_; }
    // Every row is this high, and as wide as the widest line so far.
    int rowHeight() const { return lineHeight_; }
    int rowWidth() const { return width_; }
    // The characters of row's line from `first` (at most count of them), laid out once in
    // font(): an item view's own delegate lays out every line it paints again, about 50
    // microseconds a line, and a line is wider than the view.
    const QStaticText &staticLine(int row, int first, int count) const;

signals:
    // Every row now shows the exchange that the row after it showed.
    void shifted();
    // The rows grew wider.
    void widened();

private:
    void added(const Exchange &exchange);
    // Makes the rows as wide as the line of the exchange numbered `number`.
    void widen(qint64 number);
    struct Line;
    Line &line(qint64 number) const;

    const TrafficHistory &history_;
    QFont font_;
    double charWidth_ = 8;
    int lineHeight_ = 16, width_ = 0;
    int rows_ = 0;
    bool attached_ = false;
    // The lines made last, by exchange number modulo their count: more than a window shows.
    struct Line
    {
        qint64 number = -1;
        QString text;
        QStaticText laidOut; // made when first painted, of the characters from laidFirst
        int laidFirst = 0, laidCount = 0;
    };
    mutable std::array<Line, 256> lines_;
};
