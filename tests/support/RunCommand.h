#pragma once
// Runs a shell command to its end, keeping what it wrote (stdout and stderr together) and its
// exit status (-1 when it did not exit).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace jjtest {

struct CommandRun {
    int status = -1;
    std::string out;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace jjtest
