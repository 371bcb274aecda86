#include "tests/abuse/input_walk.h"

#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "board/fan_optimizer/fan_optimizer.h"
#include "board/flash_driver/flash_driver.h"
#include "board/hardware_monitor/hardware_monitor.h"
#include "board/onscreen_keyboard/onscreen_keyboard.h"
#include "engine/post_status.h"
#include "gui/capture/screenshot.h"
#include "gui/clock/date_time_page.h"
#include "gui/dialogs/edit_box_dialog.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/easy/easy_state.h"
#include "gui/events/menu_events.h"
#include "gui/exit/change_log.h"
#include "gui/exit/outside.h"
#include "gui/fans/fan_page.h"
#include "gui/favorites/favorites.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/tabs.h"
#include "gui/menu/page_display.h"
#include "gui/pages/boot_menu.h"
#include "gui/pages/front_pages.h"
#include "gui/pages/language_list.h"
#include "gui/profiles/profile_page.h"
#include "platform/services.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/power_cycle.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"
#include "toolkit/core/input_router.h"
#include "toolkit/core/view.h"
#include "update/flash_utility.h"
#include "update/network_page.h"

namespace abuse {
namespace {

namespace key = sim::key;
using sim::Outcome;
using Clock = std::chrono::steady_clock;

constexpr sim::Resolution kScreen = {1024, 768};

// Every so many events, Esc must bring the user back within so many presses (CheckReturn).
constexpr uint64_t kReturnCheckInterval = 200;
constexpr int kKeysToReturn = 24;
// The checks of a power-on before its heap counts as settled: the pages are built as they are first opened.
constexpr uint64_t kUnsettledChecks = 1;
// An event that takes longer than this on the wall clock has hung the loop.
constexpr unsigned kHangSeconds = 120;
// More keys than this waiting in the keyboard mean that nothing reads them.
constexpr size_t kUnreadKeys = 32;
// The first page must be up this soon after power-on, and a boot or a new session this soon after the setup ended.
constexpr auto kSetupOpens = 30s;

// The names of the files of the board's drivers that the walk starts besides those of SimBoard.
constexpr UINT32 kOtherDriverFiles = 0xAB05E;

// What the power-ons share with the walk that started them: the child writes, the parent reads once it has ended.
struct Shared {
  uint64_t events;
  uint64_t power_ons;
  uint64_t peak_pool;
  uint64_t peak_heap;
  uint64_t board_heap;
  uint64_t settled_low;
  uint64_t settled_high;
  uint64_t returns;
  uint32_t place_count;
  bool stop;  // The child could not go on: the setup never opened.
  struct Place {
    char name[56];
    uint64_t count;
  } places[512];
};

Shared* gShared = nullptr;

void CountPlace(const std::string& name) {
  for (uint32_t i = 0; i < gShared->place_count; ++i) {
    if (name == gShared->places[i].name) {
      ++gShared->places[i].count;
      return;
    }
  }
  if (gShared->place_count == std::size(gShared->places)) return;
  Shared::Place& place = gShared->places[gShared->place_count++];
  std::snprintf(place.name, sizeof(place.name), "%s", name.c_str());
  place.count = 1;
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Running: return "running";
    case Outcome::Returned: return "end: POST flow returned";
    case Outcome::Booted: return "end: booted";
    case Outcome::Halted: return "end: halted";
    case Outcome::ColdReset: return "end: cold reset";
    case Outcome::WarmReset: return "end: warm reset";
    case Outcome::Shutdown: return "end: power off";
  }
  return "end: ?";
}

// The page or dialog in front, by name.
std::string PlaceNow() {
  if (!gInGraphicalSetup) return "outside the setup";
  const MENU_NODE* shown = GetShownPage();
  if (!shown) return "no page";
  if (shown == gAdvancedFrame) {
    char name[48];
    std::snprintf(name, sizeof(name), "frame form %u%s", unsigned{gCurrentFormId},
                  FindTabByFormId(gCurrentFormId) ? " (tab)" : "");
    return name;
  }
  const std::pair<MENU_NODE* const*, const char*> named[] = {
      {&gEasyPage, "easy page"},          {&gFrontPage, "front page"},           {&gBootOrderPage, "boot order"},
      {&gBootNowPage, "boot now"},        {&gBootMenuPage, "boot menu"},         {&gFavoritesPage, "favourites editor"},
      {&gFanPage, "fan control"},         {&gLastModifiedPage, "change log"},    {&gSaveResetPage, "save and reset"},
      {&gProfilePage, "profiles"},        {&gLanguagePopup, "language"},         {&gScreenshotChooser, "screenshot"},
      {&gQyFlashPage, "flash utility"},   {&gUpdateMethodPage, "update method"}, {&gNetworkPage, "flash network"},
      {&gMessageBoxPage, "message box"},  {&gOptionPopupPage, "option dialog"},  {&gPasswordPage, "password dialog"},
      {&gEditBoxPage, "edit box dialog"}, {&gProgressPage, "progress dialog"},   {&gFaqPopup, "frame help"},
      {&gQyFaqPopup, "easy help"},
  };
  if (shown == GetDateTimePage()) return "date and time";
  for (const auto& [page, name] : named) {
    if (*page == shown) return name;
  }
  char name[48];
  std::snprintf(name, sizeof(name), "page record %u", unsigned{shown->record_id});
  return name;
}

// A tab of the frame or the easy page, with nothing in front of it.
bool AtHome() {
  const MENU_NODE* shown = GetShownPage();
  if (!gInGraphicalSetup || !shown) return false;
  return shown == gEasyPage || (shown == gAdvancedFrame && FindTabByFormId(gCurrentFormId));
}

uint64_t HeapBytes() { return __sanitizer_get_current_allocated_bytes(); }

// The views that the pointer can reach on the root in front: visible, on screen and taking the pointer or the focus.
void CollectTargets(CView& view, std::vector<SkIRect>& targets) {
  if (!view.IsVisible()) return;
  SkIRect rect = view.GetRect();
  const ViewOptions& options = view.Options();
  if ((options.pointer_target || options.focusable) && rect.intersect(SkIRect::MakeWH(kScreen.width, kScreen.height)) &&
      !rect.isEmpty()) {
    targets.push_back(rect);
  }
  for (const Ref<CView>& child : view.Children()) CollectTargets(*child, targets);
}

// The user's next move, weighted so that the walk gets around: mostly the keys that move and choose, and clicks on
// what is on screen.
class Stream {
 public:
  Stream(uint64_t seed, uint64_t power_on) {
    std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                           static_cast<uint32_t>(power_on)};
    random_.seed(sequence);
  }

