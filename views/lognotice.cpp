// SPDX-License-Identifier: GPL-3.0-or-later
#include "lognotice.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Gathers timed messages in one label and shows them in a window placed by the main window. add
// appends a line, refreshes the label and either calls appear or, while the main window is hidden,
// sets an event filter that calls appear at its Show event. Closing the notice empties the list,
// so the next message starts a fresh one.
LogNotice::LogNotice(QWidget *mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("logNotice"));
    setWindowTitle(QStringLiteral("記録"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);

    messages_ = new QLabel(this);
    messages_->setObjectName(QStringLiteral("logNoticeText"));
    // Plain text keeps a path holding characters such as < from being read as markup.
    messages_->setTextFormat(Qt::PlainText);
    messages_->setWordWrap(true);
    messages_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messages_->setAccessibleName(QStringLiteral("記録のお知らせ"));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("logNoticeClose"));
    // 閉じる, Esc and the close box alike dismiss what was said.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { lines_.clear(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(messages_);
    layout->addWidget(buttons);
    setMinimumWidth(mainWindow->width() > 0 ? mainWindow->width() : 400);
}

void LogNotice::add(const QString &message)
{
    lines_.append(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss  ")) + message);
    // The oldest lines go first: with 21 lines, one is removed from the front.
    if (lines_.size() > MaxMessages)
        lines_.remove(0, lines_.size() - MaxMessages);
    messages_->setText(text());
    // The size must be settled before appear, which places the window by its width and height.
    adjustSize();
    if (mainWindow_->isVisible()) {
        appear();
    } else if (!waiting_) {
        // The flag keeps further messages from installing the filter again while it waits.
        waiting_ = true;
        mainWindow_->installEventFilter(this);
    }
}

QString LogNotice::text() const
{
    return lines_.join(u'\n');
}

bool LogNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainWindow_ && event->type() == QEvent::Show && waiting_) {
        waiting_ = false;
        mainWindow_->removeEventFilter(this);
        appear();
    }
    return QDialog::eventFilter(watched, event);
}

// Just below the main window, kept on its screen, so nothing of the window is covered; once
// shown it stays where the operator has put it.
void LogNotice::appear()
{
    if (isVisible())
        return;
    const QRect frame = mainWindow_->frameGeometry();
    // QRect::bottom is the last row inside: a frame at 100 with height 300 ends at 399, so the
    // notice starts at 400.
    QPoint at(frame.left(), frame.bottom() + 1);
    if (const QScreen *screen = mainWindow_->screen()) {
        const QRect room = screen->availableGeometry();
        // std::clamp needs its upper bound not below the lower. The inner max sees to that for a
        // notice wider than the screen, which then sits at the left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
}
