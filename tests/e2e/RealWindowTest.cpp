// The real program in a real X server, used as a person uses it: tarvik started with
// tarvik-sim's port on its command line, keys typed and cells clicked through xdotool, the
// popup menu opened with the right button. What it shows is read from screenshots; what
// the device received, from tarvik-sim's log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Desktop.h"
#include "core/Attributes.h"
#include "core/StatusText.h"

namespace tarvik::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLime = 0x00FF00;  // the online marker
constexpr int kCols = 80;
constexpr int kRows = 24;

std::uint32_t rgbOf(Pixel p) {
    return static_cast<std::uint32_t>(pixelRed(p) << 16 | pixelGreen(p) << 8 | pixelBlue(p));
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::string(TARVIK_E2E_WORK) + "/" + testName();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        x_ = std::make_unique<XServer>(dir_);
        ASSERT_TRUE(x_->up()) << x_->error();
        startSim();
        ASSERT_FALSE(port_.empty()) << "tarvik-sim gave no port: " << readFile(dir_ + "/sim.err");
        startTarvik();
    }

    static std::string testName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void startSim() {
        sim_ = std::make_unique<ChildProcess>(
            TARVIK_SIM_PROGRAM, ChildProcess::Setup{.args = {"--log", dir_ + "/received"},
                                                    .set = {},
                                                    .unset = {},
                                                    .outPath = dir_ + "/sim.out",
                                                    .errPath = dir_ + "/sim.err"});
        waitUntil(5s, [&] {
            const std::string out = readFile(dir_ + "/sim.out");
            if (out.find('\n') != std::string::npos) port_ = out.substr(0, out.find('\n'));
            return !port_.empty() || !sim_->running();
        });
    }

    // The program started: the one built, beside its modules.
    virtual std::string program() { return TARVIK_PROGRAM; }

    void startTarvik() {
        tarvik_ = std::make_unique<ChildProcess>(
            program(), ChildProcess::Setup{.args = {port_ + ":115200"},
                                           .set = {x_->displayVariable(), "QT_QPA_PLATFORM=xcb",
                                                   "XDG_CONFIG_HOME=" + dir_, "HOME=" + dir_},
                                           .unset = {"WAYLAND_DISPLAY"},
                                           .outPath = "/dev/null",
                                           .errPath = dir_ + "/tarvik.err",
                                           .extraFd = -1});
        const auto window = x_->findWindow(kProgramName, 10s);
        ASSERT_TRUE(window) << "no tarvik window: " << tarvik_->exitDescription() << "\n"
                            << readFile(dir_ + "/tarvik.err");
        window_ = *window;
        const auto g = x_->geometry(window_);
        ASSERT_TRUE(g);
        frame_ = *g;
        ASSERT_TRUE(x_->tool("xdotool", {"windowfocus", window_}));
        ASSERT_TRUE(waitForMenu()) << "the device's menu did not show";
    }

    // The text layer's top edge and cell size: the layer fills the window's width and its
    // bottom; above it the window's own background shows at the right-hand end.
    bool measureCells(const Shot& s) {
        cellW_ = frame_.width / kCols;
        const int x = frame_.x + frame_.width - 2;
        for (int y = frame_.y; y < frame_.y + frame_.height; ++y) {
            if (s.at(x, y) != 0) continue;
            top_ = y;
            cellH_ = (frame_.y + frame_.height - y) / kRows;
            return cellH_ > 0 && (frame_.y + frame_.height - y) % kRows == 0;
        }
        return false;
    }

    // The middle of a cell, 1-based, on the screen.
    int cellX(int col) const { return frame_.x + (col - 1) * cellW_ + cellW_ / 2; }
    int cellY(int row) const { return top_ + (row - 1) * cellH_ + cellH_ / 2; }
    // An overlay pixel, 0-based from the layer's top left corner, on the screen.
    std::uint32_t overlayAt(const Shot& s, int x, int y) const {
        return s.at(frame_.x + x, top_ + y);
    }

    bool cellLit(const Shot& s, int col, int row) const {
        for (int dy = -cellH_ / 2; dy < cellH_ / 2; ++dy) {
            for (int dx = -cellW_ / 2; dx < cellW_ / 2; ++dx) {
                if (s.at(cellX(col) + dx, cellY(row) + dy) != 0) return true;
            }
        }
        return false;
    }

    // The menu's last line, "Choose 1-5: ", on row 8 after the device cleared the screen.
    bool waitForMenu() {
        return x_->waitForShot("menu", 5s, [&](const Shot& s) {
            return measureCells(s) && cellLit(s, 1, 8) && cellLit(s, 1, 2);
        });
    }

    bool onlineMarkerShown(const Shot& s) const {
        for (int x = frame_.x; x < frame_.x + frame_.width; ++x) {
            if (s.at(x, frame_.y + 7) == kLime) return true;
        }
        return false;
    }

    // Right-clicks a cell right of the device's menu, clear of the command window in the
    // middle of the screen, and waits for the popup menu to cover the blank cells there.
    bool openPopupMenu(const std::string& shotName) {
        constexpr int kCol = 70;
        constexpr int kRow = 4;
        // Just after a popup closed, the window may not yet take the next press; the click
        // is made again until the menu shows.
        return waitUntil(5s, [&] {
            clickCell(kCol, kRow, "3");
            return x_->waitForShot(shotName, 700ms, [&](const Shot& s) {
                return s.at(cellX(kCol) + 3 * cellW_, cellY(kRow) + cellH_) != 0;
            });
        });
    }

    // Chooses the menu's first entry, CONNECT or DISCONNECT.
    void chooseConnectEntry(const std::string& shotName) {
        ASSERT_TRUE(openPopupMenu(shotName))
            << "no popup menu; see " << dir_ << "/" << shotName << ".ppm";
        key("Down");
        key("Return");
    }

    // The files of the running program's mappings whose paths hold one of `names`.
    std::set<std::string> mappedFiles(const std::vector<std::string>& names) const {
        std::set<std::string> found;
        std::istringstream maps(readFile("/proc/" + std::to_string(tarvik_->pid()) + "/maps"));
        for (std::string line; std::getline(maps, line);) {
            const auto slash = line.find('/');
            if (slash == std::string::npos) continue;
            for (const std::string& name : names) {
                if (line.find(name, slash) != std::string::npos) found.insert(line.substr(slash));
            }
        }
        return found;
    }

    std::string received() const { return readFile(dir_ + "/received"); }
    bool waitForReceived(const std::string& bytes) {
        return waitUntil(5s, [&] { return received().find(bytes) != std::string::npos; });
    }

    void type(const std::string& text) { ASSERT_TRUE(x_->tool("xdotool", {"type", text})); }
    void key(const std::string& name) { ASSERT_TRUE(x_->tool("xdotool", {"key", name})); }
    void clickCell(int col, int row, const std::string& button) {
        ASSERT_TRUE(x_->tool("xdotool", {"mousemove", std::to_string(cellX(col)),
                                         std::to_string(cellY(row)), "click", button}));
    }

    std::string dir_;
    std::unique_ptr<XServer> x_;
    std::unique_ptr<ChildProcess> sim_;
    std::unique_ptr<ChildProcess> tarvik_;
    std::string port_;
    std::string window_;
    Geometry frame_;
    int top_ = 0, cellW_ = 0, cellH_ = 0;
};

