// The terminal description, compiled with tic and used by real curses programs in a
// pseudo-terminal of 80 x 24; what they draw is fed through tarvik-replay and the
// screen it ends with is checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tools/ProgramRun.h"
#include "TerminfoLibrary.h"
#include "input/MouseReporter.h"

namespace tarvik::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The named program on PATH, or empty.
std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// One step of a session: bytes typed, then output read until it has been quiet a while.
struct Keys {
    std::string typed;
};

// Reads what `fd` gives until it has been quiet for `quiet` or `limit` has passed.
void readUntilQuiet(int fd, std::string& out, std::chrono::milliseconds quiet,
                    std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    auto lastByte = Clock::now();
    while (Clock::now() < deadline && Clock::now() - lastByte < quiet) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return;  // the program ended and closed its terminal
        out.append(buffer, static_cast<std::size_t>(n));
        lastByte = Clock::now();
    }
}

class Terminfo : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("tarvik-terminfo-" + std::to_string(::getpid())));
        fs::create_directories(*dir_ / "db");
        const std::string tic = findProgram("tic");
        ASSERT_FALSE(tic.empty()) << "tic is missing: apt-get install ncurses-bin";
        const ProgramResult r = RunProgram(
            tic, {"-x", "-o", (*dir_ / "db").string(), TARVIK_TERMINFO_SOURCE}, "", dir_->string());
        ASSERT_EQ(r.status, 0) << r.err;
        // tic warns about capabilities that contradict each other; there must be none.
        EXPECT_EQ(r.err, "");
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }

    static std::vector<std::string> environment() {
        return {"TERM=tarvik", "TERMINFO=" + (*dir_ / "db").string(), "LC_ALL=C",
                "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
                "HOME=" + dir_->string()};
    }

    // `tput` with the entry; its output, or the failure.
    static ProgramResult tput(const std::vector<std::string>& args) {
        const std::string program = findProgram("tput");
        EXPECT_FALSE(program.empty()) << "tput is missing: apt-get install ncurses-bin";
        return RunProgram(program, args, "", dir_->string(), environment());
    }

    // Runs `argv` in an 80 x 24 pseudo-terminal: what it draws at start, then after each
    // of `keys`; it is ended afterwards.
    static std::string runInPty(const std::vector<std::string>& argv,
                                const std::vector<Keys>& keys = {});

    // The screen tarvik-replay shows after `bytes`.
    static QJsonObject replay(const std::string& bytes) {
        const std::string input = (*dir_ / "stream.bin").string();
        writeWholeFile(input, bytes);
        const ProgramResult r =
            RunProgram(TARVIK_REPLAY_PROGRAM, {"--json", "--offline", input}, "", dir_->string());
        EXPECT_EQ(r.status, 0) << r.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    }

    static std::string row(const QJsonObject& screen, int oneBased) {
        return screen["screen"].toArray()[oneBased - 1].toString().toStdString();
    }

    static std::vector<std::string> failures(const QJsonObject& screen) {
        std::vector<std::string> out;
        for (const auto& line : screen["log"].toArray()) {
            if (line.toString().contains("FAIL")) out.push_back(line.toString().toStdString());
        }
        return out;
    }

    static fs::path* dir_;
};

fs::path* Terminfo::dir_ = nullptr;

std::string Terminfo::runInPty(const std::vector<std::string>& argv,
                               const std::vector<Keys>& keys) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int master = -1;
    const std::vector<std::string> env = environment();
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    EXPECT_GT(pid, 0) << "forkpty failed";
    if (pid <= 0) return {};
    std::string out;
    readUntilQuiet(master, out, 500ms, 10s);
    for (const Keys& k : keys) {
        EXPECT_EQ(::write(master, k.typed.data(), k.typed.size()), ssize_t(k.typed.size()));
        readUntilQuiet(master, out, 500ms, 10s);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) ::usleep(10'000);
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(master);
    return out;
}

