// Other programs' claims on a port: the lock files of Linux serial tools, descriptors that
// other processes hold on the device, and the line's own exclusive flag. Every test uses a
// real pseudo-terminal, real processes and lock files in a folder of its own.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "OtherProcess.h"
#include "TempFolder.h"
#include "serial/PortLock.h"
#include "serial/PosixSerialDevice.h"
#include "support/Pty.h"

namespace tarvik::testing {
namespace {

namespace fs = std::filesystem;

std::string standardLockText(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

class PortLockTest : public ::testing::Test {
  protected:
    Pty pty;
    TempFolder locks;
    TempFolder proc;  // a process table with nobody else in it
    PortLockPlaces places{.lockFolder = locks.path().string(), .procRoot = proc.path().string()};

    fs::path lockFile() const {
        return locks.path() / ("LCK.." + fs::path(pty.path()).filename().string());
    }
};

TEST_F(PortLockTest, IsHeldInTheStandardFormWhileThePortIsOpen) {
    PosixSerialDevice device(places);
    ASSERT_EQ(device.open(pty.path()), 0);
    EXPECT_EQ(contentOf(lockFile()), standardLockText(::getpid()));
    device.close();
    EXPECT_FALSE(fs::exists(lockFile()));
}

// A lock file is another program's claim while its process lives. One that names no valid
// process is stale when nobody holds the device (this process table has nobody in it), and
// is replaced; its number never wraps onto a live process.
TEST_F(PortLockTest, KeepsThePortFromUsWhileItsOwnerLives) {
    struct Case {
        const char* what;
        std::string text;
        int error;
    };
    const Case cases[] = {
        {.what = "live owner", .text = standardLockText(1), .error = EBUSY},
        {.what = "ended owner", .text = standardLockText(endedProcess()), .error = 0},
        {.what = "ended owner, unpadded", .text = std::to_string(endedProcess()), .error = 0},
        {.what = "not a number", .text = "modem\n", .error = 0},
        {.what = "empty", .text = "", .error = 0},
        {.what = "binary number of a live process", .text = std::string("\1\0\0\0", 4), .error = 0},
        {.what = "negative", .text = "      -1\n", .error = 0},
        {.what = "wraps to process 1 in 32 bits", .text = "4294967297\n", .error = 0},
        {.what = "past any process number", .text = "99999999999999999999999\n", .error = 0},
        {.what = "a sign before a live number", .text = "+1\n", .error = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(lockFile(), c.text);
        PosixSerialDevice device(places);
        EXPECT_EQ(device.open(pty.path()), c.error);
        EXPECT_EQ(contentOf(lockFile()), c.error != 0 ? c.text : standardLockText(::getpid()));
        device.close();
        EXPECT_EQ(fs::exists(lockFile()), c.error != 0);
        fs::remove(lockFile());
    }
}

// A file that names no process may be being written by a tool that has the port open: then
// it still counts as that tool's claim, and stays.
TEST_F(PortLockTest, ALockFileNamingNoProcessHoldsWhileAnotherProcessHasTheDevice) {
    PortLockPlaces realProc = places;
    realProc.procRoot = "/proc";
    OtherOpener other(pty.path());
    for (const std::string& text :
         {std::string(), std::string("garbage"), std::string("4294967297")}) {
        SCOPED_TRACE(text);
        writeFile(lockFile(), text);
        PosixSerialDevice device(realProc);
        EXPECT_EQ(device.open(pty.path()), EBUSY);
        EXPECT_EQ(contentOf(lockFile()), text);
    }
}

TEST_F(PortLockTest, IsNamedAfterTheDeviceThatALinkLeadsTo) {
    const fs::path link = locks.path() / "ttyLink";
    fs::create_symlink(pty.path(), link);
    PosixSerialDevice device(places);
    ASSERT_EQ(device.open(link.string()), 0);
    EXPECT_EQ(contentOf(lockFile()), standardLockText(::getpid()));
}

TEST_F(PortLockTest, AFolderThatTakesNoLockIsPassedOver) {
    PortLockPlaces nowhere = places;
    nowhere.lockFolder = (locks.path() / "no-such-folder").string();
    PosixSerialDevice device(nowhere);
    EXPECT_EQ(device.open(pty.path()), 0);
    EXPECT_TRUE(fs::is_empty(locks.path()));
}

TEST_F(PortLockTest, AnOpenThatFailsLaterLeavesNoLockBehind) {
    OtherOpener other(pty.path());
    PortLockPlaces realProc = places;
    realProc.procRoot = "/proc";
    PosixSerialDevice device(realProc);
    EXPECT_EQ(device.open(pty.path()), EBUSY);
    EXPECT_FALSE(fs::exists(lockFile()));
}

// The holder's exclusive flag belongs to the line, not to a descriptor: an open that fails
// must leave it set. A privileged process passes the flag, so the test reads it, and lets an
// unprivileged one try the port.
TEST_F(PortLockTest, AFailedSecondOpenLeavesTheHolderExclusive) {
    ASSERT_EQ(::fchmod(pty.slave(), 0666), 0);
    PosixSerialDevice holder(places);
    ASSERT_EQ(holder.open(pty.path()), 0);
    PosixSerialDevice second(places);
    EXPECT_EQ(second.open(pty.path()), EBUSY);
    int exclusive = 0;
    ASSERT_EQ(::ioctl(pty.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    EXPECT_EQ(openUnprivileged(pty.path()), EBUSY);
    holder.close();
    EXPECT_EQ(openUnprivileged(pty.path()), 0);
}

// A program that opened the port first, with no lock of any kind, is found through the
// process table and reported as the user knows it.
TEST_F(PortLockTest, AProgramThatOpenedThePortFirstMakesItBusy) {
    PortLockPlaces realProc = places;
    realProc.procRoot = "/proc";
    PosixSerialDevice device(realProc);
    LinkParts parts;
    SerialLink link(device, parts.clock, parts.events);
    {
        OtherOpener other(pty.path());
        link.open(pty.path(), modeText(9600));
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_EQ(
            parts.events.takeFailures(),
            Messages{"Serial I/O error: CreateFile failed\r(16)  \"Device or resource busy\""});
    }
    link.open(pty.path(), modeText(9600));
    EXPECT_EQ(link.linkState(), LinkState::Online)
        << ::testing::PrintToString(parts.events.takeFailures());
}

// The far end of a pseudo-terminal holds its master, and often the port as well (socat
// does); it is the other end of the line, not a second reader of it.
TEST_F(PortLockTest, TheFarEndOfAPseudoTerminalDoesNotCount) {
    OtherOpener farEnd(pty.path(), /*keepInherited=*/true);
    PortLockPlaces realProc = places;
    realProc.procRoot = "/proc";
    PosixSerialDevice device(realProc);
    EXPECT_EQ(device.open(pty.path()), 0);
}

// A process table laid out by hand: which descriptors count as another opener.
class FakeProcTest : public ::testing::Test {
  protected:
    struct Fd {
        std::string pid;
        std::string target;
        std::string ttyIndex = "";  // the fdinfo line of a pseudo-terminal master
    };
    Pty pty;
    Pty otherPty;
    TempFolder proc;

    static std::string indexOf(const Pty& p) { return fs::path(p.path()).filename().string(); }

    void lay(const std::vector<Fd>& fds) {
        int number = 3;
        for (const Fd& fd : fds) {
            const fs::path process = proc.path() / fd.pid;
            fs::create_directories(process / "fd");
            fs::create_directories(process / "fdinfo");
            const std::string name = std::to_string(number++);
            fs::create_symlink(fd.target, process / "fd" / name);
            if (!fd.ttyIndex.empty())
                writeFile(process / "fdinfo" / name, "pos:\t0\ntty-index:\t" + fd.ttyIndex + "\n");
        }
    }
};

TEST_F(FakeProcTest, FindsOtherProcessesThatHoldTheDevice) {
    const std::string self = std::to_string(::getpid());
    struct Case {
        const char* what;
        std::vector<Fd> fds;
        int error;
    };
    const Case cases[] = {
        {.what = "another process", .fds = {{"4242", pty.path()}}, .error = EBUSY},
        {.what = "this process", .fds = {{self, pty.path()}}, .error = 0},
        {.what = "another port", .fds = {{"4242", otherPty.path()}}, .error = 0},
        {.what = "far end",
         .fds = {{"4242", pty.path()}, {"4242", "/dev/ptmx", indexOf(pty)}},
         .error = 0},
        {.what = "far end of another line",
         .fds = {{"4242", pty.path()}, {"4242", "/dev/ptmx", indexOf(otherPty)}},
         .error = EBUSY},
        {.what = "not a process", .fds = {{"net", pty.path()}}, .error = 0},
        {.what = "link to nothing", .fds = {{"4242", "/no/such/device"}}, .error = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(c.fds);
        fs::create_directory(proc.path() / "4343");  // a process whose descriptors are hidden
        EXPECT_EQ(findOtherOpeners(proc.path().string(), pty.slave()), c.error);
        for (const fs::directory_entry& entry : fs::directory_iterator(proc.path()))
            fs::remove_all(entry.path());
    }
}

TEST_F(FakeProcTest, NoProcessTableMeansNoOtherOpeners) {
    EXPECT_EQ(findOtherOpeners((proc.path() / "missing").string(), pty.slave()), 0);
}

}  // namespace
}  // namespace tarvik::testing