TEST_F(RealWindow, ColoursGraphicsMouseAndTypingReachTheScreenAndTheDevice) {
    auto shot = x_->shot("online");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(onlineMarkerShown(*shot)) << "no online marker in " << dir_ << "/online.ppm";

    // The colour demo: rows 3 to 9 have the backgrounds 41 to 47 from column 1 to 32.
    type("1");
    ASSERT_TRUE(x_->waitForShot(
        "colours", 5s,
        [&](const Shot& s) { return s.at(cellX(1), cellY(3)) == rgbOf(kPalette[1]); }))
        << "see " << dir_ << "/colours.ppm";
    shot = x_->shot("colours");
    for (int bg = 1; bg < 8; ++bg) {
        EXPECT_EQ(shot->at(cellX(1), cellY(2 + bg)), rgbOf(kPalette[bg])) << "row " << 2 + bg;
        EXPECT_EQ(shot->at(cellX(32), cellY(2 + bg)), rgbOf(kPalette[bg])) << "row " << 2 + bg;
        EXPECT_EQ(shot->at(cellX(33), cellY(2 + bg)), 0u) << "row " << 2 + bg;
    }

    // The graphics demo asks the overlay's size, then draws: a filled triangle near the
    // top right corner and a line from corner to corner.
    const int w = kCols * cellW_;
    const int h = kRows * cellH_;
    type("2");
    EXPECT_TRUE(waitForReceived("2" + std::to_string(w) + ", " + std::to_string(h) + "\r"))
        << received();
    ASSERT_TRUE(x_->waitForShot(
        "graphics", 5s, [&](const Shot& s) { return overlayAt(s, w - 90, 60) == 0x00FFFF; }))
        << "no filled triangle; see " << dir_ << "/graphics.ppm";
    shot = x_->shot("graphics");
    bool onLine = false;
    for (int dy = -3; dy <= 3; ++dy) {
        onLine = onLine || overlayAt(*shot, w / 2, (w / 2) * (h - 1) / (w - 1) + dy) == kLime;
    }
    EXPECT_TRUE(onLine) << "no diagonal line; see " << dir_ << "/graphics.ppm";

    // The mouse demo turns the reports on; a click on a cell is reported in SGR form.
    type("3");
    ASSERT_TRUE(waitForReceived("3"));
    const bool reported = waitUntil(5s, [&] {
        clickCell(10, 12, "1");
        return waitUntil(300ms,
                         [&] { return received().find("\x1b[<0;10;12M") != std::string::npos; });
    });
    EXPECT_TRUE(reported) << received();
    type("q");

    // The line editor gets every typed character and the Return.
    type("4");
    type("10 PRINT");
    key("Return");
    EXPECT_TRUE(waitForReceived("410 PRINT\r")) << received();
}

