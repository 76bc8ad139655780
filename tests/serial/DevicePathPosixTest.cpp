// Port names on POSIX: a bare name is a device under /dev, anything with a '/' a path.
#include <gtest/gtest.h>

#include <string>

#include "serial/SystemDevice.h"

namespace tarvik::testing {
namespace {

TEST(DevicePath, BareNamesLiveUnderDevAndPathsStayAsTheyAre) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {.name = "ttyUSB0", .path = "/dev/ttyUSB0"},
        {.name = "ttyS10", .path = "/dev/ttyS10"},
        {.name = "/dev/serial/by-id/usb-x", .path = "/dev/serial/by-id/usb-x"},
        {.name = "pts/3", .path = "pts/3"},
    };
    for (const auto& c : cases) EXPECT_EQ(devicePath(c.name), c.path) << c.name;
}

}  // namespace
}  // namespace tarvik::testing
