#pragma once
// What one input may cost, judged on the processor time the process spends on it: on a busy
// machine the wall clock runs on while an input waits for a core, and libFuzzer's own time-out
// (wall clock) would report an ordinary input as a hang. That time-out stays, far above this
// limit, to catch an input that hangs without working. An input over the limit aborts, which
// libFuzzer keeps as a finding.
//
// The limit is the input's, not one call's: libFuzzer runs an input again straight after itself
// when the first run left more blocks allocated than it freed (to look for leaks; an input that
// sets up what the process keeps does), so a run of the same bytes as the one before goes on from
// what that one left of the limit. Otherwise an input that costs three quarters of the limit would
// cost the run one and a half times it and never be kept.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

class TFuzzWorkLimit {
public:
    static constexpr long Seconds = 10;

    TFuzzWorkLimit(const std::uint8_t* data, std::size_t size)
    {
        TLast& last = Last();
        if (!last.Ran || last.Input.size() != size || !std::equal(data, data + size, last.Input.begin())) {
            last.Ran = true;
            last.Input.assign(data, data + size);
            last.Left = {Seconds, 0};
        }
        // Nothing left would disarm the timer: a moment makes it fire at once.
        if (last.Left.tv_sec == 0 && last.Left.tv_nsec == 0)
            last.Left.tv_nsec = 1;
        itimerspec span{};
        span.it_value = last.Left;
        timer_settime(Timer(), 0, &span, nullptr);
    }
    ~TFuzzWorkLimit()
    {
        const itimerspec off{};
        itimerspec was{};
        timer_settime(Timer(), 0, &off, &was);
        Last().Left = was.it_value;
    }
    TFuzzWorkLimit(const TFuzzWorkLimit&) = delete;
    TFuzzWorkLimit& operator=(const TFuzzWorkLimit&) = delete;

private:
    // The input run last and what it left of its limit.
    struct TLast {
        bool Ran = false;
        std::vector<std::uint8_t> Input;
        timespec Left{};
    };
    static TLast& Last()
    {
        static TLast last;
        return last;
    }

    static void OverLimit(int)
    {
        static const char text[] = "\n==ERROR: this input took more than its limit of processor time\n";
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
};