  int Below(size_t bound) { return Below(static_cast<int>(bound)); }
  int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  bool OneIn(int n) { return Below(n) == 0; }

  // Does one thing to the board and says what.
  std::string Act(SimBoard& machine) {
    struct Choice {
      int weight;
      std::string (Stream::*act)(SimBoard&);
    };
    static constexpr Choice kChoices[] = {
        {46, &Stream::PressKey}, {22, &Stream::ClickTarget},  {6, &Stream::DragTarget},
        {5, &Stream::TurnWheel}, {3, &Stream::ClickAnywhere}, {2, &Stream::Hover},
    };
    int total = 0;
    for (const Choice& choice : kChoices) total += choice.weight;
    int pick = Below(total);
    for (const Choice& choice : kChoices) {
      if (pick < choice.weight) return (this->*choice.act)(machine);
      pick -= choice.weight;
    }
    return {};
  }

  // How long the user waits before the next move: mostly a moment, sometimes long enough for a slide to end.
  sim::Duration Pause() {
    if (OneIn(8)) return std::chrono::milliseconds(600 + Below(1400));
    return std::chrono::milliseconds(30 + Below(250));
  }

 private:
  std::string PressKey(SimBoard& machine) {
    struct Weighted {
      int weight;
      sim::Key key;
      const char* name;
    };
    static const Weighted kKeys[] = {
        {14, key::kEnter, "Enter"},
        {9, key::kEscape, "Esc"},
        {8, key::kUp, "Up"},
        {8, key::kDown, "Down"},
        {6, key::kLeft, "Left"},
        {6, key::kRight, "Right"},
        {5, key::kTab, "Tab"},
        {2, key::Shift(key::kTab), "Shift+Tab"},
        {2, key::kPageUp, "PageUp"},
        {2, key::kPageDown, "PageDown"},
        {1, key::kHome, "Home"},
        {1, key::kEnd, "End"},
        {3, u'+', "+"},
        {3, u'-', "-"},
        {2, key::kSpace, "Space"},
        {1, key::kBackspace, "Backspace"},
        {1, key::kDelete, "Delete"},
        {1, key::kInsert, "Insert"},
        {1, key::Control(u's'), "Ctrl+S"},
        {1, key::Alt(u'x'), "Alt+X"},
    };
    const int f_weight = 12;  // Shared by F1 to F12.
    const int text_weight = 6;
    int total = f_weight + text_weight;
    for (const Weighted& it : kKeys) total += it.weight;
    int pick = Below(total);
    for (const Weighted& it : kKeys) {
      if (pick < it.weight) {
        machine.keyboard->Press(it.key);
        return it.name;
      }
      pick -= it.weight;
    }
    if (pick < f_weight) {
      const int number = 1 + Below(12);
      machine.keyboard->Press(key::F(number));
      return "F" + std::to_string(number);
    }
    static constexpr char16_t kTyped[] = u"0123456789abcdefxyzAZ .:/-_";
    const char16_t typed = kTyped[Below(std::size(kTyped) - 1)];
    machine.keyboard->Press(typed);
    return std::string("type '") + static_cast<char>(typed) + "'";
  }

