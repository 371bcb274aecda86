// A user who never stops: a seeded random stream of keys, clicks, drags and wheel turns across every page and dialog
// of the graphical setup on a whole simulated board, at 1024x768. Each power-on runs in a process of its own; when the
// board boots, resets or powers off, the walk powers it on again and goes on with the stream where it was.
//
// It checks, as it goes, that nothing crashes (the sanitizers end the power-on), that the virtual clock and the loop
// keep going, that every so often Esc brings the user back to a tab of the frame or to the easy page within a bound,
// and that memory stays within a limit. The same seed gives the same stream.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace abuse {

struct WalkPlan {
  uint64_t seed = 1;
  uint64_t events = 3000;
  // The walk ends early at this wall-clock time, between two events, and reports how far it got.
  std::optional<std::chrono::steady_clock::time_point> stop_by;
  bool trace = false;  // Prints every event.
};

struct WalkReport {
  uint64_t events = 0;
  uint64_t power_ons = 0;
  // Every page and dialog seen, and the ends of power-ons ("booted", "cold reset"...), with how often.
  std::map<std::string, uint64_t> places;
  uint64_t peak_pool_bytes = 0;
  // What the process holds on its heap beyond what the simulated board held before the setup's driver was loaded; the
  // pool is on the heap too.
  uint64_t peak_heap_bytes = 0;
  uint64_t board_heap_bytes = 0;
  // The least and the most that the heap held at the checks of one power-on after its first few, over all power-ons:
  // memory that levels off keeps these close.
  uint64_t settled_heap_low = 0;
  uint64_t settled_heap_high = 0;
  uint64_t returns_checked = 0;  // Times that Esc was shown to bring the user back.
  double seconds = 0;
};

// Memory that the setup may take at 1024x768.
inline constexpr uint64_t kMemoryLimit = uint64_t{128} << 20;

// Runs the walk; failures are reported to GoogleTest, with the seed and the number of the event where they happened.
WalkReport Walk(const WalkPlan& plan);

std::string Describe(const WalkReport& report);

}  // namespace abuse
