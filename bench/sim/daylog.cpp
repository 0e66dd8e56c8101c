// SPDX-License-Identifier: GPL-3.0-or-later
#include "daylog.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {
// "2026-12-31T00:00:00.000+09:00" plus seconds.
std::string timeText(std::int64_t seconds)
{
    using namespace std::chrono;
    const auto start = local_days(year(2026) / 12 / 31);
    const auto moment = start + std::chrono::seconds(seconds);
    const auto day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss clock(moment - day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.000+09:00",
                  int(date.year()), unsigned(date.month()), unsigned(date.day()),
                  static_cast<long long>(clock.hours().count()),
                  static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return text;
}
} // namespace

DayLog writeDayLog(const std::string &path, std::int64_t rows)
{
    const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    std::fputs("time,ain1,ain2,ain3,ain4,di1,di2,di3,di4,di5,di6,cnt1,cnt2,cnt3,cnt4,cnt5,cnt6,"
               "do1,do2,do3,do4,aout1,aout2,pwm1,pwm2,pwm3,event,kind,error_number,error_text,"
               "dropped\r\n",
               file.get());
    DayLog log;
    for (long long row = 0; row < rows; ++row) {
        const std::string time = timeText(row);
        if (isEventRow(row)) {
            std::fprintf(file.get(),
                         "%s,,,,,,,,,,,,,,,,,,,,,,,,,,DI%lld ON CNT%lld=%lld,event,,,\r\n",
                         time.c_str(), row % 6 + 1, row % 6 + 1, row / 60);
            ++log.events;
        } else {
            const long long k = row % 10000;
            std::fprintf(file.get(),
                         "%s,%lld,%lld,%lld,%lld,%lld,%lld,0,1,0,1,%lld,%lld,%lld,%lld,%lld,%lld,"
                         "%lld,0,1,0,%lld,%lld,%lld,%lld,%lld,,refresh,,,\r\n",
                         time.c_str(), k - 5000, 5000 - k, k, -k, row & 1, (row >> 1) & 1, row,
                         row / 60, row / 120, row / 180, row / 240, row / 300, row & 1, k % 256,
                         255 - k % 256, k, 10000 - k, k / 2);
        }
        ++log.rows;
    }
    if (std::fflush(file.get()) != 0)
        throw std::runtime_error("cannot write " + path);
    log.bytes = std::ftell(file.get());
    return log;
}