TEST_F(RealWindow, PopupMenuOpensTheCommandWindowAndDisconnects) {
    ASSERT_TRUE(openPopupMenu("menu-open")) << "no popup menu; see " << dir_ << "/menu-open.ppm";
    // From the bottom, past the information line: "command window".
    key("Up");
    key("Up");
    key("Return");
    EXPECT_TRUE(x_->findWindow("VT and GFX", 5s)) << "the command window did not appear";

    ASSERT_TRUE(openPopupMenu("menu-again")) << "no popup menu; see " << dir_ << "/menu-again.ppm";
    key("Down");
    key("Return");
    EXPECT_TRUE(
        x_->waitForShot("offline", 5s, [&](const Shot& s) { return !onlineMarkerShown(s); }))
        << "the online marker stayed; see " << dir_ << "/offline.ppm";
    EXPECT_TRUE(waitUntil(5s, [&] {
        return readFile(dir_ + "/sim.err").find("the terminal closed the line") !=
               std::string::npos;
    })) << readFile(dir_ + "/sim.err");
}

// The serial port list's libraries: loaded when CONNECT first asks for the list, not at
// start (nor for the device-change monitor, made at start), and the list comes from the
// ports module.
TEST_F(RealWindow, ThePortListsLibrariesLoadAtTheFirstConnectOnly) {
    const std::vector<std::string> portLibraries = {"libQt6SerialPort", "libtarvik_ports",
                                                    "libudev"};
    EXPECT_EQ(mappedFiles(portLibraries), std::set<std::string>());

    chooseConnectEntry("disconnect");
    ASSERT_TRUE(
        x_->waitForShot("offline", 5s, [&](const Shot& s) { return !onlineMarkerShown(s); }))
        << "see " << dir_ << "/offline.ppm";
    EXPECT_EQ(mappedFiles(portLibraries), std::set<std::string>()) << "DISCONNECT lists nothing";

    chooseConnectEntry("connect");
    // The dialog, or "No Serial Ports Found" where the system lists none.
    const bool asked = waitUntil(5s, [&] {
        return x_->tool("xdotool", {"search", "--onlyvisible", "--name", "^(CONNECT|Tarvik)"})
            .has_value();
    });
    ASSERT_TRUE(asked) << "neither the dialog nor a message";
    const std::set<std::string> loaded = mappedFiles(portLibraries);
    EXPECT_TRUE(loaded.count(std::filesystem::path(TARVIK_PROGRAM).parent_path().string() +
                             "/libtarvik_ports.so"))
        << "not the module beside the program: " << ::testing::PrintToString(loaded);
    EXPECT_EQ(mappedFiles({"libQt6SerialPort"}).size(), 1u) << ::testing::PrintToString(loaded);
    key("Escape");
}

// The program alone in a folder of its own, without the modules.
class RealWindowWithoutPortsModule : public RealWindow {
  protected:
    std::string program() override {
        std::string alone = dir_ + "/alone/tarvik";
        std::filesystem::create_directories(dir_ + "/alone");
        std::filesystem::copy_file(TARVIK_PROGRAM, alone,
                                   std::filesystem::copy_options::overwrite_existing);
        return alone;
    }
};

// A missing module is a message at CONNECT, not an empty list nor a crash, and the window
// goes on.
TEST_F(RealWindowWithoutPortsModule, ConnectSaysSoAndTheWindowGoesOn) {
    chooseConnectEntry("disconnect");
    ASSERT_TRUE(
        x_->waitForShot("offline", 5s, [&](const Shot& s) { return !onlineMarkerShown(s); }))
        << "see " << dir_ << "/offline.ppm";
    chooseConnectEntry("connect");
    const auto box = x_->findWindow("^Tarvik$", 5s);
    ASSERT_TRUE(box) << "no message box";
    x_->shot("no-module");
    EXPECT_FALSE(x_->findWindow("^CONNECT", 0ms)) << "no dialog without a list";
    EXPECT_EQ(mappedFiles({"libQt6SerialPort", "libtarvik_ports"}), std::set<std::string>());
    ASSERT_TRUE(x_->tool("xdotool", {"windowfocus", *box}));
    key("Return");
    EXPECT_TRUE(waitUntil(5s, [&] { return !x_->findWindow("^Tarvik$", 0ms); }))
        << "the message stayed";
    ASSERT_TRUE(tarvik_->running()) << tarvik_->exitDescription();
    // The window still takes the menu.
    ASSERT_TRUE(openPopupMenu("menu-after")) << "see " << dir_ << "/menu-after.ppm";
    key("Escape");
}

}  // namespace
}  // namespace tarvik::testing
