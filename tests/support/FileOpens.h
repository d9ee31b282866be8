#pragma once
// The opens of one file, as the kernel reports them: a test tells by them that another thread has
// come back to a file, such as a waiter to a lock it found held, instead of hoping that a sleep
// gave it the time to.
#include <functional>
#include <string>

class TFileOpens {
public:
    // Counts from now; the file must stand there already.
    explicit TFileOpens(const std::string& path);
    ~TFileOpens();
    TFileOpens(const TFileOpens&) = delete;
    TFileOpens& operator=(const TFileOpens&) = delete;

    // Waits until the file has been opened `count` times since the counter was made, or until
    // `over` holds (looked at between the opens); true when the opens came. Only a hang ends it
    // otherwise.
    bool WaitFor(int count, const std::function<bool()>& over = {});

private:
    int Fd = -1;
    int Opens = 0;
};
