// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalog.h"

#include <QDir>

DataLog::DataLog(QObject *parent) : QObject(parent)
{
    connect(&stallCheck_, &QTimer::timeout, this, &DataLog::checkStall);
}

DataLog::~DataLog()
{
    if (writer_) {
        writer_->detach();
        writer_->waitFinished(std::chrono::seconds(2));
    }
}

void DataLog::open(const QString &path)
{
    close();
    LogFile file = openLogFile(path);
    path_ = file.path;
    const QString notice = file.notice;
    // A report of an earlier writer, still on its way when this one starts, is not this one's.
    writer_ =
        std::make_unique<LogWriter>(std::move(file), options_.limits, options_.io, this,
                                    [this, generation = ++generation_](const LogReport &report) {
                                        if (generation == generation_ && open_)
                                            received(report);
                                    });
    open_ = true;
    using namespace std::chrono;
    stallCheck_.start(std::clamp(duration_cast<milliseconds>(options_.stallLimit / 4),
                                 milliseconds(20), milliseconds(1000)));
    if (!notice.isEmpty())
        emit noticed(notice);
}

void DataLog::close()
{
    stallCheck_.stop();
    if (writer_)
        writer_->detach();
    open_ = false;
}

// Times go over in UTC: the writer's thread then never converts a local time of Qt's, only the
// C library's (csvrow.h).
void DataLog::writeSample(const ChannelSample &sample)
{
    add({LogRecord::Kind::Refresh, sample.time.toUTC(), sample.values, {}, 0});
}

void DataLog::writeEvent(const QDateTime &time, const QString &text)
{
    add({LogRecord::Kind::Event, time.toUTC(), {}, text, 0});
}

void DataLog::writeGap(const QDateTime &time, qint32 number, const QString &description)
{
    add({LogRecord::Kind::Gap, time.toUTC(), {}, description, number});
}

LogCounts DataLog::counts() const
{
    return writer_ ? writer_->counts() : LogCounts{};
}

bool DataLog::writerFinished() const
{
    return !writer_ || writer_->finished();
}

void DataLog::add(LogRecord record)
{
    if (open_)
        writer_->add(std::move(record));
}

void DataLog::received(const LogReport &report)
{
    switch (report.kind) {
    case LogReport::Kind::Failed:
        stop(*report.failure);
        break;
    case LogReport::Kind::Reopened:
        path_ = report.path;
        emit pathChanged(path_);
        emit noticed(report.text);
        break;
    }
}

// A write or sync that does not end holds the writer's thread, never this one: the log stops,
// and the thread is left to end when the call returns.
void DataLog::checkStall()
{
    if (!open_ || writer_->busyFor() < options_.stallLimit)
        return;
    writer_->abandon();
    stop(Failure(QStringLiteral("記録ファイル %1 への書き込みが %2 秒たっても終わりません")
                     .arg(QDir::toNativeSeparators(path_))
                     .arg(double(options_.stallLimit.count()) / 1000.0),
                 FailureNumber::DeviceTimeout));
}

void DataLog::stop(const Failure &failure)
{
    close();
    emit stopped(failure);
}