  // A point inside one of the views that take the pointer, near its middle more often than not.
  std::optional<sim::Position> PointOnTarget() {
    std::vector<SkIRect> targets;
    if (CView* root = CInputRouter::GetInstance().GetRootView()) CollectTargets(*root, targets);
    if (targets.empty()) return std::nullopt;
    // Later views lie in front; the front ones are what a user sees and aims at.
    const size_t count = targets.size();
    const size_t index = OneIn(2)
                             ? count - 1 - static_cast<size_t>(Below(static_cast<int>(std::min<size_t>(count, 24))))
                             : static_cast<size_t>(Below(static_cast<int>(count)));
    const SkIRect& rect = targets[index];
    if (OneIn(2)) return sim::Position{rect.centerX(), rect.centerY()};
    return sim::Position{rect.left() + Below(rect.width()), rect.top() + Below(rect.height())};
  }

  sim::Position Anywhere() { return {Below(static_cast<int>(kScreen.width)), Below(static_cast<int>(kScreen.height))}; }

  static std::string At(const char* what, sim::Position at) {
    return std::string(what) + " " + std::to_string(at.x) + "," + std::to_string(at.y);
  }

  std::string ClickTarget(SimBoard& machine) {
    const sim::Position at = PointOnTarget().value_or(Anywhere());
    const bool secondary = OneIn(12);
    machine.pointer->Click(at, secondary ? sim::Button::Secondary : sim::Button::Primary);
    return At(secondary ? "right-click" : "click", at);
  }

  std::string ClickAnywhere(SimBoard& machine) {
    const sim::Position at = Anywhere();
    machine.pointer->Click(at);
    return At("click", at);
  }

  // Sliders, fan curves and lists are dragged from a point on them, mostly not far.
  std::string DragTarget(SimBoard& machine) {
    const sim::Position from = PointOnTarget().value_or(Anywhere());
    const int reach = OneIn(4) ? 600 : 120;
    const sim::Position to = {std::clamp(from.x + Below(2 * reach) - reach, 0, static_cast<int>(kScreen.width) - 1),
                              std::clamp(from.y + Below(2 * reach) - reach, 0, static_cast<int>(kScreen.height) - 1)};
    machine.pointer->Drag(from, to);
    return At("drag", from) + " to " + std::to_string(to.x) + "," + std::to_string(to.y);
  }

  std::string TurnWheel(SimBoard& machine) {
    const sim::Position at = PointOnTarget().value_or(Anywhere());
    const auto notches = static_cast<INT8>(OneIn(2) ? 1 + Below(3) : -1 - Below(3));
    machine.pointer->MoveTo(at);
    machine.pointer->Wheel(notches);
    return At("wheel", at) + " by " + std::to_string(notches);
  }

  std::string Hover(SimBoard& machine) {
    const sim::Position at = PointOnTarget().value_or(Anywhere());
    machine.pointer->MoveTo(at);
    return At("move", at);
  }

  std::mt19937_64 random_;
};

// The wall clock's watchdog: an event that does not come back in time is a hang.
void OnHang(int) {
  static constexpr char kMessage[] = "\nThe setup hung: an event did not return within the watchdog's time.\n";
  static_cast<void>(write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1));
  _exit(3);
}

class PowerOn {
 public:
  explicit PowerOn(const WalkPlan& plan) : plan_(plan), stream_(plan.seed, gShared->power_ons) {}

