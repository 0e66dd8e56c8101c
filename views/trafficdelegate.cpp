// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficdelegate.h"

#include "trafficmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Draws a traffic row in two layers: the style paints the panel from a copy of the option without
// its text, then the model's prepared static text goes on top in the model's font. paint works out
// from the viewport which characters of the line can be seen and asks the model for that slice
// alone. The model is held by reference, so it must outlive the delegate.
TrafficDelegate::TrafficDelegate(const TrafficModel &model, QObject *parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

void TrafficDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The style's panel: the selection, hover and focus as every item view shows them.
    item.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : option.state & QStyle::State_Active   ? QPalette::Active
                                                                               : QPalette::Inactive;
    painter->save();
    painter->setFont(model_.font());
    painter->setPen(option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Only the characters that show (the font is fixed-pitch), a few more at either end.
    const QFontMetricsF metrics(model_.font());
    const double advance = metrics.horizontalAdvance(u'0');
    const double left =
        option.rect.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    const QRect shown = view ? view->viewport()->rect() : option.rect;
    // Scrolling sideways moves the row's left edge below 0: with left at -95, an advance of 8 and
    // the viewport starting at 0, 11 whole characters are hidden and first becomes 10.
    const int first = std::max(0, int(std::floor((shown.left() - left) / advance)) - 1);
    // The slice can start up to two characters before the visible edge, so three more than the
    // width needs still reach past the other end.
    const int count = int(std::ceil(shown.width() / advance)) + 3;
    const double top = option.rect.top() + (option.rect.height() - metrics.height()) / 2;
    // Offset by the characters skipped, so the slice lands where it would in the whole line.
    painter->drawStaticText(QPointF(left + first * advance, top),
                            model_.staticLine(index.row(), first, count));
    painter->restore();
    if (option.state & QStyle::State_HasFocus)
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &item, painter, widget);
}
