// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A component that passes every call to the one it wraps and records, by operation name, how
// many calls there were, how long the longest took (for a call that talks to the unit, from
// the call until its task has ended) and how the last one ended, so that a benchmark can see
// each call a handler makes.

#include "forwardingzd6152.h"

#include <map>
#include <optional>
#include <string>

struct CallRecord
{
    int calls = 0;
    double longestMs = 0;
    std::optional<qint32> lastFailure; // the failure number the last call threw, if any
};

// Clear it only while no call is under way: a call writes its record when it ends.
using CallRecords = std::map<std::string, CallRecord>;

class TimedZD6152 final : public ForwardingZD6152
{
public:
    TimedZD6152(std::unique_ptr<ZD6152> inner, CallRecords &records);

private:
    QCoro::Task<QVariant> fetch(const char *name, Fetch call) override;
    QCoro::Task<> command(const char *name, Command call) override;
    void put(const char *name, const Put &call) override;
    QVariant readSetting(const char *name, const Read &call) override;
    QVariant readChannel(const char *name, const Read &call) override;

    template<typename Call> auto timed(const char *name, const Call &call);

    CallRecords &records_;
};