  void Run() {
    const bool first = gShared->power_ons++ == 0;
    LoadOtherDrivers();
    sim::Disk disk;
    disk.Files().AddFile(u"\\system.efi", machine_.firmware.MakeApplication("system"));
    if (first) {
      StoreBootOption(1, MakeOption(disk.PathTo(u"\\system.efi")));
      StoreOrder({1});
    }
    // What the simulated board holds before the setup's driver is loaded is not the setup's.
    board_heap_ = HeapBytes();
    gShared->board_heap = std::max(gShared->board_heap, board_heap_);
    machine_.PowerOn();
    // The on-screen keyboard is another driver's, which the boot manager starts once the consoles are there.
    if (board::OnScreenKeyboardEntry(nullptr, gST) != EFI_SUCCESS) {
      ADD_FAILURE() << "the on-screen keyboard did not start";
      return;
    }
    machine_.keyboard->Press(key::kDelete);
    machine_.firmware.Start([this] { machine_.Post().RunPostFlow(); });
    if (!machine_.firmware.RunUntil([] { return gInGraphicalSetup; }, kSetupOpens)) {
      ADD_FAILURE() << Where() << "the setup did not open after power-on; " << OutcomeName(Outcome());
      gShared->stop = true;
      return;
    }
    std::signal(SIGALRM, OnHang);
    WalkOn();
    alarm(0);
  }

 private:
  void LoadOtherDrivers() {
    const auto file = [](UINT16 number) { return sim::FirmwareFile{{kOtherDriverFiles, number}}; };
    ASSERT_EQ(machine_.firmware.LoadDriver(board::HardwareMonitorEntry, file(1)), EFI_SUCCESS);
    ASSERT_EQ(machine_.firmware.LoadDriver(board::FanOptimizerEntry, file(2)), EFI_SUCCESS);
    ASSERT_EQ(machine_.firmware.LoadDriver(board::FlashDriverEntry, file(3)), EFI_SUCCESS);
  }

  void WalkOn() {
    while (Going()) {
      if (!InSetupOrEnded()) return;
      if (Outcome() != sim::Outcome::Running) break;
      Step();
      if (testing::Test::HasFailure()) return;
      if (gShared->events % kReturnCheckInterval == 0 && !CheckReturn()) return;
    }
    // The walk ends where the user can go home from.
    if (!Going() && gInGraphicalSetup && Outcome() == sim::Outcome::Running && !CheckReturn()) return;
    if (Outcome() != sim::Outcome::Running) CountPlace(OutcomeName(Outcome()));
  }

  bool Going() const { return gShared->events < plan_.events && !(plan_.stop_by && Clock::now() >= *plan_.stop_by); }

  sim::Outcome Outcome() const { return machine_.firmware.CurrentOutcome(); }

  std::string Where() const {
    return "seed " + std::to_string(plan_.seed) + ", power-on " + std::to_string(gShared->power_ons) + ", event " +
           std::to_string(gShared->events) + " (last: " + last_ + "), at " + PlaceNow() + ": ";
  }

  // Between sessions the POST flow goes on by itself: into the setup again, or to a boot.
  bool InSetupOrEnded() {
    if (gInGraphicalSetup) return true;
    alarm(kHangSeconds);
    const bool settled = machine_.firmware.RunUntil(
        [this] { return gInGraphicalSetup || Outcome() != sim::Outcome::Running; }, kSetupOpens);
    if (!settled) {
      ADD_FAILURE() << Where() << "the setup ended, and neither came back nor booted";
      return false;
    }
    if (gInGraphicalSetup) CountPlace("setup entered again");
    return true;
  }

  void Step() {
    alarm(kHangSeconds);
    last_ = stream_.Act(machine_);
    ++gShared->events;
    machine_.firmware.RunFor(stream_.Pause());
    ForgetRecords();
    Measure();
    if (plan_.trace) {
      std::fprintf(stderr, "%llu %s -> %s, heap %.1f MiB\n", static_cast<unsigned long long>(gShared->events),
                   last_.c_str(), PlaceNow().c_str(), static_cast<double>(HeapBytes() - board_heap_) / (1 << 20));
    }
    CountPlace(PlaceNow());
    if (machine_.keyboard->Pending() > kUnreadKeys) {
      ADD_FAILURE() << Where() << "the setup has stopped reading keys: " << machine_.keyboard->Pending() << " wait";
    }
  }

  // The simulated board keeps a record of every transfer to the screen, trace and write, which a long walk would see
  // grow without end; that memory is not the setup's.
  void ForgetRecords() {
    machine_.screen->ForgetTransfers();
    machine_.firmware.VariableWrites().clear();
    machine_.firmware.Machine().traces.clear();
    machine_.firmware.Machine().port_writes.clear();
  }

  void Measure() {
    gShared->peak_pool = std::max<uint64_t>(gShared->peak_pool, machine_.firmware.PoolBytes());
    gShared->peak_heap = std::max(gShared->peak_heap, HeapBytes() - std::min(HeapBytes(), board_heap_));
    if (machine_.firmware.PoolBytes() > kMemoryLimit) {
      ADD_FAILURE() << Where() << "the pool holds " << machine_.firmware.PoolBytes() << " bytes";
    }
  }

