/*
 * Starts a program as a child process with its standard output and error on pipes, and plays the
 * terminal at the far end of its line. The first line the child prints is the path that openLine()
 * opens, so sending and waiting come after both steps. The waits on the line go through
 * readSome(), which appends to received_; text stays there and can match again until forget().
 * Standard error gathers apart in errors_. A positive pid_ means a child still to be reaped, and
 * waitForExit() resets it.
 */
#include "SimProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tarvik::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Takes one byte per read, so nothing after the newline is lost from the pipe. Polls in 50 ms
// slices to keep checking the deadline; at the deadline or end of file it returns what has come,
// perhaps nothing.
std::string readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = Clock::now() + limit;
    char c = 0;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        if (::read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<char*> argv{const_cast<char*>(TARVIK_SIM_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc =
        ::posix_spawn(&pid_, TARVIK_SIM_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    // Made non-blocking below, so that errors() can read until the pipe is empty without hanging
    // on a live child.
    err_ = err[0];
    ::fcntl(err_, F_SETFL, O_NONBLOCK);
    // posix_spawn returns its error number instead of setting errno, and pid_ has no defined value
    // after a failure.
    if (rc != 0) {
        pid_ = -1;
        ADD_FAILURE() << "posix_spawn: " << std::strerror(rc);
        return;
    }
    path_ = readLine(out_, std::chrono::seconds(10));
}

SimProcess::~SimProcess() {
    closeLine();
    // stop() gives -1 both for an abnormal end and for a timeout. Only after a timeout is pid_
    // still positive, and then the child is killed outright.
    if (pid_ > 0 && stop() == -1 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

void SimProcess::openLine() {
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd_, 0) << path_ << ": " << std::strerror(errno);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd_, &t), 0);
    ::cfmakeraw(&t);
    // Raw mode keeps the tty from echoing the device's output back to it and from translating CR
    // or holding input until a line ends.
    ASSERT_EQ(::tcsetattr(fd_, TCSANOW, &t), 0);
}

void SimProcess::closeLine() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void SimProcess::send(std::string_view bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool SimProcess::readSome(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool SimProcess::waitFor(std::string_view wanted, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (received_.find(wanted) == std::string::npos) {
        if (Clock::now() >= deadline) return false;
        readSome(std::chrono::milliseconds(20));
    }
    return true;
}

bool SimProcess::waitForAfter(std::string_view after, std::string_view wanted,
                              std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    auto found = [&] {
        const std::size_t at = received_.find(after);
        // The search starts past the end of `after`: in "> 10 PRINT\r\n> " PRINT ends at index 10,
        // so the prompt at 0 does not count.
        return at != std::string::npos &&
               received_.find(wanted, at + after.size()) != std::string::npos;
    };
    while (!found()) {
        if (Clock::now() >= deadline) return false;
        readSome(std::chrono::milliseconds(20));
    }
    return true;
}

bool SimProcess::waitForCount(std::size_t count, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (received_.size() < count) {
        if (Clock::now() >= deadline) return false;
        readSome(std::chrono::milliseconds(20));
    }
    return true;
}

std::string SimProcess::drain(std::chrono::milliseconds wait) {
    const std::size_t before = received_.size();
    // The wait starts anew with each piece, so this ends only after a silence of that length, or
    // when the line fails.
    while (readSome(wait)) {
    }
    return received_.substr(before);
}

int SimProcess::stop() {
    // kill() with 0 or -1 would signal a whole group of processes instead of one child.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    return waitForExit();
}

int SimProcess::waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once reaped, the number may belong to another process, so it must not be signalled again.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SimProcess::errors() {
    char buffer[4096];
    for (ssize_t n; (n = ::read(err_, buffer, sizeof buffer)) > 0;) {
        errors_.append(buffer, static_cast<std::size_t>(n));
    }
    return errors_;
}

bool SimProcess::waitForError(std::string_view wanted, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (errors().find(wanted) == std::string::npos) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace tarvik::testing
