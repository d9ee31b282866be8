#pragma once
// A program that a benchmark starts and talks to by lines: its standard output comes back through
// a pipe, and its standard input, when asked for, is a pipe too. It is waited for when it goes.
#include <sys/types.h>

#include <string>
#include <vector>

// This process's environment, "NAME=value" each.
std::vector<std::string> EnvironmentOfThisProcess();

class TChildProcess {
public:
    // Starts `program` without arguments of its own beyond `arguments`, with exactly the
    // environment `environment` ("NAME=value" each); Started() tells whether it runs.
    TChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, bool withInput = false);
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    bool Started() const { return Pid > 0; }
    pid_t Id() const { return Pid; }
    // The longest its output may stay silent before it is taken to hang: a minute unless set;
    // negative for no limit.
    void SetSilenceLimit(int milliseconds) { SilenceMs = milliseconds; }
    // Reads its output up to and including the next line; false when it ended first, or stayed
    // silent for longer than its limit.
    bool ReadLine(std::string& line);
    // Reads its output until a line holds `text`; false when it ended first.
    bool ReadUntil(const std::string& text);
    // Writes a line to its input; false when it cannot take it.
    bool WriteLine(const std::string& line);
    // Closes its input (which asks a program that reads it to end), reads what is left of its output
    // and waits for it: true when it ended by itself with status 0.
    bool Finish();

private:
    pid_t Pid = -1;
    int Output = -1;
    int Input = -1;
    std::string Pending;
    int SilenceMs = 60000;
    bool Finished = false;
    bool FinishedWell = false;
};
