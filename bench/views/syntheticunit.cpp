// SPDX-License-Identifier: GPL-3.0-or-later
#include "syntheticunit.h"

#include <cmath>

// Makes samples, and the exchanges behind them, by arithmetic on the index t with no random
// source, so equal arguments give equal results. syntheticSamples runs t from 0 to count - 1,
// which puts the last sample exactly at `last`. syntheticExchanges then turns such a list into one
// exchange per sample, in the same order.
ChannelSample syntheticSample(int t, int count, const QDateTime &last)
{
    ChannelSample s;
    s.time = last.addSecs(t - count + 1);
    for (int a = 0; a < Channels::ain.count; ++a)
        s.values[a] = qint32(8000 * std::sin(t / (60.0 + 25 * a)) + (t * 7919 + a) % 400);
    for (int d = 0; d < Channels::di.count; ++d) {
        s.values[Channels::di.first + d] = (t / (20 + 7 * d)) % 2;
        // Counts finished off-and-on cycles of the input above: for d = 0, t = 39 gives state 1
        // and count 0, t = 40 gives state 0 and count 1.
        s.values[Channels::cnt.first + d] = t / (2 * (20 + 7 * d));
    }
    for (int r = 0; r < Channels::relay.count; ++r)
        s.values[Channels::relay.first + r] = (t / (300 + 60 * r)) % 2;
    s.values[Channels::aout.first] = 128;
    s.values[Channels::pwm.first] = 5000;
    return s;
}

std::vector<ChannelSample> syntheticSamples(int count, const QDateTime &last)
{
    std::vector<ChannelSample> samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t)
        samples.push_back(syntheticSample(t, count, last));
    return samples;
}

std::vector<Exchange> syntheticExchanges(const std::vector<ChannelSample> &samples)
{
    std::vector<Exchange> exchanges;
    exchanges.reserve(samples.size());
    for (const ChannelSample &s : samples) {
        QByteArray reply(64, '\0');
        reply[0] = 0x04;
        reply[1] = 62;
        for (int i = 0; i < 10; ++i) {
            // High byte first, low 16 bits only: 300 becomes 0x01 0x2C.
            reply[2 + 2 * i] = char(s.values[i] >> 8);
            reply[3 + 2 * i] = char(s.values[i]);
        }
        exchanges.push_back({s.time.addMSecs(-1), 0x04, 0, 31, Exchange::Outcome::Reply, 0, 420,
                             QByteArray::fromHex("040000001f"), reply});
    }
    return exchanges;
}
