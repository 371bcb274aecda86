// Entering and leaving the graphical setup on the simulated board, as the POST flow and other drivers do.
#include <gmock/gmock.h>

#include "boot/post_services.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "engine/variables/cache.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/events/menu_events.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/tabs.h"
#include "gui/menu/page_display.h"
#include "gui/session/pointer_source.h"
#include "gui/session/session.h"
#include "platform/owners.h"
#include "platform/protocols/post_milestones.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_config.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/setup.h"
#include "tests/gui/session/session.forms.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"
#include "toolkit/core/input_router.h"
#include "toolkit/core/screen_scale.h"

namespace {

using sim::Outcome;
using testing::ElementsAre;
using testing::FieldsAre;
namespace key = sim::key;

constexpr uint32_t kBlack = 0x000000;  // As the screen holds it.

class SessionTest : public testing::Test {
 protected:
  explicit SessionTest(std::set<BoardPart> without = {}, std::vector<sim::Resolution> modes = {{1024, 768}})
      : machine(std::move(without), std::move(modes)) {
    entering_.CreateProtocolNotify(
        kSetupEnteringGuid, [](EFI_EVENT, void* count) EFIAPI { ++*static_cast<int*>(count); }, &announcements);
  }

  ~SessionTest() override {
    gHorizontalScale = gVerticalScale = 1;
    gSessionLanguage.clear();
    gSessionStartValues.clear();
  }

  // Runs the setup `times` times in one power-on; each session ends when the test quits its loop.
  void Start(int times = 1) {
    machine.firmware.Start([this, times] {
      for (int i = 0; i < times; ++i) results.push_back(RunGraphicalSetup());
    });
    Settle();
  }

  void Settle() { machine.firmware.RunFor(300ms); }

  void Leave() {
    CApplication::GetInstance().Quit();
    Settle();
  }

  // The advanced frame is up at the tab of that form: its page is in front and holds the focus.
  static bool ShowsTab(EFI_FORM_ID form_id) {
    MENU_NODE* page = FindPageNodeByFormId(form_id);
    const CView* view = page ? page->View() : nullptr;
    if (!view || !view->IsVisible() || GetShownPage() != gAdvancedFrame || gShownEnginePage != page) return false;
    if (gCurrentFormId != form_id || gCurrentPageId != page->item->page_id) return false;
    for (const CView* focus = CInputRouter::GetInstance().Focus().GetFocus(); focus; focus = focus->GetParent()) {
      if (focus == view) return true;
    }
    return false;
  }

  // The black backdrop under the pages shows nowhere but in a few corners of the artwork.
  bool ScreenIsDrawn() const {
    const sim::Resolution size = machine.screen->Size();
    return machine.screen->Count(kBlack) < size_t{size.width} * size.height / 10;
  }

  bool InSession() const { return gInGraphicalSetup && machine.firmware.CurrentOutcome() == Outcome::Running; }

  SimBoard machine;
  int announcements = 0;
  std::vector<EFI_STATUS> results;

 private:
  Event entering_;
};

TEST_F(SessionTest, IsEnteredAndLeftTwiceInOnePowerOn) {
  machine.PowerOn();
  gPostStatus = PostStatus::EnteringSetup;
  Start(2);
  ASSERT_TRUE(InSession());
  EXPECT_TRUE(gSessionPrepared);
  EXPECT_TRUE(ShowsTab(frame_form::kStartTab));
  EXPECT_EQ(gPostStatus, PostStatus::InSetup);
  EXPECT_EQ(announcements, 2);
  ASSERT_EQ(gSessionStartValues.size(), VariableCount());
  const std::string language = gSessionLanguage;
  EXPECT_FALSE(language.empty());

  // What the first entry saw stays: the change log compares with it.
  const auto setup = FindVariable(kSetupVariableName, kSetupVariableGuid).value();
  const Buffer at_start = gSessionStartValues[setup];
  gVariableCache.Write(setup, 0, BytesOf(UINT32{0x5A5A5A5A}));
  Leave();
  ASSERT_THAT(results, ElementsAre(EFI_SUCCESS));
  EXPECT_TRUE(InSession());
  EXPECT_TRUE(gSessionPrepared);
  EXPECT_TRUE(ShowsTab(frame_form::kStartTab));  // The frame was built afresh.
  EXPECT_EQ(announcements, 2);                   // Once in a power-on.
  EXPECT_EQ(gSessionStartValues[setup], at_start);
  EXPECT_EQ(gSessionLanguage, language);

  Leave();
  EXPECT_THAT(results, ElementsAre(EFI_SUCCESS, EFI_SUCCESS));
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Returned);
  EXPECT_FALSE(gInGraphicalSetup);
  EXPECT_FALSE(gSessionPrepared);
  EXPECT_FALSE(gVariableCache.Exists());  // The engine's data went with the session.
}

