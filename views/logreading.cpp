// SPDX-License-Identifier: GPL-3.0-or-later
#include "logreading.h"

#include "checkedlog.h"

#include <mutex>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

// What the reading thread and the object share: the thread reports to owner while it is there.
struct LogReading::Shared
{
    std::stop_source stop;
    std::atomic<qint64> bytesRead{0};
    std::mutex mutex;
    LogReading *owner; // under mutex; nullptr once the object is gone
};

LogReading::LogReading(const QString &path, QObject *parent)
    : QObject(parent), path_(path), size_(QFileInfo(path).size()),
      shared_(std::make_shared<Shared>())
{
    shared_->owner = this;
    const std::string file = QFile::encodeName(path).toStdString();
    const std::string name = QDir::toNativeSeparators(path).toStdString();
    thread_ = std::thread([shared = shared_, file, name] {
        std::optional<TrendLog> log;
        QString error;
        try {
            log = readTrendLog(file, shared->stop.get_token(), shared->bytesRead);
        } catch (const LogError &failure) {
            error = QString::fromStdString(logErrorText(name, failure));
        } catch (const std::exception &failure) { // out of memory, at worst
            error = QString::fromStdString(logErrorText(name, LogError(failure.what())));
        }
        const std::lock_guard lock(shared->mutex);
        if (shared->owner)
            QMetaObject::invokeMethod(
                shared->owner,
                [owner = shared->owner,
                 result = std::make_shared<std::optional<TrendLog>>(std::move(log)),
                 error] { owner->finish(std::move(*result), error); },
                Qt::QueuedConnection);
    });
}

LogReading::~LogReading()
{
    shared_->stop.request_stop();
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->owner = nullptr;
    }
    thread_.join();
}

double LogReading::progress() const
{
    return size_ > 0 ? std::min(1.0, double(shared_->bytesRead.load()) / double(size_)) : 0.0;
}

std::optional<TrendLog> LogReading::takeLog()
{
    return std::exchange(log_, std::nullopt);
}

void LogReading::finish(std::optional<TrendLog> log, const QString &error)
{
    log_ = std::move(log);
    error_ = error;
    emit ended();
}
