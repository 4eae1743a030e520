#pragma once

// A program run in a child process as a script runs it: standard output thrown away, standard
// error read back (from a pipe, or from a pseudo-terminal as in a user's shell), and an alarm
// that ends it after 20 seconds, so a program that hangs fails its test instead of the run.

#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ChildOutcome {
    int status = -1; // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string err;
    long peakKilobytes = 0;
};

namespace ChildProgramDetail {

[[noreturn]] inline void exec(const char* Program, const std::vector<std::string>& Args) {
    ::alarm(20);
    std::vector<char*> argv{const_cast<char*>(Program)};
    for (const std::string& arg : Args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(Program, argv.data());
    ::_exit(127);
}

// Reads until the writing side is gone: end of file from a pipe, EIO from a terminal.
inline std::string readAll(int Fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(Fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    ::close(Fd);
    return text;
}

inline ChildOutcome finish(pid_t Child, std::string Err) {
    ChildOutcome outcome;
    outcome.err = std::move(Err);
    int status = 0;
    rusage usage{};
    ::wait4(Child, &status, 0, &usage);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.peakKilobytes = usage.ru_maxrss;
    return outcome;
}

} // namespace ChildProgramDetail

// Runs Program with Args; Prepare runs in the child just before the program starts (to set a
// resource limit, say, which the program then inherits).
inline ChildOutcome RunChildProgram(const char* Program, const std::vector<std::string>& Args,
                                    const std::function<void()>& Prepare = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ::close(pipeFds[0]);
        if (Prepare)
            Prepare();
        ChildProgramDetail::exec(Program, Args);
    }
    ::close(pipeFds[1]);
    return ChildProgramDetail::finish(child, ChildProgramDetail::readAll(pipeFds[0]));
}

// Runs Program with its standard error on a new pseudo-terminal and returns what the terminal
// showed.
inline ChildOutcome RunChildProgramOnTerminal(const char* Program,
                                              const std::vector<std::string>& Args) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const std::string terminal = ::ptsname(master);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        ::dup2(::open(terminal.c_str(), O_RDWR), STDERR_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ::close(master);
        ChildProgramDetail::exec(Program, Args);
    }
    return ChildProgramDetail::finish(child, ChildProgramDetail::readAll(master));
}
