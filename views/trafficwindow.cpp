// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficwindow.h"

#include "datalog.h"
#include "failure.h"
#include "trafficline.h"
#include "trafficmodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

TrafficWindow::TrafficWindow(TrafficModel &model, QWidget *parent)
    : QWidget(parent, Qt::Window), model_(model)
{
    setObjectName(QStringLiteral("frmTraffic"));
    setWindowTitle(QStringLiteral("通信ログ"));

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("lstTraffic"));
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height, so ten thousand of them scroll without measuring each.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics metrics = table_->fontMetrics();
    const std::array<const char *, 5> widest{
        "2026-12-31T23:59:59.999+09:00 ", "0x2b read device identification object 0x00 ",
        "exception 0x0b ", "99999.999 ms ", "06 00 02 27 11 00 "};
    const int padding = 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    for (int column = 0; column < int(widest.size()); ++column)
        table_->setColumnWidth(column,
                               metrics.horizontalAdvance(QLatin1String(widest[column])) + padding);

    auto *copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copyAction);

    auto *cmdCopy = new QPushButton(QStringLiteral("コピー(&C)"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setAutoDefault(false);
    auto *cmdSave = new QPushButton(QStringLiteral("保存(&S)..."), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdSave);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    resize(1100, 480);

    connect(copyAction, &QAction::triggered, this, &TrafficWindow::copy);
    connect(cmdCopy, &QPushButton::clicked, this, &TrafficWindow::copy);
    connect(cmdSave, &QPushButton::clicked, this, &TrafficWindow::chooseFile);
    // Follow the newest line only while the operator is looking at the end of the list.
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { atBottom_ = value == table_->verticalScrollBar()->maximum(); });
    connect(&model_, &TrafficModel::rowsInserted, this, &TrafficWindow::rowsInserted);
}

void TrafficWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (atBottom_)
        table_->scrollToBottom();
}

void TrafficWindow::rowsInserted()
{
    if (atBottom_ && isVisible())
        table_->scrollToBottom();
}

QString TrafficWindow::selectedText() const
{
    std::set<int> rows;
    for (const QModelIndex &index : table_->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty())
        return allText();
    QString text;
    for (int row : rows)
        text += trafficLine(model_.at(row)) + u'\n';
    return text;
}

QString TrafficWindow::allText() const
{
    QString text;
    for (int row = 0; row < model_.rowCount(); ++row)
        text += trafficLine(model_.at(row)) + u'\n';
    return text;
}

void TrafficWindow::saveText(const QString &path) const
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(allText().toUtf8());
        if (file.commit())
            return;
    }
    throw Failure(QStringLiteral("ファイル %1 に保存できません: %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString()),
                  LogFailure::AccessError);
}

void TrafficWindow::copy()
{
    QApplication::clipboard()->setText(selectedText());
}

void TrafficWindow::chooseFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存"), {},
                                                      QStringLiteral("テキスト (*.txt)"));
    if (path.isEmpty())
        return;
    try {
        saveText(path);
    } catch (const Failure &failure) {
        QMessageBox::warning(this, QStringLiteral("保存"), errorLine(failure));
    }
}
