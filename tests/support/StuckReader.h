#pragma once
// A picture reader double for the reads of the start (TPictureLoad::SetFileReadHook): a file whose
// name ends in ".stuck" is read for ever, until the read is asked to stop (when the double honours
// the stop) or until the test lets it go; any other file is read as usual. A stuck read gives up
// by itself after a minute, so that a fault cannot hang the test run.
#include <chrono>
#include <memory>

class TStuckReader {
public:
    // Installs the double, replacing the loader of the reads made from now on.
    explicit TStuckReader(bool honoursStop);
    // Lets every stuck read go and restores the loader; waits for none of them.
    ~TStuckReader();
    TStuckReader(const TStuckReader&) = delete;
    TStuckReader& operator=(const TStuckReader&) = delete;

    // Lets the stuck reads end, failing.
    void Release();
    // Stuck reads started so far, still going, and ended after being asked to stop.
    int Started() const;
    int Running() const;
    int Stopped() const;
    // Waits until no stuck read is going, at most `bound`; true when none is.
    bool WaitUntilEnded(std::chrono::milliseconds bound) const;

    struct TState;

private:
    std::shared_ptr<TState> State;   // shared with the reads, which may outlive the double
};
