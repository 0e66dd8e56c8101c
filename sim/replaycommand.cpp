// SPDX-License-Identifier: GPL-3.0-or-later
#include "replaycommand.h"

#include <cmath>
#include <cstdio>
#include <QCommandLineParser>
#include <stdexcept>

namespace {
// Names without dashes, shared by the declaration of the options and their reading.
const QString replayName = QStringLiteral("replay");
const QString speedName = QStringLiteral("speed");
const QString loopName = QStringLiteral("loop");
// The help text and the refusal below spell out both limits, so they change together.
constexpr double SlowestSpeed = 0.001;
constexpr double FastestSpeed = 1000000;

// Three decimals, rounded: 12.3456 becomes "12.346". It serves for the speed too, whose lowest
// value still shows as "0.001". A longer text would be cut to the buffer, not overrun it.
std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
} // namespace

// Must run before the parser processes the arguments. Only --speed has a default.
void addReplayOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {replayName,
         QStringLiteral("Replay the data log <file> that the panel wrote (zd6152-panel --log): "
                        "its values, events and outages at their times, then keep serving its "
                        "last row. The inputs do not move."),
         QStringLiteral("file")},
        {speedName, QStringLiteral("Replay <x> times as fast (default 1; 0.001 to 1000000)."),
         QStringLiteral("x"), QStringLiteral("1")},
        {loopName, QStringLiteral("Replay the log again from its start at its end.")},
    });
}

// Begins with an empty line because main appends it to the program's description; its port is
// main's default.
QString replayExample()
{
    return QStringLiteral("\n\nRecord at the site, then replay on the bench, ten times as fast:\n"
                          "  zd6152-panel --log site.csv\n"
                          "  zd6152-sim --replay site.csv --speed 10\n"
                          "and point the panel (or any Modbus client) at 127.0.0.1 port 20000.");
}

// Checks the cheap options first and opens the log last.
std::optional<ReplayRequest> replayRequest(const QCommandLineParser &parser)
{
    if (!parser.isSet(replayName)) {
        // isSet ignores defaults, so the "1" of --speed does not count as given here.
        if (parser.isSet(speedName) || parser.isSet(loopName))
            throw std::invalid_argument("--speed and --loop go with --replay");
        return std::nullopt;
    }
    bool ok = false;
    const double speed = parser.value(speedName).toDouble(&ok);
    // A NaN would pass both range comparisons, as each is false for it, so finiteness is asked
    // separately.
    if (!ok || !std::isfinite(speed) || speed < SlowestSpeed || speed > FastestSpeed)
        throw std::invalid_argument("--speed must be a number from 0.001 to 1000000");
    ReplaySettings settings;
    settings.name = parser.value(replayName).toStdString();
    settings.speed = speed;
    settings.loop = parser.isSet(loopName);
    try {
        // Members are initialised in order: the log is opened by name, then the settings are
        // copied beside it.
        return ReplayRequest{openCheckedLog(settings.name), settings};
    } catch (const LogError &error) {
        // main catches only std::invalid_argument around this call, so the log's error is turned
        // into one that names the file.
        throw std::invalid_argument(logErrorText(settings.name, error) + " (nothing is served)");
    }
}

std::string replayStartLine(const ReplayRequest &request)
{
    const ReplayLogSummary &log = request.log.summary;
    const double span = static_cast<double>(log.lastMs - log.firstMs) / 1000;
    return "replaying " + request.settings.name +
           (log.earlierForm ? " (the log's first form)" : "") + ": " + std::to_string(log.rows) +
           " rows, " + std::to_string(log.events) + " events, " + std::to_string(log.gaps) +
           " gaps over " + seconds(span) + " s, at speed " + seconds(request.settings.speed) +
           ": " + seconds(span / request.settings.speed) + " s" +
           (request.settings.loop ? " a pass, in a loop" : ", once");
}
