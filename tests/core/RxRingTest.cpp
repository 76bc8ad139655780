/*
 * Checks a byte queue: how much it takes in, the order in which bytes come out, the fill
 * percentage and what emptying leaves. Each test fills rings of its own, so no index carries over
 * from another test.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/RxRing.h"

namespace tarvik {
namespace {

// Byte i is i * 7 cut to eight bits, so neighbours differ and the pattern repeats after 256 bytes.
std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7);
    return v;
}

TEST(RxRing, KeepsAtMost65535AndDropsWhatArrivesWhileFull) {
    auto ring = std::make_unique<RxRing>();
    const auto bytes = counting(70000);
    EXPECT_EQ(ring->Fill(bytes), 65535u);
    EXPECT_EQ(ring->waiting(), 65535u);
    EXPECT_EQ(ring->RingFillPercent(), 99);
    EXPECT_EQ(ring->Fill(bytes), 0u);
    for (std::size_t i = 0; i < 65535; ++i) ASSERT_EQ(ring->take(), bytes[i]) << i;
    EXPECT_TRUE(ring->empty());
}

TEST(RxRing, IndexesWrapAroundAndOrderIsKept) {
    auto ring = std::make_unique<RxRing>();
    const auto first = counting(60000);
    ring->Fill(first);
    for (int i = 0; i < 60000; ++i) ring->take();
    const auto second = counting(20000);
    ring->Fill(second);
    // With 80000 bytes in and 60000 out, counted modulo 65536, the head is at 14464 and the tail
    // at 60000.
    EXPECT_LT(ring->RxHead, ring->RxTail);
    EXPECT_EQ(ring->waiting(), 20000u);
    for (std::size_t i = 0; i < second.size(); ++i) ASSERT_EQ(ring->take(), second[i]);
}

TEST(RxRing, FillPercentRoundsDown) {
    // The percentage is of 65536, not of the 65535 that fit: 655 gives 0.999, cut to 0, 656 gives
    // 1.001, and a full ring stays at 99.
    const std::pair<std::size_t, int> cases[] = {{0, 0},      {655, 0},    {656, 1},   {6554, 10},
                                                 {45875, 69}, {45876, 70}, {65535, 99}};
    for (auto [n, percent] : cases) {
        auto ring = std::make_unique<RxRing>();
        ring->Fill(counting(n));
        EXPECT_EQ(ring->RingFillPercent(), percent) << n;
    }
}

TEST(RxRing, EmptyingDiscardsEverythingWaiting) {
    auto ring = std::make_unique<RxRing>();
    ring->Fill(counting(100));
    ring->Empty();
    EXPECT_TRUE(ring->empty());
    EXPECT_EQ(ring->RingFillPercent(), 0);
}

}  // namespace
}  // namespace tarvik
