// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitmodel.h"

using namespace RegisterMap;

namespace {
// Holds the simulated inputs and moves them in random steps. step() drifts the analog values and
// sends contact toggles through setContactInput, so a random toggle and a call from outside count
// and report alike.
constexpr int AinLimit = 10000; // the inputs drift within -10000 to 10000
constexpr int AinStep = 100;
constexpr double ToggleChance = 0.125;
} // namespace

UnitModel::UnitModel(unsigned seed)
    : identification{QByteArrayLiteral("zd6152-sim"), QByteArrayLiteral("ZD6152"),
                     QByteArrayLiteral("1.0.0")},
      random_(seed)
{
    for (int i = 0; i < AinChannels; ++i)
        image.ain[i] = static_cast<qint16>(1000 * (i + 1));
}

std::optional<std::string> UnitModel::setContactInput(int index, bool on)
{
    // An unchanged input gives no event and no count, so switching on twice counts once.
    if (image.di[index] == quint8(on))
        return std::nullopt;
    image.di[index] = on;
    // Falling edges leave the counter as it is; a rising edge at CounterMax wraps it to 0.
    if (on)
        image.counter[index] = image.counter[index] == CounterMax ? 0 : image.counter[index] + 1;
    return eventText(index + 1, on, image.counter[index]);
}

std::vector<std::string> UnitModel::step()
{
    std::uniform_int_distribution<int> drift(-AinStep, AinStep);
    for (qint16 &value : image.ain)
        value = static_cast<qint16>(std::clamp(value + drift(random_), -AinLimit, AinLimit));
    std::vector<std::string> events;
    std::bernoulli_distribution toggle(ToggleChance);
    // The inverted state is always a change, so the returned optional holds a text and can be
    // dereferenced.
    for (int i = 0; i < DiChannels; ++i)
        if (toggle(random_))
            events.push_back(*setContactInput(i, image.di[i] == 0));
    return events;
}

std::string eventText(int channel, bool on, qint32 count)
{
    const std::string number = std::to_string(channel);
    return "DI" + number + (on ? " ON" : " OFF") + " CNT" + number + '=' + std::to_string(count);
}
