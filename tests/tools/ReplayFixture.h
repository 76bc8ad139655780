// A scratch folder and the built tarvik-replay, for tests that run the program.
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace tarvik::testing {

// googletest builds a new object for each test, so each has its own folder and no files carry
// over. Within a test, the names "stdin", "stdout" and "stderr" in that folder belong to run().
class ReplayProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "replay-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` must be writable and holds the real name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing.
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A second call with the same name overwrites the first input.
    std::string writeInput(const std::string& bytes, const std::string& name = "input.vt") {
        writeWholeFile(path(name), bytes);
        return path(name);
    }

    // The program on `args`, standard input from `stdinBytes`.
    ProgramResult run(const std::vector<std::string>& args, const std::string& stdinBytes = "",
                      const std::optional<std::vector<std::string>>& env = std::nullopt) {
        writeWholeFile(path("stdin"), stdinBytes);
        return RunProgram(TARVIK_REPLAY_PROGRAM, args, path("stdin"), dir_, env);
    }

    // The --json report for `input` given as a file, after the extra `args`.
    QJsonObject report(const std::string& input, std::vector<std::string> args = {}) {
        args.push_back("--json");
        args.push_back(writeInput(input));
        const ProgramResult r = run(args);
        // EXPECT, because the ASSERT macros need a function returning void.
        EXPECT_EQ(r.status, 0) << r.err;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_TRUE(doc.isObject());
        return doc.object();
    }

  private:
    std::string dir_;
};

// Joining at run time keeps a hex digit at the start of `rest` out of the \x1b escape.
inline std::string esc(const std::string& rest) {
    return "\x1b" + rest;
}

}  // namespace tarvik::testing