TEST_F(Terminfo, CapabilitiesGiveTheSequencesTheScreenCarriesOut) {
    struct Case {
        std::vector<std::string> args;
        std::string bytes;
    };
    const Case cases[] = {
        {{"cup", "4", "9"}, "\x1b[5;10H"},
        {{"csr", "2", "10"}, "\x1b[3;11r"},
        {{"clear"}, "\x1b[H\x1b[2J"},
        {{"el"}, "\x1b[K"},
        {{"el1"}, "\x1b[1K"},
        {{"ed"}, "\x1b[J"},
        {{"cuu", "3"}, "\x1b[3A"},
        {{"cud1"}, "\n"},
        {{"cub1"}, "\b"},
        {{"ri"}, "\x1bM"},
        {{"sc"},
         "\x1b"
         "7"},
        {{"rc"},
         "\x1b"
         "8"},
        {{"setaf", "3"}, "\x1b[33m"},
        {{"setab", "4"}, "\x1b[44m"},
        {{"op"}, "\x1b[39;49m"},
        {{"bold"}, "\x1b[1m"},
        {{"smul"}, "\x1b[4m"},
        {{"rmso"}, "\x1b[m"},
        {{"kcuu1"}, "\x1b[A"},
        {{"khome"}, "\x1b[1~"},
        {{"kdch1"}, "\x7f"},
        {{"kbs"}, "\b"},
        {{"kf1"}, "\x1b[11~"},
        {{"kf12"}, "\x1b[24~"},
        {{"XM", "1"}, "\x1b[?1006h\x1b[?9h"},
        {{"XM", "0"}, "\x1b[?1006l\x1b[?9l"},
        {{"cols"}, "80\n"},
        {{"lines"}, "24\n"},
        {{"colors"}, "8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProgramResult r = tput(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.bytes);
    }
}

TEST_F(Terminfo, LeavesOutWhatTheScreenDoesNotDo) {
    for (const std::string cap :
         {"ich1", "dch1", "il1", "dl1", "smir", "ech", "smcup", "civis", "cnorm", "smkx", "acsc",
          "ht", "flash", "hpa", "indn", "u6", "u7"}) {
        const ProgramResult r = tput({cap});
        EXPECT_EQ(r.status, 1) << cap << " should be absent, gives " << r.out;
    }
}

// The parameterised strings as ncurses itself expands them from the compiled entry.
TEST_F(Terminfo, NcursesExpandsStandoutAsReverseAloneAndTheMouseReportAsTheScreenSendsIt) {
    ASSERT_EQ(loadTerminalEntry((*dir_ / "db").string(), "tarvik"), "");
    // sgr's parameters: standout, underline, reverse, blink, dim, bold, invisible,
    // protected, alternate characters.
    const struct {
        const char* name;
        std::array<int, 9> params;
        std::string bytes;
    } sgr[] = {
        {.name = "nothing", .params = {}, .bytes = "\x1b[0m"},
        {.name = "standout", .params = {1}, .bytes = "\x1b[0;7m"},
        {.name = "underline", .params = {0, 1}, .bytes = "\x1b[0;4m"},
        {.name = "reverse", .params = {0, 0, 1}, .bytes = "\x1b[0;7m"},
        {.name = "dim", .params = {0, 0, 0, 0, 1}, .bytes = "\x1b[0;2m"},
        {.name = "bold", .params = {0, 0, 0, 0, 0, 1}, .bytes = "\x1b[0;1m"},
        {.name = "standout and bold", .params = {1, 0, 0, 0, 0, 1}, .bytes = "\x1b[0;1;7m"},
        {.name = "all it has", .params = {1, 1, 1, 0, 1, 1}, .bytes = "\x1b[0;1;4;7;2m"},
    };
    for (const auto& c : sgr) EXPECT_EQ(expandCapability("sgr", c.params), c.bytes) << c.name;
    EXPECT_EQ(expandCapability("smso"), "\x1b[7m");

    // xm's parameters: the row and the column counted from 0, the button, pressed.
    EXPECT_EQ(expandCapability("xm", {4, 9, 0, 1}), "\x1b[<0;10;5M");
    for (const CellPos cell : {CellPos{1, 1}, CellPos{10, 5}, CellPos{80, 1}, CellPos{80, 24}}) {
        EXPECT_EQ(expandCapability("xm", {cell.row - 1, cell.col - 1, 0, 1}),
                  mouseReport(MouseEncoding::Sgr, cell))
            << cell.col << "," << cell.row;
    }
}

// vim as its own start-up files set it up, with its mouse left off as the README says:
// what it sends at start and while editing is all carried out by the screen, and nothing
// of a probe of the terminal is left as text.
TEST_F(Terminfo, VimSendsOnlyWhatTheScreenCarriesOut) {
    const std::string vim = findProgram("vim");
    ASSERT_FALSE(vim.empty()) << "vim is missing: apt-get install vim";
    writeWholeFile((*dir_ / ".vimrc").string(), "source $VIMRUNTIME/defaults.vim\nset mouse=\n");
    const fs::path file = *dir_ / "lines.txt";
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + " of the file\n";
    writeWholeFile(file.string(), text);

    const std::string out =
        runInPty({vim, "-i", "NONE", "-n", file.string()}, {{"5G"}, {"ddOnew text\x1b"}});
    fs::remove(*dir_ / ".vimrc");
    // The file is ASCII and so is the locale: a byte of the upper half is a probe.
    const auto isHigh = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    EXPECT_EQ(std::count_if(out.begin(), out.end(), isHigh), 0);
    const QJsonObject screen = replay(out);
    EXPECT_EQ(failures(screen), std::vector<std::string>{});
    for (int r = 1; r <= 23; ++r) {
        const std::string line = r == 5 ? "new text" : "line " + std::to_string(r) + " of the file";
        EXPECT_EQ(row(screen, r), line + std::string(80 - line.size(), ' ')) << r;
    }
    EXPECT_NE(row(screen, 24).find("5,8"), std::string::npos) << row(screen, 24);
    EXPECT_EQ(screen["cursor"]["row"].toInt(), 5);
    EXPECT_EQ(screen["cursor"]["col"].toInt(), 8);
}

TEST_F(Terminfo, DialogDrawsItsBoxWhereItMeantTo) {
    const std::string out = runInPty({"dialog", "--msgbox", "Hello from dialog", "8", "40"});
    const QJsonObject screen = replay(out);
    EXPECT_EQ(failures(screen), std::vector<std::string>{});
    // An 8 x 40 box in the middle of the screen: rows 8 to 15, columns 20 to 59.
    EXPECT_EQ(row(screen, 8).substr(19, 40), "+" + std::string(38, '-') + "+");
    EXPECT_EQ(row(screen, 9).substr(19, 40), "| Hello from dialog" + std::string(20, ' ') + "|");
    EXPECT_EQ(row(screen, 15).substr(19, 40), "+" + std::string(38, '-') + "+");
    EXPECT_NE(row(screen, 14).find("<  OK  >"), std::string::npos) << row(screen, 14);
    // Nothing outside the box and its shadow.
    EXPECT_EQ(row(screen, 7), std::string(80, ' '));
    EXPECT_EQ(row(screen, 17), std::string(80, ' '));
    // The cursor waits on the button.
    EXPECT_EQ(screen["cursor"]["row"].toInt(), 14);
    EXPECT_EQ(screen["cursor"]["col"].toInt(), 39);
    // The program asked for mouse reports, as the entry's XM says.
    EXPECT_TRUE(screen["mouse"]["reporting"].toBool());
}

TEST_F(Terminfo, LessPagesThroughAFile) {
    const fs::path file = *dir_ / "small.txt";
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + " of the file\n";
    writeWholeFile(file.string(), text);

    const QJsonObject first = replay(runInPty({"less", file.string()}));
    EXPECT_EQ(failures(first), std::vector<std::string>{});
    EXPECT_EQ(row(first, 1).substr(0, 20), "line 1 of the file  ");
    EXPECT_EQ(row(first, 23).substr(0, 20), "line 23 of the file ");
    EXPECT_EQ(row(first, 24).substr(0, file.string().size()), file.string());
    EXPECT_EQ(first["cursor"]["row"].toInt(), 24);

    // To the end: the last 23 lines, then the end marker on the bottom row.
    const QJsonObject end = replay(runInPty({"less", file.string()}, {{"G"}}));
    EXPECT_EQ(failures(end), std::vector<std::string>{});
    EXPECT_EQ(row(end, 1).substr(0, 20), "line 8 of the file  ");
    EXPECT_EQ(row(end, 23).substr(0, 20), "line 30 of the file ");
    EXPECT_EQ(row(end, 24).substr(0, 5), "(END)");
    EXPECT_EQ(end["cursor"]["row"].toInt(), 24);
}

}  // namespace
}  // namespace tarvik::testing
