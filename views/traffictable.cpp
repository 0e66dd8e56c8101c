// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffictable.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {
// A scroll bar that keeps its last picture and paints it again as it was while nothing it shows
// changed. Qt's table view lays its scroll bars out, and so paints them, again for every new
// row; with 10,000 rows the handle stays where it was, and the style took most of a millisecond
// to draw the two bars.
class ScrollBar final : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Under the mouse, or pressed, the bar shows which of its parts is hovered or pressed,
        // which only the bar itself knows.
        if (underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton) {
            picture_ = QPixmap();
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        const Look look{option.rect, option.state,
                        style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                QStyle::SC_ScrollBarSlider, this),
                        option.palette.cacheKey(), devicePixelRatioF()};
        if (!(look == drawnLook_) || picture_.isNull()) {
            picture_ = QPixmap(size() * look.ratio);
            picture_.setDevicePixelRatio(look.ratio);
            picture_.fill(Qt::transparent);
            QPainter painter(&picture_);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
            drawnLook_ = look;
        }
        QPainter(this).drawPixmap(0, 0, picture_);
    }

private:
    struct Look
    {
        QRect rect;
        QStyle::State state;
        QRect handle;
        qint64 palette = 0;
        qreal ratio = 1;

        bool operator==(const Look &) const = default;
    };
    Look drawnLook_;
    QPixmap picture_;
};
} // namespace

TrafficTable::TrafficTable(QWidget *parent) : QTableView(parent)
{
    setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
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
