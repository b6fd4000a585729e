#include "RateLimiter.h"

#include <gtest/gtest.h>

using maker::RateLimiter;
using namespace std::chrono_literals;

namespace {

const RateLimiter::Time start{};

int allowedInARow(RateLimiter& limiter, const std::string& client, RateLimiter::Time at) {
    int n = 0;
    while (n < 1000 && limiter.allow(client, at))
        ++n;
    return n;
}

} // namespace

TEST(RateLimiter, AllowsABurstThenRefillsAtTheRate) {
    RateLimiter limiter(2, 5); // 2 a second, bursts of 5
    EXPECT_EQ(allowedInARow(limiter, "10.0.0.1", start), 5);
    EXPECT_FALSE(limiter.allow("10.0.0.1", start + 499ms));
    EXPECT_TRUE(limiter.allow("10.0.0.1", start + 500ms));
    EXPECT_FALSE(limiter.allow("10.0.0.1", start + 500ms));
    // A long pause refills only up to the burst.
    EXPECT_EQ(allowedInARow(limiter, "10.0.0.1", start + 1h), 5);
}

TEST(RateLimiter, KeepsClientsApart) {
    RateLimiter limiter(1, 3);
    EXPECT_EQ(allowedInARow(limiter, "a", start), 3);
    EXPECT_EQ(allowedInARow(limiter, "b", start), 3);
}

TEST(RateLimiter, AClockSteppingBackHandsOutNothing) {
    RateLimiter limiter(1, 2);
    EXPECT_EQ(allowedInARow(limiter, "a", start + 10s), 2);
    EXPECT_FALSE(limiter.allow("a", start));
    EXPECT_FALSE(limiter.allow("a", start + 10s));
    EXPECT_TRUE(limiter.allow("a", start + 11s));
}

TEST(RateLimiter, BoundsItsTableOfClients) {
    RateLimiter limiter(1, 2, 2);
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_TRUE(limiter.allow("b", start));
    // Both tracked clients are still refilling: a third is refused rather than tracked.
    EXPECT_FALSE(limiter.allow("c", start + 500ms));
    EXPECT_EQ(limiter.trackedClients(), 2u);
    // Once they are idle (full again) they are forgotten and make room.
    EXPECT_TRUE(limiter.allow("c", start + 2s));
    EXPECT_EQ(limiter.trackedClients(), 1u);
}

TEST(RateLimiter, ARateOfZeroTurnsTheLimitOff) {
    RateLimiter limiter(0, 1);
    EXPECT_EQ(allowedInARow(limiter, "a", start), 1000);
    EXPECT_EQ(limiter.trackedClients(), 0u);
}
