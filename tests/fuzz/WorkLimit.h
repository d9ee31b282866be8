#pragma once
// What one input may cost, judged on the processor time the process spends on it: on a busy
// machine the wall clock runs on while an input waits for a core, and libFuzzer's own time-out
// (wall clock) would report an ordinary input as a hang. That time-out stays, far above this
// limit, to catch an input that hangs without working. An input over the limit aborts, which
// libFuzzer keeps as a finding.
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

class TFuzzWorkLimit {
public:
    static constexpr long Seconds = 10;

    TFuzzWorkLimit() { Arm(Seconds); }
    ~TFuzzWorkLimit() { Arm(0); }
    TFuzzWorkLimit(const TFuzzWorkLimit&) = delete;
    TFuzzWorkLimit& operator=(const TFuzzWorkLimit&) = delete;

private:
    static void OverLimit(int)
    {
        static const char text[] = "\n== this input took more than its limit of processor time\n";
        (void)!write(STDERR_FILENO, text, sizeof text - 1);
        std::abort();
    }

    // One timer on the process's processor clock for the whole run, armed for each input.
    static timer_t Timer()
    {
        static const timer_t timer = [] {
            struct sigaction action {};
            action.sa_handler = OverLimit;
            sigaction(SIGXCPU, &action, nullptr);
            sigevent event{};
            event.sigev_notify = SIGEV_SIGNAL;
            event.sigev_signo = SIGXCPU;
            timer_t made{};
            if (timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &made) != 0)
                std::abort();
            return made;
        }();
        return timer;
    }

    static void Arm(long seconds)
    {
        itimerspec span{};
        span.it_value.tv_sec = seconds;
        timer_settime(Timer(), 0, &span, nullptr);
    }
};
