/*
 * Starts a program with posix_spawnp and follows it until it has been reaped. The constructor
 * builds the argument and environment lists, redirects the standard streams and spawns. After
 * that, every check on the child goes through reap, which records the end once, and the other
 * methods work from that record. The destructor ends a child that still runs, so none outlives its
 * object.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace tarvik::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A text without '=' comes back whole, so this serves both "NAME=value" and the bare "NAME" of the
// unset list.
std::string nameOf(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

// An inherited variable that is also in the set list is dropped before that list is appended, so
// the child never sees two values: with HOME=/root inherited and HOME=/tmp set, only HOME=/tmp
// remains.
std::vector<std::string> childEnvironment(const ChildProcess::Setup& setup) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string name = nameOf(*e);
        const auto named = [&](const std::string& v) { return nameOf(v) == name; };
        if (std::none_of(setup.unset.begin(), setup.unset.end(), named) &&
            std::none_of(setup.set.begin(), setup.set.end(), named)) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), setup.set.begin(), setup.set.end());
    return env;
}

// The pointers borrow from `texts`, which must stay alive and unchanged until the spawn is done;
// the null marks the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const Setup& setup) {
    std::vector<std::string> argTexts{program};
    argTexts.insert(argTexts.end(), setup.args.begin(), setup.args.end());
    std::vector<std::string> envTexts = childEnvironment(setup);
    std::vector<char*> argv = pointers(argTexts);
    std::vector<char*> envp = pointers(envTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, setup.outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, setup.errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A descriptor handed on must lose its close-on-exec flag, which a dup2 onto itself
    // does not clear; a dup2 through a spare number does.
    if (setup.extraFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, setup.extraFd, 100);
        posix_spawn_file_actions_adddup2(&actions, 100, setup.extraFd);
        posix_spawn_file_actions_addclose(&actions, 100);
    }
    const int rc =
        ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        pid_ = -1;
        startError_ = program + ": " + std::strerror(rc);
    }
}

ChildProcess::~ChildProcess() {
    terminate();
}

bool ChildProcess::reap(bool block) {
    // A reaped pid may be given to another process, so it is never waited for again.
    if (pid_ <= 0 || ended_) return ended_;
    const pid_t r = ::waitpid(pid_, &rawStatus_, block ? 0 : WNOHANG);
    if (r != pid_) return false;
    ended_ = true;
    status_ = WIFEXITED(rawStatus_) ? WEXITSTATUS(rawStatus_) : -1;
    return true;
}

bool ChildProcess::running() {
    return pid_ > 0 && !reap(false);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = SteadyClock::now() + limit;
    while (running()) {
        if (SteadyClock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pid_ > 0;
}

// Reports only what reap has recorded: without an earlier running() or waitForExit(), an ended
// child still reads as "still running".
std::string ChildProcess::exitDescription() const {
    if (!ended_) return "still running";
    if (WIFEXITED(rawStatus_)) return "exit status " + std::to_string(WEXITSTATUS(rawStatus_));
    if (WIFSIGNALED(rawStatus_)) return std::string("signal ") + strsignal(WTERMSIG(rawStatus_));
    return "ended";
}

void ChildProcess::terminate() {
    if (!running()) return;
    ::kill(pid_, SIGTERM);
    if (!waitForExit(std::chrono::seconds(3))) {
        ::kill(pid_, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait may block; it also keeps a zombie from
        // staying behind.
        reap(true);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tarvik::testing
