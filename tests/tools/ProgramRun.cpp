/*
 * Runs a child process to completion and hands back its exit status and everything it wrote.
 * RunProgram points the child's outputs at two files in the work folder, waits for it to end, then
 * reads them back with readWholeFile. Because files take the output, a child that writes a lot
 * cannot block on a full pipe.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <iterator>

extern char** environ;

namespace tarvik::testing {

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinPath, const std::string& workDir,
                         const std::optional<std::vector<std::string>>& env) {
    const std::string outPath = workDir + "/stdout";
    const std::string errPath = workDir + "/stderr";
    const std::string inPath = stdinPath.empty() ? "/dev/null" : stdinPath;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    // O_TRUNC lets one folder serve several runs: a shorter output leaves no tail of the one
    // before.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    // The pointers borrow from `program`, `args` and `env`, which must outlive the spawn call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // A present but empty list gives the child an empty environment, not this process's.
    if (env) {
        for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }

    ProgramResult result;
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                               env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = "spawn failed";
        return result;
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; another error returns with status
    // still -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    // A child killed by a signal keeps -1, yet its outputs are still read.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = readWholeFile(outPath);
    result.err = readWholeFile(errPath);
    return result;
}

}  // namespace tarvik::testing
