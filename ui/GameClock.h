#pragma once
// The game timer's clock. The main window asks it for one repeating timer at a time; the real
// clock runs on Qt timers of the GUI thread (they also fire inside nested modal loops), and tests
// put a clock in its place whose ticks they fire themselves.
#include <QObject>
#include <functional>
#include <map>

class TGameClock {
public:
    virtual ~TGameClock() = default;
    // Starts a repeating timer of `periodMs` that calls `tick`; answers its id, 0 when none started.
    virtual int Start(int periodMs, std::function<void()> tick) = 0;
    // Stops the timer `id`; 0 (no timer) and unknown ids are ignored.
    virtual void Stop(int id) = 0;
};

class TQtGameClock final : public QObject, public TGameClock {
public:
    int Start(int periodMs, std::function<void()> tick) override;
    void Stop(int id) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::map<int, std::function<void()>> Ticks;
};
