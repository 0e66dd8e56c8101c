// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficwindow.h"

#include "datalog.h"
#include "failure.h"
#include "savedialog.h"
#include "traffichistory.h"
#include "trafficline.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>

TrafficWindow::TrafficWindow(const TrafficHistory &history, SaveFolder &saveFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), history_(history), saveFolder_(saveFolder)
{
    setObjectName(QStringLiteral("frmTraffic"));
    setWindowTitle(QStringLiteral("通信ログ"));

    auto *columns = new QLabel(
        QStringLiteral("時刻 ／ 要求 (機能, アドレス, 個数) ／ 結果 ／ 所要時間 ／ > 要求バイト ／ "
                       "< 応答バイト (16 進)"),
        this);
    columns->setTextFormat(Qt::PlainText);

    list_ = new QPlainTextEdit(this);
    list_->setObjectName(QStringLiteral("lstTraffic"));
    list_->setReadOnly(true);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    list_->setMaximumBlockCount(int(history_.capacity()));
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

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
    layout->addWidget(columns);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(1100, 480);

    connect(cmdCopy, &QPushButton::clicked, this, &TrafficWindow::copy);
    connect(cmdSave, &QPushButton::clicked, this, &TrafficWindow::chooseFile);
    connect(&history_, &TrafficHistory::added, this, &TrafficWindow::append);
    // The list keeps to its end while the operator leaves it there, also when its range
    // changes after a new line or once the window's layout has settled.
    QScrollBar *bar = list_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { following_ = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (following_)
            bar->setValue(maximum);
    });
}

void TrafficWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (current_)
        return;
    list_->setPlainText(allText().chopped(history_.size() > 0 ? 1 : 0));
    // At the start of the last line: the newest shows, and the lines from their beginning.
    list_->moveCursor(QTextCursor::End);
    list_->moveCursor(QTextCursor::StartOfBlock);
    list_->horizontalScrollBar()->setValue(0);
    following_ = true;
    list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->maximum());
    current_ = true;
}

void TrafficWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    current_ = false;
}

void TrafficWindow::append(const Exchange &exchange)
{
    if (!current_)
        return;
    list_->appendPlainText(trafficLine(exchange));
}

QString TrafficWindow::selectedText() const
{
    const QString selected = list_->textCursor().selectedText();
    if (selected.isEmpty())
        return allText();
    QString text = selected;
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text.endsWith(u'\n') ? text : text + u'\n';
}

QString TrafficWindow::allText() const
{
    QString text;
    for (std::size_t i = 0; i < history_.size(); ++i)
        text += trafficLine(history_.at(i)) + u'\n';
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
    openSaveDialogAndWarn(this, saveFolder_, QStringLiteral("保存"),
                          QStringLiteral("テキスト (*.txt)"), QStringLiteral("traffic"),
                          [this](const QString &path) { saveText(path); });
}
