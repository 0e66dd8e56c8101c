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

    void take(const std::string &text)
    {
        std::unique_lock lock(mutex);
        ++waiting;
        opened.wait(lock, [this] { return open; });
        --waiting;
        QVERIFY(text.ends_with('\n'));
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(text.substr(start, end - start));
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

// The queue holds four lines, the one being written among them: while the output takes
// nothing, three more wait and the next four are dropped. Once it takes lines again, the count
// of the dropped ones comes where they were, before the next line.
void tst_LogQueue::dropsAreCountedWhereTheyHappened()
{
    auto output = std::make_shared<Output>();
    LogQueue log(sinkInto(output), 4);
    log.push("0");
    QTRY_COMPARE(output->writers(), 1);
    for (const char *line : {"1", "2", "3", "4", "5", "6", "7"})
        log.push(line);
    output->openUp();
    QTRY_COMPARE(output->taken().size(), 4u);
    log.push("8");
    log.push("9");
    log.finish(std::chrono::milliseconds(5000));
    QCOMPARE(output->taken(),
             (std::vector<std::string>{"0", "1", "2", "3", LogQueue::droppedLine(4), "8", "9"}));
}

// The end waits for a sink that does not return only as long as it was told, and the sink gets
// no line after it; lines pushed after the end are dropped.
void tst_LogQueue::finishGivesUpOnAStuckSink()
{
    auto output = std::make_shared<Output>();
    {
        LogQueue log(sinkInto(output));
        log.push("stuck");
        QTRY_COMPARE(output->writers(), 1);
        log.push("never written");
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
