// A port name of more than 80 bytes but fewer characters reaches its pseudo-terminal whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LinkFixture.h"
#include "TempFolder.h"
#include "support/Pty.h"

namespace tarvik::testing {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// 60 characters but more than 80 bytes: the whole name must reach the device.
TEST(SerialLinkOpen, ANameOf60CharactersInUtf8OpensItsPort) {
    Pty pty;
    TempFolder folder;
    const std::string prefix = folder.path().string() + "/";
    const std::string leaf = "tty";
    const std::string folderName = repeat("ä", 60 - prefix.size() - leaf.size() - 1);
    std::filesystem::create_directory(prefix + folderName);
    const std::string name = prefix + folderName + "/" + leaf;
    std::filesystem::create_symlink(pty.path(), name);
    ASSERT_GT(name.size(), 80u);

    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    link.open(name, modeText(9600));
    EXPECT_EQ(link.linkState(), LinkState::Online)
        << ::testing::PrintToString(parts.events.takeFailures());
    EXPECT_EQ(link.portName(), name);
}

}  // namespace
}  // namespace tarvik::testing
