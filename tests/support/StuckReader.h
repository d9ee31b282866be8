#pragma once
// A picture reader double for the reads of the start (TPictureLoad::SetFileReadHook): a file whose
// name holds ".stuck" ("picture.stuck", "table.stuck.jpg") is held, unread, until the read is
// asked to stop (when the double honours the stop) or until the test lets it go, failing or
// reading the file as usual; any other file is read as usual. A held read gives up by itself
// after a minute, so that a fault cannot hang the test run.
#include <chrono>
#include <memory>

class TStuckReader {
public:
    // Installs the double, replacing the loader of the reads made from now on.
    explicit TStuckReader(bool honoursStop);
    // Lets every held read go, failing, restores the loader and waits (a minute at most) until
    // none of its reads is going any more.
    ~TStuckReader();
    TStuckReader(const TStuckReader&) = delete;
    TStuckReader& operator=(const TStuckReader&) = delete;

    // Lets the held reads end, failing.
    void Release();
    // Lets the held reads go on, reading their files as usual (a stop asked for still fails them).
    void LetRead();
    // Held reads started so far, still going (the file's own read after LetRead included), and
    // ended after being asked to stop.
    int Started() const;
    int Running() const;
    int Stopped() const;
    // Waits until `count` held reads have started, at most `bound`; true when they have.
    bool WaitUntilStarted(int count, std::chrono::milliseconds bound) const;
    // Waits until no held read is going, at most `bound`; true when none is.
    bool WaitUntilEnded(std::chrono::milliseconds bound) const;

    struct TState;

private:
    std::shared_ptr<TState> State;   // shared with the reads, which may outlive the double
};
