// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffictable.h"

#include <QAccessible>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {
// A scroll bar that paints itself again only when its handle moved: paused on a full history,
// each exchange moves the view by a row, which moves the handle of a list of 10,000 rows by a
// pixel only every few dozen rows, and painting the bar takes a third of a millisecond.
class ScrollBar final : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, this);
        if (change == SliderStepsChange || handle != handle_) {
            handle_ = handle;
            QScrollBar::sliderChange(change);
        }
    }

private:
    QRect handle_;
};
} // namespace

TrafficTable::TrafficTable(QWidget *parent) : QTableView(parent)
{
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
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
