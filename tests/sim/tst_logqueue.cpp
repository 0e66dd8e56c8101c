// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator program's log queue against a sink the test holds shut, as a standard output
// that nobody reads: pushing never waits, lines beyond the queue are dropped and counted where
// they were dropped, and the end gives up on a sink that does not return.

#include "logqueue.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <QTest>
#include <string>
#include <vector>

namespace {
// Takes lines only while open, and keeps them.
struct Output
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int waiting = 0;
    std::vector<std::string> lines;

    void take(const std::string &line)
    {
        std::unique_lock lock(mutex);
        ++waiting;
        opened.wait(lock, [this] { return open; });
        --waiting;
        lines.push_back(line);
    }
    void openUp()
    {
        const std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
    int writers()
    {
        const std::lock_guard lock(mutex);
        return waiting;
    }
    std::vector<std::string> taken()
    {
        const std::lock_guard lock(mutex);
        return lines;
    }
};

LogQueue::Sink sinkInto(const std::shared_ptr<Output> &output)
{
    return [output](const std::string &line) { output->take(line); };
}
} // namespace

class tst_LogQueue : public QObject
{
    Q_OBJECT

private slots:
    void dropsAreCountedWhereTheyHappened();
    void finishGivesUpOnAStuckSink();
};

// One line is being written and four wait; the next three are dropped. Once the output takes
// lines again, the count of the dropped ones comes where they were, before the next line.
void tst_LogQueue::dropsAreCountedWhereTheyHappened()
{
    auto output = std::make_shared<Output>();
    LogQueue log(sinkInto(output), 4);
    log.push("0");
    QTRY_COMPARE(output->writers(), 1);
    for (const char *line : {"1", "2", "3", "4", "5", "6", "7"})
        log.push(line);
    output->openUp();
    QTRY_COMPARE(output->taken().size(), 5u);
    log.push("8");
    log.push("9");
    log.finish(std::chrono::milliseconds(5000));
    QCOMPARE(output->taken(), (std::vector<std::string>{"0", "1", "2", "3", "4",
                                                        LogQueue::droppedLine(3), "8", "9"}));
}

// The end waits for a sink that does not return only as long as it was told, and the sink gets
// no line after it; lines pushed after the end are dropped.
void tst_LogQueue::finishGivesUpOnAStuckSink()
{
    auto output = std::make_shared<Output>();
    {
        LogQueue log(sinkInto(output));
        log.push("stuck");
        log.push("never written");
        QTRY_COMPARE(output->writers(), 1);
        log.finish(std::chrono::milliseconds(100));
        log.push("after the end");
    }
    output->openUp();
    QTRY_COMPARE(output->taken(), std::vector<std::string>{"stuck"});
    QTest::qWait(100);
    QCOMPARE(output->taken(), std::vector<std::string>{"stuck"});
}

QTEST_GUILESS_MAIN(tst_LogQueue)
#include "tst_logqueue.moc"
