/*
 * Counts IN_OPEN events from a nonblocking inotify descriptor that watches one path. WaitFor polls
 * it in 10 ms slices and adds one for each open event read. Between empty polls it asks `over` and
 * a HangMs deadline whether to give up.
 */
#include "support/FileOpens.h"

#include "support/HangLimit.h"

#include <chrono>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

TFileOpens::TFileOpens(const std::string& path)
    : Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    EXPECT_GE(Fd, 0) << "no inotify";
    if (Fd >= 0)
        EXPECT_GE(::inotify_add_watch(Fd, path.c_str(), IN_OPEN), 0) << path;
}

TFileOpens::~TFileOpens()
{
    if (Fd >= 0)
        ::close(Fd);
}

bool TFileOpens::WaitFor(int count, const std::function<bool()>& over)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestSupport::HangMs);
    while (Opens < count) {
        // Briefly, so that `over` is looked at again soon.
        pollfd ready{Fd, POLLIN, 0};
        if (::poll(&ready, 1, 10) > 0) {
            alignas(inotify_event) char events[4096];
            const ssize_t got = ::read(Fd, events, sizeof events);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                Opens += (event->mask & IN_OPEN) != 0;
                // Each record is the fixed header plus len bytes of name, and that sum steps to
                // the next record in the buffer.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            // After events arrive, the count is tested again before over or the deadline is.
            continue;
        }
        if ((over && over()) || std::chrono::steady_clock::now() > end)
            return false;
    }
    return true;
}
