// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The traffic view's list: a table of one column without headers or grid, rows of one fixed
// height, selected whole, with the keys of a list (Home goes to the first line, Tab leaves the
// list). Unlike a list view it keeps no layout of its own to make again for each new or changed
// row. When every row moves up by one (the model drops its oldest line) while the view shows the
// end, what it shows is scrolled up by a row and only the row that comes into view is painted;
// painting every row again took most of a refresh. Its scroll bars paint a kept picture while
// they look as before (traffictable.cpp).

#include <QTableView>

class TrafficTable final : public QTableView
{
public:
    explicit TrafficTable(QWidget *parent = nullptr);

    // The next change of every row is a move up by one row.
    void expectShift() { shifting_ = true; }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles) override;

private:
    bool shifting_ = false;
};