TEST_F(SessionTest, LeavingWhenAChangeNeedsItResetsTheMachine) {
  machine.PowerOn();
  Start();
  ASSERT_TRUE(InSession());
  gResetRequired = true;
  Leave();
  // The board's reset register has its reset bit set, so the full reset goes through it.
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::ColdReset);
}

TEST_F(SessionTest, LeavingWithoutSavingTakesTheFirstLanguageBack) {
  machine.PowerOn();
  Start();
  ASSERT_TRUE(InSession());
  const std::string first = gSessionLanguage;
  gPlatformLangCache = "fr-FR";
  LeaveGraphicalSession();
  EXPECT_EQ(gPlatformLangCache, first);
  Leave();
}

TEST_F(SessionTest, HandsThePostDialogsToGraphicalOnesWhileItRuns) {
  machine.PowerOn();
  POST_SERVICES_PROTOCOL& post = machine.Post();
  Start();
  ASSERT_TRUE(InSession());
  EXPECT_EQ(post.ShowPostMenu, &ShowGraphicalPostMenu);
  EXPECT_EQ(post.ShowPostMessageBox, &ShowMessageBoxTexts);
  EXPECT_EQ(post.ShowPostInfoBox, &ShowGraphicalInfoBox);
  EXPECT_NE(post.StartPostProgress, &StartPostProgress);
  EXPECT_EQ(post.StartPostProgress(0, 0, 100, 10, 5), EFI_SUCCESS);
  EXPECT_EQ(post.AdvancePostProgress(), EFI_SUCCESS);
  Leave();
  EXPECT_EQ(post.ShowPostMenu, &ShowPostMenu);
  EXPECT_EQ(post.ShowPostMessageBox, &ShowPostMessageBox);
  EXPECT_EQ(post.ShowPostInfoBox, &ShowPostInfoBox);
  EXPECT_EQ(post.StartPostProgress, &StartPostProgress);
  EXPECT_EQ(post.AdvancePostProgress, &AdvancePostProgress);
}

// Nothing on the black backdrop could end the session, so it ends at once and says why.
TEST_F(SessionTest, EndsInAnOrderlyWayWhenTheEngineCannotPrepareItsData) {
  machine.PowerOn();
  for (EFI_HANDLE handle : HandlesWith(EFI_HII_FONT_PROTOCOL::kGuid)) {
    UninstallProtocol(handle, HandleProtocol<EFI_HII_FONT_PROTOCOL>(handle));
  }
  gHiiFont = nullptr;  // Found again when needed.
  Start();
  EXPECT_FALSE(gInGraphicalSetup);
  EXPECT_THAT(results, ElementsAre(EFI_NOT_FOUND));
  EXPECT_FALSE(gSessionPrepared);
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Returned);
}

// A boot flow that keeps the POST flow in setup does not enter a setup again for ever when it cannot start: the
// machine boots after the one failed entry.
TEST_F(SessionTest, IsNotEnteredAgainAndAgainWhenItFailsToStartInASetupOnlyBoot) {
  sim::Disk disk;
  disk.Files().AddFile(u"\\system.efi", machine.firmware.MakeApplication("system"));
  StoreBootOption(1, MakeOption(disk.PathTo(u"\\system.efi")));
  StoreOrder({1});
  WriteVariable(kTpmBootFlowName, kTpmBootFlowGuid, kVolatileBootTime, BytesOf(BootFlow::SetupOnly));
  machine.PowerOn();
  int setups = 0;
  Event returned;
  returned.CreateProtocolNotify(
      kSetupReturnedGuid, [](EFI_EVENT, void* count) EFIAPI { ++*static_cast<int*>(count); }, &setups);
  // The engine cannot watch the forms' packages, so its data cannot be prepared, with a status of its own.
  auto* const database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto watch = database->RegisterPackageNotify;
  database->RegisterPackageNotify = [](const EFI_HII_DATABASE_PROTOCOL*, UINT8, const EFI_GUID*,
                                       EFI_HII_DATABASE_NOTIFY, EFI_HII_DATABASE_NOTIFY_TYPE, EFI_HANDLE*)
                                        EFIAPI -> EFI_STATUS { return EFI_OUT_OF_RESOURCES; };
  machine.keyboard->Press(key::kDelete);
  machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
  EXPECT_EQ(machine.firmware.Finish(5s), Outcome::Booted);
  EXPECT_EQ(setups, 1);
  database->RegisterPackageNotify = watch;
}

