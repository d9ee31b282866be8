#pragma once
// A helper program that does one read's risky work in a process of its own: the program talks to
// it over a socket (the helper's standard input and output), limits the processor time and the
// address space it may take, and kills it at once when the read is stopped or the limit passed.
// A helper that dies, is killed, or says anything unexpected is a read that failed; the program
// loses nothing.
#include "imgutil/formats/ReadStop.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GrlImgUt {

struct THelperLimits {
    double CpuSeconds = 1;            // its processor time, from its start
    std::int64_t AddressBytes = 0;    // its address space; 0 for none
};

class THelperProcess {
public:
    // Starts `program` with `arguments`; `file` (a descriptor of this process) becomes its
    // descriptor 3. Started() is false when it could not be started.
    THelperProcess(const std::string& program, const std::vector<std::string>& arguments, int file,
                   const THelperLimits& limits, TReadStop stop);
    // Kills it if it still runs, and waits for it: no process is left behind.
    ~THelperProcess();
    THelperProcess(const THelperProcess&) = delete;
    THelperProcess& operator=(const THelperProcess&) = delete;

    bool Started() const { return Pid > 0; }
    pid_t Id() const { return Pid; }
    // New limits, counted from its start; they only take effect for what it does next, so it is
    // given them before it is told to go on.
    bool SetLimits(const THelperLimits& limits);
    bool Send(const void* data, std::size_t size);
    // Waits for exactly `size` bytes: false when it ended, went past its limit, the read was
    // stopped, or it stayed silent without working for far longer than any read takes (then it is
    // taken to hang). It is killed on any of these.
    bool Receive(void* data, std::size_t size);
    // Waits for it to end by itself: true when it ended with status 0 after saying all it had to.
    bool Finish();
    // Why it was killed, for the tests: by the read's stop, or for its limit.
    bool Stopped() const { return KilledForStop; }
    bool OverLimit() const { return KilledForLimit; }

private:
    void Kill();
    double CpuSeconds() const;
    // False when the read was stopped, the limit passed, or the helper hangs; `output` says
    // whether it just sent something.
    bool Watch(int& idleMs, double& spent, bool output);
    // Waits for it to end once it closed its output, as long as it keeps to its limits.
    void AwaitExit();

    pid_t Pid = -1;
    int Socket = -1;
    TReadStop Stop;
    double CpuLimit = 1;
    bool KilledForStop = false;
    bool KilledForLimit = false;
    bool ExitedWell = false;
};

}
