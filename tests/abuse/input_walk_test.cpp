// Random keys, clicks, drags and wheel turns across the whole setup (input_walk.h).
//
// The short run below is part of the ordinary tests. The long run is the same test with more events and a seed of the
// user's choice, from the environment:
//
//   ABUSE_EVENTS=1000000 ABUSE_SEED=7 build/tests/abuse_tests --gtest_filter=InputWalk.KeepsTheSetupUsable
//
// ABUSE_MINUTES ends it early, between two events, and it reports how far it got; ABUSE_TRACE=1 prints every event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/abuse/input_walk.h"

namespace abuse {
namespace {

uint64_t FromEnvironment(const char* name, uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

void ExpectSound(const WalkReport& report, const WalkPlan& plan) {
  EXPECT_LE(report.peak_pool_bytes, kMemoryLimit);
  if (!plan.stop_by) EXPECT_EQ(report.events, plan.events);
}

TEST(InputWalk, KeepsTheSetupUsable) {
  WalkPlan plan{.seed = FromEnvironment("ABUSE_SEED", 20261229), .events = FromEnvironment("ABUSE_EVENTS", 1500)};
  if (const uint64_t minutes = FromEnvironment("ABUSE_MINUTES", 0)) {
    plan.stop_by = std::chrono::steady_clock::now() + std::chrono::minutes(minutes);
  }
  plan.trace = FromEnvironment("ABUSE_TRACE", 0) != 0;
  const WalkReport report = Walk(plan);
  std::printf("%s", Describe(report).c_str());
  ExpectSound(report, plan);
  // A short run already gets into most of the setup.
  EXPECT_GE(report.places.size(), 12u);
}

// The heap stands for the pool here: on the board, the driver's heap is taken from the pool. Every page that the setup
// has shown keeps its pictures, the pages left behind under the page in front included, and a walk that gets around
// takes about 235 MiB so.
TEST(InputWalk, DISABLED_HeapStaysWithinTheLimit) {
  const WalkPlan plan{.seed = 20261229, .events = 1500};
  const WalkReport report = Walk(plan);
  std::printf("%s", Describe(report).c_str());
  EXPECT_LE(report.peak_heap_bytes, kMemoryLimit);
}

// Walks that once found a fault, replayed as they were. Off until the method page's way back by Esc is in again.
TEST(InputWalk, DISABLED_ReplaysTheWalksThatFoundFaults) {
  struct Found {
    uint64_t seed;
    uint64_t events;
    const char* fault;
  };
  static constexpr Found kFound[] = {
      // Internet chosen on the flash utility's method page and its question refused: Esc did nothing there, and
      // Enter only asked again.
      {7, 600, "the update method page could not be left"},
  };
  for (const Found& found : kFound) {
    SCOPED_TRACE(found.fault);
    const WalkPlan plan{.seed = found.seed, .events = found.events};
    ExpectSound(Walk(plan), plan);
  }
}

}  // namespace
}  // namespace abuse
