// Running a built program the way a script does: standard input from a file, both
// outputs captured, the exit status waited for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvik::testing {

struct ProgramResult {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// `stdinPath` empty: standard input is /dev/null. `env` absent: this process's
// environment. Outputs go through files in `workDir`.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinPath, const std::string& workDir,
                         const std::optional<std::vector<std::string>>& env = std::nullopt);

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace tarvik::testing
