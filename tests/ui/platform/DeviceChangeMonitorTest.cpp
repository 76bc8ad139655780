#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "ui/platform/DeviceChangeMonitor.h"

namespace tarvik {
namespace {

// What the kernel sends on the uevent socket, and a process that poses as the kernel.
TEST(DeviceChangeMonitor, OnlyTheKernelsTtyAndUsbEventsCount) {
    using namespace std::string_view_literals;
    const struct {
        std::uint32_t sender;
        std::string_view message;
        bool counts;
    } cases[] = {
        {0, "add@/devices/pnp0/00:04/tty/ttyS0\0ACTION=add\0SUBSYSTEM=tty\0DEVNAME=ttyS0\0"sv,
         true},
        {0, "remove@/devices/pci0000:00/usb1/1-1\0ACTION=remove\0SUBSYSTEM=usb\0SEQNUM=7"sv, true},
        {0, "change@/devices/virtual/mem/null\0ACTION=change\0SUBSYSTEM=mem\0"sv, false},
        {0, "add@/devices/virtual/net/lo\0SUBSYSTEM=ttyish\0SUBSYSTEMS=tty\0"sv, false},
        {0, "add@/devices/x/SUBSYSTEM=tty\0ACTION=add\0"sv, false},
        {0, ""sv, false},
        {4242, "change@/devices/virtual/tty/tty0\0ACTION=change\0SUBSYSTEM=tty\0"sv, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPortEvent(c.sender, c.message), c.counts)
            << c.sender << " " << std::string(c.message);
    }
}

// The kernel's own uevents, heard on a raw socket: the test's judge of whether this machine
// delivers device events at all.
class KernelEvents {
  public:
    KernelEvents() {
        fd_ = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
        sockaddr_nl addr{};
        addr.nl_family = AF_NETLINK;
        addr.nl_groups = 1;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~KernelEvents() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    // Whether an event about devpath has come, or comes within timeoutMs.
    bool saw(const std::string& devpath, int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        char buf[8192];
        while (poll(&p, 1, timeoutMs) > 0) {
            const ssize_t n = recv(fd_, buf, sizeof buf - 1, 0);
            if (n <= 0) return false;
            buf[n] = 0;
            if (std::strstr(buf, devpath.c_str())) return true;
        }
        return false;
    }

  private:
    int fd_ = -1;
};

bool Trigger(const char* uevent) {
    std::ofstream f(uevent);
    f << "change";
    f.flush();
    return bool(f);
}

// A synthetic change of a device, as `udevadm trigger --action=change` makes it: root only.
TEST(DeviceChangeMonitor, OneSignalPerTtyEventAndNoneForOtherSubsystems) {
    constexpr const char* kTty = "/sys/class/tty/tty0/uevent";
    constexpr const char* kOther = "/sys/class/mem/null/uevent";
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a device event";
    if (access(kTty, W_OK) != 0 || access(kOther, W_OK) != 0)
        GTEST_SKIP() << "the uevent files are not writable here";
    DeviceChangeMonitor monitor;
    if (!monitor.active()) GTEST_SKIP() << "no uevent socket";
    KernelEvents kernel;
    if (!kernel.ok()) GTEST_SKIP() << "no uevent socket";
    QSignalSpy spy(&monitor, &DeviceChangeMonitor::deviceChanged);

    // The other subsystem's event comes first on the socket, so by the time the tty event has
    // been signalled it has been read and passed over.
    ASSERT_TRUE(Trigger(kOther));
    ASSERT_TRUE(Trigger(kTty));
    const bool signalled = spy.wait(5000);
    if (!signalled && !kernel.saw("/devices/virtual/tty/tty0", 0))
        GTEST_SKIP() << "this machine delivers no device events";
    ASSERT_TRUE(signalled);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace tarvik
