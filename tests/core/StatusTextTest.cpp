#include <gtest/gtest.h>

#include "core/StatusText.h"

namespace tarvik {
namespace {

TEST(StatusText, ElapsedTimeCutsDigitsOutWithoutRounding) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "000ms"},         {7, "007ms"},          {999, "999ms"},
        {1000, "01.0s"},      {12345, "12.3s"},      {59999, "59.9s"},
        {60998, "60.9s"},     {60999, ">1min"},      {4294967295u, ">1min"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(ElapsedText(ms), text) << ms;
}

TEST(StatusText, LabelFormats) {
    EXPECT_EQ(CursorStatusText(0x41, 5, 81, 0x0D), "41  row=05  col=81  key=0D");
    EXPECT_EQ(CursorStatusText(0xFF, 24, 1, 0xab), "FF  row=24  col=01  key=AB");
    EXPECT_EQ(RingFillText(0), "00%");
    EXPECT_EQ(RingFillText(99), "99%");
    EXPECT_EQ(MouseCellText(-1, -1), "(01,01)");
    EXPECT_EQ(MouseCellText(95, 30), "(80,24)");
    EXPECT_EQ(MouseCellText(7, 12), "(07,12)");
}

TEST(StatusText, PasteQueueIsClampedToItsField) {
    EXPECT_EQ(PasteQueueText(0, 0), "[000000]");
    EXPECT_EQ(PasteQueueText(10, 25), "[000000]");
    EXPECT_EQ(PasteQueueText(1234, 1), "[001233]");
    EXPECT_EQ(PasteQueueText(2000000, 1), "[999999]");
    EXPECT_EQ(PasteQueueText(1000001, 1), "[999999]");
    EXPECT_EQ(PasteQueueText(1000001, 2), "[999999]");
    EXPECT_EQ(PasteQueueText(1000001, 3), "[999998]");
}

TEST(StatusText, MarkerColoursChangeAtTheirBounds) {
    const std::pair<int, std::uint32_t> fill[] = {
        {0, 0xC0C0C0}, {9, 0xC0C0C0}, {10, 0x00FFFF}, {39, 0x00FFFF},
        {40, 0xFFFF00}, {69, 0xFFFF00}, {70, 0xFF0000}, {99, 0xFF0000},
    };
    for (const auto& [percent, colour] : fill) EXPECT_EQ(RingFillColour(percent), colour) << percent;
    EXPECT_EQ(PasteModeColour(500), 0x00FFFFu);
    EXPECT_EQ(PasteModeColour(501), 0x00FF00u);
}

TEST(StatusText, CommandWindowStatusNamesTheMouseMode) {
    EXPECT_EQ(CommandStatusText(7, 0, 1, 24, false, 1), "FG=7  BG=0  TM=01  BM=24");
    EXPECT_EQ(CommandStatusText(3, 4, 2, 20, true, 0), "FG=3  BG=4  TM=02  BM=20  X10");
    EXPECT_EQ(CommandStatusText(3, 4, 2, 20, true, 1), "FG=3  BG=4  TM=02  BM=20  SGR");
    EXPECT_EQ(CommandStatusText(3, 4, 2, 20, true, 2), "FG=3  BG=4  TM=02  BM=20  URXVT");
    EXPECT_EQ(CommandStatusText(3, 4, 2, 20, true, 7), "FG=3  BG=4  TM=02  BM=20  ???");
}

TEST(StatusText, Captions) {
    EXPECT_EQ(OfflineCaption(), "Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(OnlineCaption("ttyUSB0", 115200),
              "ttyUSB0:115200   Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(OnlineTitle("COM3", 115200), "COM3:115200");
}

}  // namespace
}  // namespace tarvik