  // Esc, pressed again and again, brings the user back to a tab or the easy page, unless the board leaves the setup.
  // A question that Esc raises is answered with Enter.
  // A page that takes no Esc (the flash utility's choice of method) is left forward, by a choice on it.
  bool CheckReturn() {
    static constexpr sim::Key kForward[] = {key::kEnter, key::kEnter, key::kTab, key::kLeft, key::kRight};
    for (int i = 0; i < kKeysToReturn && !AtHome(); ++i) {
      const std::string before = PlaceNow();
      if (!PressToReturn(key::kEscape)) return true;
      // Leaving a page may ask first (the flash utility does); the user says yes.
      if (GetShownPage() == gMessageBoxPage && !PressToReturn(key::kEnter)) return true;
      if (PlaceNow() != before) continue;
      CountPlace("takes no Esc: " + before);
      if (!PressToReturn(kForward[stream_.Below(std::size(kForward))])) return true;
    }
    if (!AtHome()) {
      ADD_FAILURE() << Where() << "Esc does not lead back; keys not read: " << machine_.keyboard->Pending();
      return false;
    }
    ++gShared->returns;
    const uint64_t heap = HeapBytes() - std::min(HeapBytes(), board_heap_);
    if (++checks_ > kUnsettledChecks) {
      gShared->settled_low = gShared->settled_low ? std::min(gShared->settled_low, heap) : heap;
      gShared->settled_high = std::max(gShared->settled_high, heap);
    }
    return true;
  }

  // False when the setup has ended.
  bool PressToReturn(sim::Key pressed) {
    alarm(kHangSeconds);
    machine_.keyboard->Press(pressed);
    machine_.firmware.RunFor(700ms);
    if (plan_.trace) std::fprintf(stderr, "  going home: %s\n", PlaceNow().c_str());
    return gInGraphicalSetup && Outcome() == sim::Outcome::Running;
  }

  const WalkPlan& plan_;
  Stream stream_;
  SimBoard machine_{{}, {kScreen}};
  std::string last_ = "none";
  uint64_t checks_ = 0;
  uint64_t board_heap_ = 0;
};

}  // namespace

WalkReport Walk(const WalkPlan& plan) {
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    ADD_FAILURE() << "no shared memory for the walk";
    return {};
  }
  gShared = new (memory) Shared{};
  const auto start = Clock::now();
  while (gShared->events < plan.events && !(plan.stop_by && Clock::now() >= *plan.stop_by) && !gShared->stop &&
         !testing::Test::HasFailure()) {
    const uint64_t before = gShared->events;
    sim::PowerCycle([&plan] { PowerOn(plan).Run(); });
    if (gShared->events == before && gShared->power_ons > 1 && !testing::Test::HasFailure()) {
      ADD_FAILURE() << "a power-on took no event; the walk would go round for ever";
      break;
    }
  }
  WalkReport report;
  report.events = gShared->events;
  report.power_ons = gShared->power_ons;
  for (uint32_t i = 0; i < gShared->place_count; ++i) report.places[gShared->places[i].name] = gShared->places[i].count;
  report.peak_pool_bytes = gShared->peak_pool;
  report.peak_heap_bytes = gShared->peak_heap;
  report.board_heap_bytes = gShared->board_heap;
  report.settled_heap_low = gShared->settled_low;
  report.settled_heap_high = gShared->settled_high;
  report.returns_checked = gShared->returns;
  report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  munmap(memory, sizeof(Shared));
  gShared = nullptr;
  return report;
}

std::string Describe(const WalkReport& report) {
  const auto mib = [](uint64_t bytes) {
    char text[24];
    std::snprintf(text, sizeof(text), "%.2f MiB", static_cast<double>(bytes) / (1 << 20));
    return std::string(text);
  };
  std::string text = std::to_string(report.events) + " events in " + std::to_string(report.power_ons) + " power-ons, " +
                     std::to_string(static_cast<int>(report.seconds)) + " s; " + std::to_string(report.places.size()) +
                     " places; peak pool " + mib(report.peak_pool_bytes) + ", peak heap of the setup " +
                     mib(report.peak_heap_bytes) + " over the board's " + mib(report.board_heap_bytes) +
                     ", settled heap " + mib(report.settled_heap_low) + " to " + mib(report.settled_heap_high) + "; " +
                     std::to_string(report.returns_checked) + " returns by Esc\n";
  for (const auto& [place, count] : report.places) text += "  " + place + ": " + std::to_string(count) + "\n";
  return text;
}

}  // namespace abuse
