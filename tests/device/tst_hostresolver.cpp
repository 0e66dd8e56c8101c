// SPDX-License-Identifier: GPL-3.0-or-later
// The system resolver's threads, with a resolver of the test's that answers only when the test
// lets it: lookups of one name share one thread, lookups of many names take a few at most, each
// answer reaches every caller still waiting and none that is gone, and the threads end when
// their lookups have.

#include "hostresolver.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <QDir>
#include <QTest>
#include <vector>

namespace {
// Holds every lookup until opened, and counts them.
struct Gate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> calls = 0;
    std::atomic<int> running = 0;
    std::atomic<int> mostRunning = 0;

    HostAddresses resolve()
    {
        ++calls;
        const int now = ++running;
        for (int most = mostRunning; now > most && !mostRunning.compare_exchange_weak(most, now);) {
        }
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
        --running;
        return HostAddresses{{QHostAddress(QHostAddress::LocalHost)}, {}};
    }
    void letThrough()
    {
        const std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
};

qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}
} // namespace

class tst_HostResolver : public QObject
{
    Q_OBJECT

private slots:
    void pendingLookupsTakeFewThreads_data();
    void pendingLookupsTakeFewThreads();
    void lookupsOutliveTheResolver();
};

void tst_HostResolver::pendingLookupsTakeFewThreads_data()
{
    QTest::addColumn<bool>("oneName");
    QTest::addColumn<int>("threads");
    QTest::newRow("one name, sixty times") << true << 1;
    QTest::newRow("sixty names") << false << SystemHostResolver::MaxThreads;
}

// Sixty lookups against a resolver that does not answer, as sixty calls that each gave up would
// leave them: a bounded number of threads holds them. Once it answers, the callers still there
// get the answer, the others nothing, and the threads end.
void tst_HostResolver::pendingLookupsTakeFewThreads()
{
    QFETCH(bool, oneName);
    QFETCH(int, threads);
    constexpr int lookups = 60;
    const qsizetype before = threadCount();
    auto gate = std::make_shared<Gate>();
    SystemHostResolver resolver([gate](const QByteArray &) { return gate->resolve(); });
    std::vector<std::unique_ptr<QObject>> callers;
    std::vector<int> answers(lookups);
    for (int i = 0; i < lookups; ++i) {
        callers.push_back(std::make_unique<QObject>());
        const QString name =
            oneName ? QStringLiteral("unit.example") : QStringLiteral("unit%1.example").arg(i);
        resolver.lookup(name, callers.back().get(), [&answers, i](const HostAddresses &answer) {
            QCOMPARE(answer.addresses.size(), 1);
            ++answers[i];
        });
    }
    QTRY_COMPARE(gate->running.load(), threads);
    QTest::qWait(100); // room for any thread beyond the bound to start
    QCOMPARE(gate->mostRunning.load(), threads);
    QVERIFY2(threadCount() - before <= threads,
             qPrintable(QString::number(threadCount() - before)));

    for (int i = 1; i < lookups; i += 2)
        callers[i].reset(); // these callers gave up
    gate->letThrough();
    QTRY_COMPARE(std::count(answers.begin(), answers.end(), 1), lookups / 2);
    QTRY_COMPARE(threadCount(), before);
    QCOMPARE(gate->calls.load(), oneName ? 1 : lookups);
    for (int i = 0; i < lookups; ++i)
        QCOMPARE(answers[i], i % 2 == 0 ? 1 : 0);
}

// As at the program's end: the resolver and its callers go while lookups still wait. Nothing
// waits for the threads; when the lookups return, they reach no caller and the threads end.
void tst_HostResolver::lookupsOutliveTheResolver()
{
    const qsizetype before = threadCount();
    auto gate = std::make_shared<Gate>();
    int answers = 0;
    {
        SystemHostResolver resolver([gate](const QByteArray &) { return gate->resolve(); });
        QObject caller;
        for (int i = 0; i < 10; ++i)
            resolver.lookup(QStringLiteral("unit%1.example").arg(i), &caller,
                            [&answers](const HostAddresses &) { ++answers; });
        QTRY_COMPARE(gate->running.load(), SystemHostResolver::MaxThreads);
    }
    gate->letThrough();
    QTRY_COMPARE(threadCount(), before);
    QCOMPARE(gate->calls.load(), 10);
    QCoreApplication::processEvents();
    QCOMPARE(answers, 0);
}

QTEST_GUILESS_MAIN(tst_HostResolver)
#include "tst_hostresolver.moc"
