// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenfit.h"

#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// What a window manager's frame and title bar take, at most, before the window has one.
constexpr QSize frameRoom(16, 48);
} // namespace

void fitToScreen(QWidget *window, const QSize &wanted)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Keeps at least 1 by 1 on a tiny screen. With 1280 by 720 available, room is 1264 by 672.
    const QSize room = (available.size() - frameRoom).expandedTo(QSize(1, 1));
    // The minimum size wins over wanted, but is itself cut to room first.
    window->resize(wanted.boundedTo(room).expandedTo(window->minimumSize().boundedTo(room)));
    const QRect frame = window->frameGeometry();
    // right() is the last pixel inside, hence the + 1. The max keeps the bounds in order, as
    // std::clamp requires; a frame wider than the area starts at its left edge.
    const int left = std::clamp(frame.left(), available.left(),
                                std::max(available.left(), available.right() + 1 - frame.width()));
    const int top = std::clamp(frame.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        window->move(left, top);
}
