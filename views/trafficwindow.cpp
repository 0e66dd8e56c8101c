// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficwindow.h"

#include "datalog.h"
#include "failure.h"
#include "failurenumbers.h"
#include "savedialog.h"
#include "screenfit.h"
#include "trafficdelegate.h"
#include "traffichistory.h"
#include "trafficline.h"
#include "trafficmodel.h"
#include "traffictable.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shows the traffic list with its counts and keeps three things in step as exchanges arrive: the
// rows, the selection and the scroll position. The history reports each exchange to the model,
// which changes the list, and to count(), which updates the numbers even while the window is
// hidden. following_ is the shared state: the scroll bar, the selection, follow() and shifted()
// read or change it to decide whether the view keeps to its end. Showing the window attaches the
// model and hiding it detaches it. Copying and saving take their text from the same history.
constexpr QSize wantedSize(1100, 480);

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

TrafficWindow::TrafficWindow(const TrafficHistory &history, SaveFolder &saveFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), history_(history), saveFolder_(saveFolder)
{
    setObjectName(QStringLiteral("frmTraffic"));
    setWindowTitle(QStringLiteral("通信ログ"));

    // The counts change with every exchange: in a box of their own without a layout, a new text
    // lays nothing out again but the label.
    countsBox_ = new QWidget(this);
    countsBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without a layout nothing sizes the label, so eventFilter() fits it to the box on each
    // resize.
    countsBox_->installEventFilter(this);
    lblCounts_ = new QLabel(countsBox_);
    lblCounts_->setObjectName(QStringLiteral("lblCounts"));
    lblCounts_->setTextFormat(Qt::PlainText);
    lblCounts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *cmdReset = button(this, "cmdReset", QStringLiteral("リセット(&R)"));

    auto *columns = new QLabel(
        QStringLiteral("時刻 ／ 要求 (機能, アドレス, 個数) ／ 結果 ／ 所要時間 ／ > 要求バイト ／ "
                       "< 応答バイト (16 進)"),
        this);
    columns->setTextFormat(Qt::PlainText);
    columns->setWordWrap(true);

    model_ = new TrafficModel(history_, this);
    // The font comes before the row heights below, which are computed from it.
    model_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_ = new TrafficTable(this);
    list_->setObjectName(QStringLiteral("lstTraffic"));
    list_->setAccessibleName(QStringLiteral("通信ログ"));
    list_->setModel(model_);
    list_->setItemDelegate(new TrafficDelegate(*model_, list_));
    // shifted() scrolls by the model's rowHeight(), so the table's rows must be exactly that high.
    // The minimum is set as well because a header's own minimum can be larger than a line of text.
    list_->verticalHeader()->setMinimumSectionSize(model_->rowHeight());
    list_->verticalHeader()->setDefaultSectionSize(model_->rowHeight());
    list_->installEventFilter(this);
    connect(model_, &TrafficModel::widened, this,
            [this] { list_->horizontalHeader()->resizeSection(0, model_->rowWidth()); });

    auto *cmdCopy = button(this, "cmdCopy", QStringLiteral("コピー(&C)"));
    auto *cmdSave = button(this, "cmdSave", QStringLiteral("保存(&S)..."));
    auto *cmdFollow = button(this, "cmdFollow", QStringLiteral("最新に追従(&F)"));
    lblFollow_ = new QLabel(this);
    lblFollow_->setObjectName(QStringLiteral("lblFollow"));
    lblFollow_->setTextFormat(Qt::PlainText);

    auto *top = new QHBoxLayout;
    top->addWidget(countsBox_, 1);
    top->addWidget(cmdReset, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdFollow);
    buttons->addWidget(lblFollow_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(columns);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    fitToScreen(this, wantedSize);

    countsTimer_ = new QTimer(this);
    countsTimer_->setSingleShot(true);
    countsTimer_->setInterval(0);
    connect(countsTimer_, &QTimer::timeout, this, &TrafficWindow::showCounts);
    connect(&history_, &TrafficHistory::added, this, &TrafficWindow::count);
    connect(model_, &TrafficModel::shifted, this, &TrafficWindow::shifted);
    connect(cmdReset, &QPushButton::clicked, this, [this] {
        counts_.reset();
        showCounts();
    });
    connect(cmdCopy, &QPushButton::clicked, this, &TrafficWindow::copy);
    connect(cmdSave, &QPushButton::clicked, this, &TrafficWindow::chooseFile);
    connect(cmdFollow, &QPushButton::clicked, this, &TrafficWindow::follow);

    // Following: the list keeps to its end, also when its range changes after a new line or
    // once the window's layout has settled, until the operator scrolls up or selects.
    QScrollBar *bar = list_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        // Acts only when the state really changes. With a maximum of 500, moving to 484 pauses and
        // returning to 500 resumes, unless something is selected.
        if (following_ != (value == bar->maximum() && !list_->selectionModel()->hasSelection())) {
            following_ = !following_;
            showFollowing();
        }
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        // A longer range leaves the value where it was, short of the new end, so the bar has to be
        // moved after it.
        if (following_)
            bar->setValue(maximum);
    });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selecting need not move the scroll bar, so the pause is handled here too. Clearing the
        // selection does not resume by itself; that takes a scroll to the end or follow().
        if (following_ && list_->selectionModel()->hasSelection()) {
            following_ = false;
            showFollowing();
        }
    });
    showCounts();
    // The height is taken from the text, so showCounts() has to run before this.
    countsBox_->setFixedHeight(lblCounts_->sizeHint().height()); // always two lines
    showFollowing();
}

void TrafficWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The rows must exist before follow() can scroll to the last one. The label is refreshed
    // because count() leaves it alone while the window is hidden.
    model_->attach();
    showCounts();
    follow();
}

void TrafficWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    model_->detach();
}

// End resumes following and Ctrl+C copies whole lines, in place of the list's own keys.
bool TrafficWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == countsBox_ && event->type() == QEvent::Resize)
        lblCounts_->setGeometry(countsBox_->rect());
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain End is taken; with Shift or Ctrl it goes on to the list, where it can
        // extend the selection.
        if (key->key() == Qt::Key_End && key->modifiers() == Qt::NoModifier) {
            follow();
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            copy();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TrafficWindow::follow()
{
    // The selection goes first: while one exists, the scroll bar's handler would turn following
    // off again as the view moves.
    list_->clearSelection();
    following_ = true;
    list_->horizontalScrollBar()->setValue(0);
    list_->scrollToBottom();
    list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->maximum());
    showFollowing();
}

void TrafficWindow::shifted()
{
    QItemSelectionModel *selection = list_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (selection->hasSelection()) {
        QItemSelection moved;
        // Ranges move up one row with their lines: rows 5 to 7 become 4 to 6, and 0 to 3 become 0
        // to 2, as the line in row 0 is gone. A range of row 0 alone disappears.
        for (const QItemSelectionRange &range : selection->selection())
            if (range.bottom() > 0)
                moved.select(model_->index(std::max(range.top() - 1, 0)),
                             model_->index(range.bottom() - 1));
        selection->select(moved, QItemSelectionModel::ClearAndSelect);
    }
    // The current row moves too, so that keyboard moves and Shift selections start from the same
    // line; NoUpdate leaves the selection just made as it is.
    if (current.isValid())
        selection->setCurrentIndex(model_->index(std::max(current.row() - 1, 0)),
                                   QItemSelectionModel::NoUpdate);
    // The model emits dataChanged right after this signal. When following, the table answers it by
    // scrolling its picture one row; otherwise the bar goes back a row, say from 180 to 162 with
    // rows of 18 pixels, and stops at 0.
    if (following_) {
        list_->expectShift();
    } else {
        QScrollBar *bar = list_->verticalScrollBar();
        bar->setValue(bar->value() - model_->rowHeight());
    }
}

void TrafficWindow::count(const Exchange &exchange)
{
    counts_.add(exchange);
    // Several exchanges within one turn of the event loop start the timer once, so the label is
    // set once for all of them.
    if (isVisible() && !countsTimer_->isActive())
        countsTimer_->start();
}

void TrafficWindow::showCounts()
{
    lblCounts_->setText(counts_.summary());
}

void TrafficWindow::showFollowing()
{
    lblFollow_->setText(following_ ? QStringLiteral("最新の通信を表示中")
                                   : QStringLiteral("一時停止中 (End で最新に戻ります)"));
}

QString TrafficWindow::selectedText() const
{
    QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return allText();
    // Selected rows come in no promised order, such as when lines were picked with Ctrl from the
    // bottom up; sorting restores the order of time.
    std::sort(rows.begin(), rows.end());
    QString text;
    for (const QModelIndex &row : std::as_const(rows))
        text += row.data().toString() + u'\n';
    return text;
}

QString TrafficWindow::allText() const
{
    QString text;
    // Formats straight from the history, so it also works while the model is detached and leaves
    // the model's kept lines in place.
    for (std::size_t i = 0; i < history_.size(); ++i)
        text += trafficLine(history_.at(i)) + u'\n';
    return text;
}

void TrafficWindow::saveText(const QString &path) const
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        // QSaveFile remembers a failed write and commit() then returns false, so the result is not
        // checked here. The target is replaced only by a successful commit(); until then an
        // existing file keeps its contents.
        file.write((trafficHeader() + u'\n' + allText()).toUtf8());
        if (file.commit())
            return;
    }
    // Reached when either opening or committing failed; errorString() tells which problem it was.
    throw Failure(QStringLiteral("ファイル %1 に保存できません: %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString()),
                  FailureNumber::AccessError);
}

void TrafficWindow::copy()
{
    QApplication::clipboard()->setText(selectedText());
}

void TrafficWindow::chooseFile()
{
    openSaveDialogAndWarn(this, saveFolder_, QStringLiteral("保存"),
                          QStringLiteral("テキスト (*.txt)"), QStringLiteral("traffic"),
                          [this](const QString &path) { saveText(path); });
}