// The small logo's byte is read from what is stored at each entry; a "Setup" too short for it reads 0, and the
// session writes nothing to it.
TEST_F(SessionTest, ReadsTheLogoByteAsStoredAndWritesNoSetupByte) {
  SETUP_VARIABLE full{};
  full.hide_logo = 1;
  const Buffer short_setup(offsetof(SETUP_VARIABLE, start_in_easy_mode), 0);
  const auto store = [](Bytes setup) {
    ASSERT_EQ(WriteVariable(kSetupVariableName, kSetupVariableGuid, kStoredRuntime, setup), EFI_SUCCESS);
  };
  store(BytesOf(full));
  machine.PowerOn();
  Start(2);
  ASSERT_TRUE(InSession());
  EXPECT_TRUE(gHideLogo);
  EXPECT_EQ(ReadVariable(kSetupVariableName, kSetupVariableGuid), ToBuffer(BytesOf(full)));

  store(short_setup);
  Leave();
  ASSERT_TRUE(InSession());
  EXPECT_FALSE(gHideLogo);
  Leave();
  EXPECT_THAT(results, ElementsAre(EFI_SUCCESS, EFI_SUCCESS));
  EXPECT_EQ(ReadVariable(kSetupVariableName, kSetupVariableGuid), short_setup);
}

// SendForm shows only the calling driver's forms, which have no start form of the setup: their first tab opens.
TEST_F(SessionTest, OpensTheFirstTabOfADriversOwnForms) {
  machine.PowerOn();
  EFI_HII_HANDLE card = machine.hii.Add(session_forms::kPackageList, nullptr);
  machine.firmware.Start([this, card] {
    auto* const browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
    results.push_back(browser->SendForm(browser, &card, 1, nullptr, 0, nullptr, nullptr));
  });
  Settle();
  ASSERT_TRUE(InSession());
  EXPECT_EQ(FindPageNodeByFormId(frame_form::kStartTab), nullptr);
  ASSERT_EQ(TabNodes().size(), 1u);
  EXPECT_TRUE(ShowsTab(session_forms::form::kMain));
  EXPECT_TRUE(ScreenIsDrawn());
  Leave();
  EXPECT_THAT(results, ElementsAre(EFI_SUCCESS));
}

struct Missing {
  BoardPart part;
  const char* name;
};

class SessionWithout : public SessionTest, public testing::WithParamInterface<Missing> {
 protected:
  SessionWithout() : SessionTest({GetParam().part}) {}
};

TEST_P(SessionWithout, IsNotFound) {
  machine.PowerOn();
  Start();
  EXPECT_THAT(results, ElementsAre(EFI_NOT_FOUND));
  EXPECT_FALSE(gInGraphicalSetup);
  EXPECT_EQ(announcements, 0);
}

