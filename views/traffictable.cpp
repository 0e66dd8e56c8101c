// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffictable.h"

#include <QAccessible>
#include <QHeaderView>

TrafficTable::TrafficTable(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // By pixels, so that the view can move by exactly a row wherever it is.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setTabKeyNavigation(false);
}

QModelIndex TrafficTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // In a table, Home and End go to the ends of the row, of which there is one cell here.
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

void TrafficTable::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                               const QList<int> &roles)
{
    if (!std::exchange(shifting_, false) || !model() || model()->rowCount() == 0) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // What the table's own handler does besides painting every row: tell assistive technology.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
    viewport()->scroll(0, -rowHeight(model()->rowCount() - 1));
}
