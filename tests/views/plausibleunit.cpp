// SPDX-License-Identifier: GPL-3.0-or-later
#include "plausibleunit.h"

#include "failurenumbers.h"

#include <cmath>
#include <QRandomGenerator>

namespace {
Exchange statusRead(const QDateTime &time, Exchange::Outcome outcome, const ChannelSample &s)
{
    Exchange e{time,
               0x04,
               0,
               31,
               outcome,
               0,
               380 + (time.toSecsSinceEpoch() * 37) % 90,
               QByteArray::fromHex("040000001f"),
               {}};
    if (outcome == Exchange::Outcome::TimedOut) {
        e.durationUs = 5'000'000;
        return e;
    }
    // The status image: inputs, counters as two registers high word first, outputs.
    std::array<quint16, 31> registers{};
    for (int i = 0; i < 10; ++i)
        registers[i] = quint16(s.values[i]);
    for (int k = 0; k < Channels::cnt.count; ++k) {
        const quint32 count = quint32(s.values[Channels::cnt.first + k]);
        registers[10 + 2 * k] = quint16(count >> 16);
        registers[11 + 2 * k] = quint16(count);
    }
    for (int j = 0; j < 9; ++j)
        registers[22 + j] = quint16(s.values[Channels::relay.first + j]);
    e.reply.append(char(0x04)).append(char(62));
    for (quint16 r : registers)
        e.reply.append(char(r >> 8)).append(char(r & 0xff));
    return e;
}
} // namespace

void feedPlausibleHistory(Views &views, int seconds, int outageSeconds, int pauseSeconds)
{
    QRandomGenerator random(6152);
    const QDateTime now = QDateTime::currentDateTime();
    const int outageEnd = seconds - 120;
    const int outageStart = outageEnd - outageSeconds;
    ChannelSample sample;
    sample.values.fill(0);
    sample.values[Channels::aout.first] = 128;
    sample.values[Channels::aout.first + 1] = 64;
    for (int p = 0; p < Channels::pwm.count; ++p)
        sample.values[Channels::pwm.first + p] = 2500 * (p + 1);
    for (int t = 0; t < seconds; ++t) {
        const bool manual = t == 0 && pauseSeconds > 0;
        const QDateTime time = now.addSecs(t - seconds + 1 - (manual ? pauseSeconds : 0));
        views.setPollingPeriod(manual ? 0 : 1000);
        if (t >= outageStart && t < outageEnd) {
            views.addGap(time, FailureNumber::TimedOut, QStringLiteral("応答がありません"));
            if (t == outageStart)
                views.addExchange(statusRead(time, Exchange::Outcome::TimedOut, sample));
            continue;
        }
        for (int a = 0; a < Channels::ain.count; ++a)
            sample.values[a] = qint32(6000 * std::sin(t / (90.0 + 40 * a) + a) +
                                      1500 * std::sin(t / 7.0 + a * 2) + random.bounded(-300, 300));
        for (int d = 0; d < Channels::di.count; ++d) {
            qint32 &state = sample.values[Channels::di.first + d];
            if (random.bounded(40 + 25 * d) == 0) {
                state = 1 - state;
                if (state == 1)
                    ++sample.values[Channels::cnt.first + d];
                views.addEvent(time,
                               QStringLiteral("DI%1 %2").arg(d + 1).arg(state ? "ON" : "OFF"));
            }
        }
        if (t % 300 == 150) {
            const int relay = (t / 300) % Channels::relay.count;
            qint32 &state = sample.values[Channels::relay.first + relay];
            state = 1 - state;
            QByteArray request;
            request.append(char(0x05)).append(char(0)).append(char(relay));
            request.append(char(state ? 0xff : 0)).append(char(0));
            const Exchange write{time, 0x05, quint16(relay), 1,      Exchange::Outcome::Reply,
                                 0,    402,  request,        request};
            views.addExchange(write);
        }
        sample.time = time;
        views.addExchange(statusRead(time, Exchange::Outcome::Reply, sample));
        views.addSample(sample);
    }
    const QDateTime last = now.addMSecs(200);
    views.addExchange({last, 0x06, 7, 1, Exchange::Outcome::Exception, 0x02, 415,
                       QByteArray::fromHex("0600071388"), QByteArray::fromHex("8602")});
    views.addExchange({last.addMSecs(300), 0x2B, 0x00, 0, Exchange::Outcome::Reply, 0, 455,
                       QByteArray::fromHex("2b0e0100"),
                       QByteArray::fromHex("2b0e0101000003000a4d616b65722043c58c2e")});
}
