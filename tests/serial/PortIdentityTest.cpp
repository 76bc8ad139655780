// Finding a port's device again: by its stable link where it has one, which leads to
// whatever name the device has now, and by its own path where it has none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "serial/PortIdentity.h"

namespace tarvik::testing {
namespace {

namespace fs = std::filesystem;

class PortIdentityTest : public ::testing::Test {
  protected:
    PortIdentityTest() { fs::create_directory(stable()); }
    fs::path stable() const { return folder.path() / "by-id"; }
    // A file standing for a device node.
    std::string device(const char* name) const {
        const fs::path p = folder.path() / name;
        std::ofstream(p).put('x');
        return p.string();
    }
    TempFolder folder;
};

TEST_F(PortIdentityTest, AnAdapterIsFoundByItsStableLinkUnderWhateverNameItHasNow) {
    const std::string first = device("ttyUSB0");
    device("ttyUSB9");
    const fs::path link = stable() / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    fs::create_symlink("../ttyUSB0", link);
    fs::create_symlink("../ttyUSB9", stable() / "usb-Prolific_other-if00-port0");

    const PortIdentity id = identifyPort(first, stable().string());
    EXPECT_EQ(id.portName, first);
    EXPECT_EQ(id.stableLink, link.string());
    EXPECT_EQ(findPort(id), first);

    // Pulled out: the link and the node go.
    fs::remove(link);
    fs::remove(first);
    EXPECT_EQ(findPort(id), std::nullopt);
    // Back under another name, while another device has taken the old one: the link wins.
    const std::string now = device("ttyUSB1");
    device("ttyUSB0");
    fs::create_symlink("../ttyUSB1", link);
    EXPECT_EQ(findPort(id), now);
}

TEST_F(PortIdentityTest, APortWithoutAStableLinkIsFoundByItsOwnPath) {
    const std::string pts = device("pts7");
    const std::string simLink = (folder.path() / "sim").string();
    fs::create_symlink(pts, simLink);
    const PortIdentity id = identifyPort(simLink, stable().string());
    EXPECT_EQ(id.stableLink, "");
    EXPECT_EQ(findPort(id), simLink);
    // A link left behind that leads nowhere is no device.
    fs::remove(pts);
    EXPECT_EQ(findPort(id), std::nullopt);
    device("pts7");
    EXPECT_EQ(findPort(id), simLink);

    // Nothing is known of a port that is not there, nor of a stable folder that is not.
    EXPECT_EQ(identifyPort(folder.path().string() + "/none", stable().string()).stableLink, "");
    EXPECT_EQ(identifyPort(pts, "/nonexistent/by-id").stableLink, "");
}

}  // namespace
}  // namespace tarvik::testing
