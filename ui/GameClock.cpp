#include "ui/GameClock.h"

#include <QTimerEvent>
#include <algorithm>

int TQtGameClock::Start(int periodMs, std::function<void()> tick)
{
    const int id = startTimer(std::max(1, periodMs), Qt::PreciseTimer);
    if (id != 0)
        Ticks[id] = std::move(tick);
    return id;
}

void TQtGameClock::Stop(int id)
{
    // Qt warns about killing timer 0, and an unknown id is not ours to kill.
    const auto it = Ticks.find(id);
    if (id == 0 || it == Ticks.end())
        return;
    killTimer(id);
    Ticks.erase(it);
}

void TQtGameClock::timerEvent(QTimerEvent* event)
{
    const auto it = Ticks.find(event->timerId());
    if (it == Ticks.end())
        return;
    // The tick may stop this timer (and so erase the entry): call a copy.
    const std::function<void()> tick = it->second;
    if (tick)
        tick();
}