INSTANTIATE_TEST_SUITE_P(, SessionWithout,
                         testing::Values(Missing{BoardPart::Graphics, "Graphics"},
                                         Missing{BoardPart::PointerDriver, "PointerDriver"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Screen {
  std::vector<sim::Resolution> modes;
  sim::Resolution chosen;
  float horizontal;
  float vertical;
};

class SessionScreen : public SessionTest, public testing::WithParamInterface<Screen> {
 protected:
  SessionScreen() : SessionTest({}, GetParam().modes) {}
};

TEST_P(SessionScreen, TakesTheFirstWideModeAndScalesTheDesignToIt) {
  machine.PowerOn();
  Start();
  ASSERT_TRUE(InSession());
  EXPECT_EQ(machine.screen->Size(), GetParam().chosen);
  EXPECT_EQ(gScreenWidth, GetParam().chosen.width);
  EXPECT_EQ(gScreenHeight, GetParam().chosen.height);
  EXPECT_FLOAT_EQ(gHorizontalScale, GetParam().horizontal);
  EXPECT_FLOAT_EQ(gVerticalScale, GetParam().vertical);
  EXPECT_TRUE(ShowsTab(frame_form::kStartTab));
  // The design is scaled to fill the screen.
  EXPECT_EQ(gAdvancedFrame->View()->GetRect(),
            SkIRect::MakeWH(static_cast<int>(GetParam().chosen.width), static_cast<int>(GetParam().chosen.height)));
  EXPECT_TRUE(ScreenIsDrawn());
  Leave();
}

INSTANTIATE_TEST_SUITE_P(, SessionScreen,
                         testing::Values(Screen{{{800, 600}, {1024, 768}, {1280, 1024}}, {1024, 768}, 1, 1},
                                         Screen{{{800, 600}, {1024, 600}, {1024, 768}}, {1024, 600}, 1, 0.78125f},
                                         Screen{{{1280, 1024}, {800, 600}}, {1280, 1024}, 1.25f, 1.3333334f}));

// A pointer driver that reports what the test sets.
struct FakePointer {
  POINTER_DRIVER_PROTOCOL protocol{};
  INT32 x = 0;
  INT32 y = 0;
  PointerButtons code = PointerButtons::None;

  FakePointer() {
    protocol.Update = [](POINTER_DRIVER_PROTOCOL*) EFIAPI { return EFI_SUCCESS; };
    protocol.GetPosition = [](POINTER_DRIVER_PROTOCOL* self, INT32* x, INT32* y, INT32* z) EFIAPI {
      const auto& fake = *reinterpret_cast<FakePointer*>(self);
      *x = fake.x;
      *y = fake.y;
      *z = 0;
      return EFI_SUCCESS;
    };
    protocol.GetButtons = [](POINTER_DRIVER_PROTOCOL* self, PointerButtons* code) EFIAPI {
      *code = reinterpret_cast<FakePointer*>(self)->code;
      return EFI_SUCCESS;
    };
  }
};
static_assert(offsetof(FakePointer, protocol) == 0);

TEST(PointerDriverSource, ReportsEachChangeWithTheFlagOfItsButtonCode) {
  FakePointer fake;
  fake.x = 5;
  CPointerDriverSource source(&fake.protocol);
  POINTER_STATE state;
  EXPECT_EQ(source.Poll(state), EFI_NOT_READY);  // What the driver said when the source was made.

  using Flags = std::array<bool, 5>;
  const auto flags = [](const POINTER_STATE& s) { return Flags{s.left, s.right, s.third, s.wheel_up, s.wheel_down}; };
  const struct {
    INT32 x;
    PointerButtons code;
    Flags expected;
  } steps[] = {
      {5, PointerButtons::PrimaryHeld, {true, false, false, false, false}},
      {9, PointerButtons::PrimaryHeld, {true, false, false, false, false}},
      {9, PointerButtons::Released, {false, false, true, false, false}},
      {9, PointerButtons::SecondaryHeld, {false, true, false, false, false}},
      {9, PointerButtons::WheelUp, {false, false, false, true, false}},
      {9, PointerButtons::WheelDown, {false, false, false, false, true}},
      {9, static_cast<PointerButtons>(3), {}},  // Any other code is a plain move.
      {7, PointerButtons::None, {}},
  };
  for (const auto& step : steps) {
    fake.x = step.x;
    fake.code = step.code;
    state = {};
    ASSERT_EQ(source.Poll(state), EFI_SUCCESS) << step.x << " " << static_cast<int>(step.code);
    EXPECT_EQ(state.x, step.x);
    EXPECT_EQ(flags(state), step.expected) << static_cast<int>(step.code);
    EXPECT_EQ(source.Poll(state), EFI_NOT_READY);
  }
}

TEST(PointerDriverSource, HasNoStateWithoutADriver) {
  CPointerDriverSource source(nullptr);
  POINTER_STATE state;
  EXPECT_TRUE(EFI_ERROR(source.Poll(state)));
}

}  // namespace
