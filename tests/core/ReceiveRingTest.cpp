/*
 * Checks that the receive ring keeps bytes in order, refuses what does not fit and reports how
 * full it is. Each test fills a new ring with a known pattern and compares what take() returns
 * with it.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/ReceiveRing.h"

namespace tarvik {
namespace {

// Steps of 7 modulo 256 run 0, 7, up to 252, then 3, so neighbours differ and a lost or swapped
// byte shows.
std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7);
    return v;
}

// Of 70000 bytes the first 65535 stay and the last 4465 are dropped; what is already waiting is
// never overwritten.
TEST(ReceiveRing, KeepsAtMost65535AndDropsWhatArrivesWhileFull) {
    auto ring = std::make_unique<ReceiveRing>();
    const auto bytes = counting(70000);
    EXPECT_EQ(ring->fill(bytes), 65535u);
    EXPECT_EQ(ring->waiting(), 65535u);
    EXPECT_EQ(ring->fillPercent(), 99);
    EXPECT_EQ(ring->fill(bytes), 0u);
    for (std::size_t i = 0; i < 65535; ++i) ASSERT_EQ(ring->take(), bytes[i]) << i;
    EXPECT_TRUE(ring->empty());
}

TEST(ReceiveRing, IndexesWrapAroundAndOrderIsKept) {
    auto ring = std::make_unique<ReceiveRing>();
    const auto first = counting(60000);
    ring->fill(first);
    for (int i = 0; i < 60000; ++i) ring->take();
    // The second fill runs past the end of the slots and on from their start.
    const auto second = counting(20000);
    ring->fill(second);
    EXPECT_EQ(ring->waiting(), 20000u);
    // The room left is counted across the wrap too.
    const auto third = counting(50000);
    // 45535 bytes still fit, so the last 4465 of the 50000 are dropped.
    EXPECT_EQ(ring->fill(third), 65535u - 20000u);
    for (std::size_t i = 0; i < second.size(); ++i) ASSERT_EQ(ring->take(), second[i]);
    for (std::size_t i = 0; i < 65535u - 20000u; ++i) ASSERT_EQ(ring->take(), third[i]);
    EXPECT_TRUE(ring->empty());
}

// The share is of 65536: 655 bytes are 0.9995 percent and give 0, 656 are just over 1, and even a
// full ring gives 99.
TEST(ReceiveRing, FillPercentRoundsDown) {
    const std::pair<std::size_t, int> cases[] = {{0, 0},      {655, 0},    {656, 1},   {6554, 10},
                                                 {45875, 69}, {45876, 70}, {65535, 99}};
    for (auto [n, percent] : cases) {
        auto ring = std::make_unique<ReceiveRing>();
        ring->fill(counting(n));
        EXPECT_EQ(ring->fillPercent(), percent) << n;
    }
}

TEST(ReceiveRing, EmptyingDiscardsEverythingWaiting) {
    auto ring = std::make_unique<ReceiveRing>();
    ring->fill(counting(100));
    ring->discardAll();
    EXPECT_TRUE(ring->empty());
    EXPECT_EQ(ring->fillPercent(), 0);
}

}  // namespace
}  // namespace tarvik
