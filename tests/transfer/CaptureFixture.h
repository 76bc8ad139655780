// A terminal whose screen captures into a file in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "serial/TempFolder.h"
#include "support/TerminalFixture.h"
#include "transfer/CaptureFile.h"

namespace tarvik::testing {

// Joins the base fixture's terminal to a capture that writes into a temporary folder. Bytes fed to
// the terminal reach the capture through it, while put() hands them over directly; either way
// start() must have opened the file before anything is recorded.
class CaptureFileTest : public TerminalTest {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        dir_ = folder_.path().string();
        terminal->setCapture(&capture);
    }
    void TearDown() override { capture.close(); }

    std::string path(const std::string& name = "log.txt") const { return dir_ + "/" + name; }
    static std::string contents(const std::string& file) {
        // A file that cannot be opened also reads as an empty string, so "" alone does not prove
        // that the file exists.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void start() { ASSERT_EQ(capture.open(path()), std::nullopt); }
    void put(const std::string& bytes) {
        for (char c : bytes) capture.put(static_cast<std::uint8_t>(c));
    }

    TempFolder folder_{"capture-"};
    CaptureFile capture;
    std::string dir_;
};

}  // namespace tarvik::testing
