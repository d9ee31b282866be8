/*
 * Starts a program with posix_spawn, joins its standard output, and its standard input when asked,
 * to this process by pipes, and talks to it in lines. When anything fails, the constructor leaves
 * Pid, Output and Input at -1, and every later call checks them. ReadLine keeps the bytes read
 * past a newline in Pending for its next call. Finish closes the input, drains the output and
 * reaps the child with waitpid, only once; later calls and the destructor get what it found.
 */
#include "bench/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<std::string> EnvironmentOfThisProcess()
{
    std::vector<std::string> environment;
    for (char** e = environ; e && *e; ++e)
        environment.emplace_back(*e);
    return environment;
}

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, bool withInput)
{
    int out[2] = {-1, -1}, in[2] = {-1, -1};
    // O_CLOEXEC keeps the child from inheriting these pipe ends; the dup2 actions give it fresh
    // descriptors 0 and 1, which do not carry the flag.
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    if (withInput && pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    // A child that ends early must not end the benchmark with it when a line is written to it.
    if (withInput)
        std::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (withInput)
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // posix_spawn takes char* arrays, so argv and env point into the copies args and envCopy,
    // which outlive the call.
    std::vector<char*> argv, env;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = environment;
    for (std::string& e : envCopy)
        env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copies of the ends the child uses; otherwise Output would never reach
    // end of file when the child exits.
    close(out[1]);
    if (withInput)
        close(in[0]);
    if (spawned != 0) {
        close(out[0]);
        if (withInput)
            close(in[1]);
        return;
    }
    Pid = pid;
    Output = out[0];
    Input = withInput ? in[1] : -1;
}

TChildProcess::~TChildProcess()
{
    if (Pid > 0 && !Finished) {
        kill(Pid, SIGTERM);
        Finish();
    }
}

bool TChildProcess::ReadLine(std::string& line)
{
    for (;;) {
        const std::size_t end = Pending.find('\n');
        if (end != std::string::npos) {
            line = Pending.substr(0, end);
            Pending.erase(0, end + 1);
            return true;
        }
        if (Output < 0)
            return false;
        // A generous bound, so that a program that hangs cannot hang the benchmark.
        pollfd ready{Output, POLLIN, 0};
        // A negative limit makes poll wait forever. A time-out returns false but leaves Output
        // open, and Finish takes that as a hang.
        if (poll(&ready, 1, SilenceMs) <= 0)
            return false;
        char buffer[256];
        const ssize_t n = read(Output, buffer, sizeof buffer);
        // On end of file or an error, Output is closed for good. Bytes after the last newline stay
        // in Pending and are never answered.
        if (n <= 0) {
            close(Output);
            Output = -1;
            return false;
        }
        Pending.append(buffer, static_cast<std::size_t>(n));
    }
}

bool TChildProcess::ReadUntil(const std::string& text)
{
    for (std::string line; ReadLine(line);)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

bool TChildProcess::WriteLine(const std::string& line)
{
    if (Input < 0)
        return false;
    const std::string text = line + "\n";
    // This is a single write, and a short write counts as failure. Because SIGPIPE is ignored,
    // writing to a child that closed its input fails instead of ending this process.
    return write(Input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool TChildProcess::Finish()
{
    if (Finished)
        return FinishedWell;
    Finished = true;
    if (Input >= 0) {
        close(Input);
        Input = -1;
    }
    for (std::string line; ReadLine(line);) {}
    if (Pid <= 0)
        return false;
    // Its output still open: it hangs, and is ended.
    if (Output >= 0) {
        kill(Pid, SIGKILL);
        close(Output);
        Output = -1;
    }
    int status = 0;
    // FinishedWell stays false if the child was killed, exited with a nonzero status or was not
    // reaped.
    if (waitpid(Pid, &status, 0) != Pid)
        return false;
    FinishedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return FinishedWell;
}
