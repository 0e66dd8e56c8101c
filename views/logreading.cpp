// SPDX-License-Identifier: GPL-3.0-or-later
#include "logreading.h"

#include "checkedlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

LogReading::LogReading(const QString &path, QObject *parent)
    : QObject(parent), path_(path), size_(QFileInfo(path).size())
{
    const std::string file = QFile::encodeName(path).toStdString();
    const std::string name = QDir::toNativeSeparators(path).toStdString();
    thread_ = std::thread([this, file, name] {
        std::optional<TrendLog> log;
        QString error;
        try {
            log = readTrendLog(file, stop_.get_token(), bytesRead_);
        } catch (const LogError &failure) {
            error = QString::fromStdString(logErrorText(name, failure));
        } catch (const std::exception &failure) { // out of memory, at worst
            error = QString::fromStdString(logErrorText(name, LogError(failure.what())));
        }
        // Queued to this object, which is still there: its destructor waits for this thread.
        // Should the object go before the call runs, the call goes with it.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::make_shared<std::optional<TrendLog>>(std::move(log)), error] {
                finish(std::move(*result), error);
            },
            Qt::QueuedConnection);
    });
}

LogReading::~LogReading()
{
    stop_.request_stop();
    thread_.join();
}

double LogReading::progress() const
{
    return size_ > 0 ? std::min(1.0, double(bytesRead_.load()) / double(size_)) : 0.0;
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
