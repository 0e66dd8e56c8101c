// SPDX-License-Identifier: GPL-3.0-or-later
#include "logopener.h"

#include "logreading.h"
#include "savedialog.h"
#include "trendwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace {
// Runs the way from a chosen file to a trend window without blocking. choose gets a path and calls
// open, which starts a LogReading and a progress dialog that polls it; the ended signal then leads
// to a warning or a new window. Dialogs and windows can be closed while the reading runs, so the
// handlers hold guarded pointers to them.
const QString caption = QStringLiteral("記録を開く");
constexpr int progressSteps = 1000;
constexpr int progressShownAfterMs = 500, progressTickMs = 100;

QString count(qint64 n)
{
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(n);
}

// What the log held, and what of it the history could not keep.
QString noteOf(const QString &path, const TrendLog &log)
{
    QString note =
        QStringLiteral("記録 %1（%2 行）").arg(QDir::toNativeSeparators(path), count(log.rows));
    const TrendBuffer &history = *log.history;
    // The number of the oldest entry still kept serves as the count of those let go: 200 means
    // that 200 older ones are gone.
    const qint64 samplesLeft = history.firstNumber();
    const qint64 eventsLeft = history.events().firstNumber();
    if (samplesLeft > 0 || eventsLeft > 0)
        note += QStringLiteral("。トレンドが保てるのはサンプル %1 件とイベント %2 件までのため、"
                               "古いサンプル %3 件とイベント %4 件は表示していません")
                    .arg(count(history.capacity()), count(history.events().capacity()),
                         count(samplesLeft), count(eventsLeft));
    return note;
}
} // namespace

LogOpener::LogOpener(QWidget *windowParent, SaveFolder &folder, QObject *parent)
    : QObject(parent), windowParent_(windowParent), folder_(folder)
{
}

void LogOpener::choose(QWidget *window)
{
    openReadDialog(window, folder_, caption, QStringLiteral("CSV (*.csv)"), window,
                   [this, window](const QString &path) {
                       // An empty path means that no file was chosen.
                       if (!path.isEmpty())
                           open(path, window);
                   });
}

void LogOpener::open(const QString &path, QWidget *window)
{
    auto *reading = new LogReading(path, this);
    auto *progress = new QProgressDialog(
        QStringLiteral("記録 %1 を読み込んでいます...").arg(QFileInfo(path).fileName()),
        QStringLiteral("中止"), 0, progressSteps, window);
    progress->setWindowTitle(caption);
    progress->setWindowModality(Qt::NonModal);
    // Without these two the dialog would reset and hide itself on reaching 1000, while the result
    // is still to come.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(progressShownAfterMs);
    progress->setValue(0);
    // As a child of the dialog the timer ends with it, and with it the polling of reading.
    auto *tick = new QTimer(progress);
    connect(tick, &QTimer::timeout, progress,
            [progress, reading] { progress->setValue(int(reading->progress() * progressSteps)); });
    tick->start(progressTickMs);
    // Stopped, the reading ends without a word: gone at once, it reports nothing more.
    const QPointer<LogReading> running = reading;
    // Deleting the reading asks its thread to stop and joins it. The dialog is the sender of this
    // signal, so its own deletion is put off until the handler has returned.
    connect(progress, &QProgressDialog::canceled, this, [running, progress] {
        delete running.data();
        progress->deleteLater();
    });

    const QPointer<QWidget> over = window;
    const QPointer<QProgressDialog> shown = progress;
    connect(reading, &LogReading::ended, this, [this, reading, over, shown] {
        // The reading is the sender here, so it is deleted later and can still hand over its log,
        // error and path below.
        reading->deleteLater();
        // The pointer is null if the dialog already went with its window, and deleting null does
        // nothing.
        delete shown.data();
        // If the window that asked was closed meanwhile, the warning goes over the main parent.
        QWidget *parent = over ? over.data() : windowParent_;
        std::optional<TrendLog> log = reading->takeLog();
        if (!log) {
            openMessageBox(parent, QMessageBox::Warning, caption,
                           QStringLiteral("記録を開けません。\n") + reading->error(),
                           QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        const QString path = reading->path();
        // The note reads the history, so it must be made before the history is moved into the
        // window.
        const QString note = noteOf(path, *log);
        // The parent is windowParent_, not the window that asked, so closing that one leaves this
        // one open.
        auto *window =
            new TrendWindow(std::move(log->history),
                            QStringLiteral("トレンド - 記録 %1").arg(QFileInfo(path).fileName()),
                            note, folder_, windowParent_);
        window->setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &TrendWindow::openLogRequested, this, [this, window] { choose(window); });
        window->show();
        window->raise();
        window->activateWindow();
        emit opened(window);
    });
}
