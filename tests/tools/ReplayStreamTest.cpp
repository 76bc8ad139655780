// tarvik-replay reads its input a piece at a time: a recording larger than the memory it
// may use still replays to its end state, and a pipe that stays open is followed while
// it grows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <chrono>
#include <future>
#include <thread>

#include "ReplayFixture.h"

namespace tarvik::testing {
namespace {

constexpr long kMiB = 1024 * 1024;

bool writeAll(int fd, const std::string& bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string firstRow(const ProgramResult& r) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
    return doc.object()["screen"].toArray()[0].toString().trimmed().toStdString();
}

// 256 MiB of NULs (a sparse file, so nothing is written to disk) and a word at the end,
// replayed with 144 MiB of address space: a program that holds its whole input cannot
// even allocate it. Sanitizer builds reserve terabytes of shadow memory, so no address
// space limit can apply to them.
TEST_F(ReplayProgram, AnInputLargerThanItsMemoryReplaysToTheEnd) {
#ifdef TARVIK_SANITIZED
    GTEST_SKIP() << "an address space limit does not fit a sanitizer's shadow memory";
#endif
    const std::string input = path("zeros.vt");
    writeWholeFile(input, "");
    ASSERT_EQ(::truncate(input.c_str(), 256 * kMiB), 0);
    const int fd = ::open(input.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writeAll(fd, "END"));
    ::close(fd);

    const std::string command = "ulimit -v " + std::to_string(144 * 1024) + " && exec " +
                                TARVIK_REPLAY_PROGRAM + " --json " + input;
    const ProgramResult r = RunProgram("/bin/sh", {"-c", command}, "", path("."));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(firstRow(r), "END");
}

// The writer keeps the pipe open until the capture shows that the first piece was
// replayed; a program that waits for the end of its input before replaying anything never
// gets there, and the writer gives up after a generous while and fails.
TEST_F(ReplayProgram, APipeIsReplayedWhileItStaysOpen) {
    const std::string fifo = path("live");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string capture = path("capture.txt");
    auto program = std::async(std::launch::async, [&] {
        return RunProgram(TARVIK_REPLAY_PROGRAM, {"--json", "--capture", capture}, fifo, path("."));
    });
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string first = "first" + std::string(400, '.') + "\r\n";
    ASSERT_TRUE(writeAll(fd, first));

    // Past one block of the capture's buffer, so that it reached the file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    struct stat st {};
    while ((::stat(capture.c_str(), &st) != 0 || st.st_size < 256) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool replayedWhileOpen = st.st_size >= 256;
    ASSERT_TRUE(writeAll(fd, "\x1b[H\x1b[2Jlast"));
    ::close(fd);
    const ProgramResult r = program.get();
    EXPECT_TRUE(replayedWhileOpen) << "nothing was replayed before the pipe closed";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(firstRow(r), "last");
    EXPECT_EQ(readWholeFile(capture), first + "last");
}

// The input is opened before the terminal is built but read while it runs: a read that
// fails still ends the run with status 2 and its reason, and no report.
// A stream that asks for an answer without end: the report keeps the first MiB of what
// was sent and counts the rest. 180,000 cursor reports of 6 bytes are more than a MiB.
TEST_F(ReplayProgram, TheReportKeepsTheFirstMebibyteSentAndCountsAll) {
    std::string requests;
    for (int i = 0; i < 180'000; ++i) requests += "\x1b[6n";
    const QJsonObject r = report(requests, {"--no-log"});
    const std::string sent = r["sent"].toString().toStdString();
    ASSERT_EQ(sent.size(), 2u * kMiB);
    std::string answers;
    while (answers.size() < sent.size()) answers += "1b5b313b3152";  // ESC [1;1R
    EXPECT_EQ(sent, answers.substr(0, sent.size()));
    EXPECT_EQ(r["sent_total"].toInteger(), 6 * 180'000);
    EXPECT_TRUE(r["sent_cut"].toBool());
}

// Ten million cursor position requests through a pipe, with 144 MiB of address space: a
// program that kept every answer (60 MB of them, twice that as hex) could not.
TEST_F(ReplayProgram, EndlessRequestsForAnswersNeedNoMoreMemory) {
#ifdef TARVIK_SANITIZED
    GTEST_SKIP() << "an address space limit does not fit a sanitizer's shadow memory";
#endif
    const std::string command =
        "yes \"$(printf '\\033[6n')\" | tr -d '\\n' | head -c 40000000 | "
        "(ulimit -v " +
        std::to_string(144 * 1024) + " && exec " + TARVIK_REPLAY_PROGRAM + " --json --no-log)";
    const ProgramResult r = RunProgram("/bin/sh", {"-c", command}, "", path("."));
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(report["sent_total"].toInteger(), 60'000'000);
    EXPECT_TRUE(report["sent_cut"].toBool());
    EXPECT_EQ(report["sent"].toString().size(), 2 * kMiB);
}

TEST_F(ReplayProgram, AnInputThatCannotBeReadFailsTheRun) {
    const ProgramResult r = run({"--json", path(".")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tarvik-replay: cannot read '" + path(".") + "': Is a directory\n");
}

}  // namespace
}  // namespace tarvik::testing
