// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary.h"
#include "syntheticunit.h"
#include "trafficwindow.h"
#include "trendwindow.h"
#include "views.h"
#include "viewsbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// With this handler installed, a message of an enabled category is still built and delivered, but
// no terminal or file output enters the timing.
void discard(QtMsgType, const QMessageLogContext &, const QString &) {}

// One row of the refresh table. The settings are applied in turn to the same Views, so each must
// switch off whatever an earlier one switched on; that is why every flag is acted on in both
// states.
struct Setting
{
    const char *name;
    bool trendOpen, trafficOpen, logging, category;
};

// Nanoseconds per call of each slot alone, in a tight loop, once the histories are full.
void perCall(Views &views, const std::vector<ChannelSample> &samples,
             const std::vector<Exchange> &exchanges, const char *name)
{
    // The clock is read once around each whole loop, not around each call, so reading it adds next
    // to nothing to the averages. Both vectors must be non-empty, since their sizes are the
    // divisors.
    QElapsedTimer timer;
    timer.start();
    for (const ChannelSample &s : samples)
        views.addSample(s);
    const double sampleNs = double(timer.nsecsElapsed()) / double(samples.size());
    timer.restart();
    for (const Exchange &e : exchanges)
        views.addExchange(e);
    const double exchangeNs = double(timer.nsecsElapsed()) / double(exchanges.size());
    std::printf("  %-44s addSample %8.0f ns   addExchange %8.0f ns\n", name, sampleNs, exchangeNs);
}
} // namespace

void benchRecordingCost(int refreshes)
{
    const QDateTime start = QDateTime::currentDateTime();
    const std::vector<ChannelSample> history =
        syntheticSamples(int(TrendBuffer::defaultCapacity), start);
    // Takes the newest samples only, as many as the traffic history holds. The trend capacity must
    // be at least the traffic capacity, or the iterator would point before the start of history.
    const std::vector<Exchange> historyExchanges = syntheticExchanges(std::vector<ChannelSample>(
        history.end() - std::ptrdiff_t(TrafficHistory::defaultCapacity), history.end()));
    // Ends one day after history does. With a capacity of 86,400, for example, the first of these
    // falls at start + 1 s, directly after the last sample of history.
    const std::vector<ChannelSample> later =
        syntheticSamples(int(TrendBuffer::defaultCapacity), start.addDays(1));
    const std::vector<Exchange> laterExchanges = syntheticExchanges(later);
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("views-bench-XXXXXX")));

    QMainWindow window;
    auto *views = new Views(&window, window.menuBar());
    views->setPollingPeriod(1000); // a unit polled once a second
    for (const ChannelSample &s : history)
        views->addSample(s);
    for (const Exchange &e : historyExchanges)
        views->addExchange(e);

    std::printf("\nRecording, per call, histories full, windows never opened, category off\n");
    perCall(*views, later, laterExchanges, "logging off");

    // One refresh as the main window will hand it over: a sample and its exchange, then the
    // event loop runs (the windows redraw and paint then), all timed together.
    std::printf("\nOne refresh (addSample + addExchange + event loop), %d refreshes each, "
                "histories full\n",
                refreshes);
    const std::array<Setting, 6> settings{{
        {"all off (windows closed, no log, category off)", false, false, false, false},
        {"logging on (row handed to the writer thread)", false, false, true, false},
        {"category zd6152.traffic on (output discarded)", false, false, false, true},
        {"traffic window open", false, true, false, false},
        {"trend window open (following, 10 minutes)", true, false, false, false},
        {"all on", true, true, true, true},
    }};
    std::size_t next = 0;
    for (const Setting &setting : settings) {
        if (setting.logging)
            views->startLog(dir.filePath(QStringLiteral("bench.csv")));
        else
            views->stopLog();
        QLoggingCategory::setFilterRules(
            setting.category ? QStringLiteral("zd6152.traffic.info=true") : QString());
        // Saved and put back around the timed part of each setting; without the restore, the next
        // round would save discard itself as the previous handler.
        const QtMessageHandler previous = qInstallMessageHandler(discard);
        // The window getters may return null, hence the checks. A window opened by an earlier
        // setting is hidden here, not destroyed.
        if (setting.trendOpen)
            views->showTrend();
        else if (views->trendWindow())
            views->trendWindow()->hide();
        if (setting.trafficOpen)
            views->showTraffic();
        else if (views->trafficWindow())
            views->trafficWindow()->hide();
        // Lets the opening or hiding of windows finish first, so that this work is not charged to
        // the first timed refresh.
        QApplication::processEvents();
        std::vector<double> us;
        // next is not reset between settings, so the sample times keep rising over the whole
        // table: with 200 refreshes each, the second setting starts 200 s after the first one did.
        // The modulo only reuses the values.
        for (int i = 0; i < refreshes; ++i, ++next) {
            // Each refresh a second after the last one, from where the histories ended.
            ChannelSample sample = later[next % later.size()];
            sample.time = start.addDays(2).addSecs(qint64(next));
            Exchange exchange = laterExchanges[next % laterExchanges.size()];
            // Keeps the 1 ms lead of an exchange over its sample that syntheticExchanges uses.
            exchange.started = sample.time.addMSecs(-1);
            QElapsedTimer timer;
            timer.start();
            views->addExchange(exchange);
            views->addSample(sample);
            QApplication::processEvents();
            us.push_back(double(timer.nsecsElapsed()) / 1e3);
        }
        qInstallMessageHandler(previous);
        const Summary summary = summarize(us);
        // back() is the maximum only once the times are sorted, and it needs at least one refresh,
        // as it is undefined on an empty vector.
        std::sort(us.begin(), us.end());
        std::printf("  %-48s mean %8.1f us  median %8.1f us  max %8.1f us\n", setting.name,
                    summary.mean, summary.median, us.back());
    }

    // Until the traffic history is full, each exchange is a new row of the traffic window.
    views->stopLog();
    // Hides the first Views' windows so that the event loop below does not paint them within the
    // times of the second one.
    for (QWidget *window : {static_cast<QWidget *>(views->trendWindow()),
                            static_cast<QWidget *>(views->trafficWindow())})
        if (window)
            window->hide();
    QMainWindow filling;
    auto *growing = new Views(&filling, filling.menuBar());
    // Starting half full leaves room for new rows. With a capacity of 10,000, half is 5,000: run 0
    // adds exchange 5,000, run 4,999 adds exchange 9,999, and run 5,000 wraps round to exchange
    // 5,000 again.
    const std::size_t half = TrafficHistory::defaultCapacity / 2;
    for (std::size_t i = 0; i < half; ++i)
        growing->addExchange(historyExchanges[i]);
    // Shown and painted with the first half already in it, so that neither the filling nor the
    // first paint is timed.
    growing->showTraffic();
    QApplication::processEvents();
    std::vector<double> us;
    for (int i = 0; i < refreshes; ++i) {
        QElapsedTimer timer;
        timer.start();
        growing->addExchange(historyExchanges[half + std::size_t(i) % half]);
        QApplication::processEvents();
        us.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    const Summary summary = summarize(us);
    std::sort(us.begin(), us.end());
    std::printf("  %-48s mean %8.1f us  median %8.1f us  max %8.1f us\n",
                "traffic window open, its history filling (5,000)", summary.mean, summary.median,
                us.back());
}
