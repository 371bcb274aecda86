#include <gmock/gmock.h>

#include "engine/post_status.h"
#include "tests/support/sim_board.h"
#include "tests/support/ui_provider.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

TEST(PostUiProvider, IsGivenTheEngineStateAndThenEachCall) {
  SimBoard machine;
  machine.PowerOn();
  gPostStatus = PostStatus::FlowStarted;
  const auto& post = machine.Post();
  EXPECT_EQ(post.AdvancePostProgress(), EFI_UNSUPPORTED);

  UiProviderStandIn provider;
  EXPECT_EQ(post.AdvancePostProgress(), provider.kResult);
  EXPECT_THAT(provider.calls,
              ElementsAre("0", "3", "4", "5", "6", "7", "8", "9", "12", "13", "Initialize", "AdvanceProgress"));
  EXPECT_EQ(*static_cast<UINTN*>(provider.parameters[PostUiParameter::Languages].second), 9u);
  EXPECT_EQ(std::u16string(provider.Shared<POST_UI_LANGUAGE*>(PostUiParameter::Languages)->wide_code), u"en-US");

  const auto forwarded_to = [&](EFI_STATUS status) { return status == provider.kResult ? provider.calls.back() : ""; };
  EXPECT_EQ(forwarded_to(post.StartPostProgress(0, 0, 0, 0, 0)), "StartProgress");
  EXPECT_EQ(forwarded_to(post.ShowPostMessageBox({}, {}, 0, {})), "ShowMessageBox");
  EXPECT_EQ(forwarded_to(post.ShowPostTimedMessageBox({}, {}, 0, {})), "ShowTimedMessageBox");
  EXPECT_EQ(forwarded_to(post.ShowPostMenu({}, 0, 0, {}, 0, {})), "ShowMenu");
  EXPECT_EQ(forwarded_to(post.ShowPostMessageBoxEx({}, {}, {}, 0, 0, {}, 0, {}, 0, {}, {})), "ShowMessageBoxEx");
  EXPECT_EQ(forwarded_to(post.ShowPostInfoBox({}, {}, {}, {}, 0, {}, {})), "ShowInfoBox");
  EXPECT_EQ(forwarded_to(post.ShowPostTextEntryForm({}, 0, {}, 0, {})), "ShowTextEntryForm");

  EXPECT_EQ(post.GetPostStatus(), PostStatus::FlowStarted);
  provider.Shared<ENGINE_FLAGS>(PostUiParameter::EngineFlags).provider_has_status = 1;
  EXPECT_EQ(post.GetPostStatus(), PostStatus::DriverStarted);

  provider.calls.clear();
  provider.set_parameter_status = EFI_DEVICE_ERROR;
  EXPECT_EQ(post.AdvancePostProgress(), EFI_UNSUPPORTED);
  EXPECT_THAT(provider.calls, Not(Contains("5")));
}

TEST(PostProgress, CountsStepsBeforeTheLogoAndDrawsWholeStepsOnIt) {
  constexpr UINT32 kSilver = 0xC0C0C0;
  SimBoard machine;
  machine.LoadProduct();
  const auto& post = machine.Post();
  EXPECT_EQ(post.StartPostProgress(10, 20, 100, 10, 0), EFI_INVALID_PARAMETER);
  ASSERT_EQ(post.StartPostProgress(10, 20, 103, 10, 4), EFI_SUCCESS);
  post.AdvancePostProgress();
  EXPECT_EQ(machine.screen->Count(kSilver), 0u);

  machine.AnnounceConsoles();  // Counts a step of its own.
  ASSERT_TRUE(IsLogoShown());
  post.AdvancePostProgress();
  for (const auto& [x, color] : {std::pair{84, kSilver}, {85, 0}, {109, kSilver}, {110, 0}}) {
    EXPECT_EQ(machine.screen->ColorAt(x, 25), color) << x;
  }
  for (int i = 0; i < 3; ++i) post.AdvancePostProgress();
  EXPECT_EQ(machine.screen->ColorAt(107, 25), kSilver);
  EXPECT_EQ(machine.screen->ColorAt(110, 25), 0u);
}

TEST(PostProgress, BorderStaysInsideABarOnePixelHigh) {
  SimBoard machine;
  machine.LoadProduct();
  ASSERT_EQ(machine.Post().StartPostProgress(10, 20, 100, 1, 4), EFI_SUCCESS);
  machine.AnnounceConsoles();
  machine.Post().AdvancePostProgress();
  for (const auto& [y, color] : {std::pair{19, 0u}, {20, 0xC0C0C0u}, {21, 0u}}) {
    EXPECT_EQ(machine.screen->ColorAt(50, y), color) << y;
  }
}

TEST(PostAttribute, IsReadBackOnlyIntoARealPlace) {
  SimBoard machine;
  machine.PowerOn();
  machine.Post().SetPostAttribute(0x1E);
  UINT8 attribute = 0;
  machine.Post().GetPostAttribute(&attribute);
  EXPECT_EQ(attribute, 0x1E);
  EXPECT_EQ(machine.Post().GetPostAttribute(nullptr), EFI_INVALID_PARAMETER);
}

TEST(LogoScreenText, IsDrawnInItsColoursOnlyWhileTheLogoIsShown) {
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kInk = {0x01, 0x02, 0x03}, kPaper = {0x04, 0x05, 0x06};
  SimBoard machine;
  machine.PowerOn();
  const auto& post = machine.Post();
  ASSERT_EQ(post.ShowLogoScreenText(u"Hello", 7, 9, ImageAlignment::LeftTop, kInk, kPaper), EFI_SUCCESS);
  EXPECT_GT(machine.screen->Count(0x030201), 0u);
  EXPECT_EQ(machine.screen->Count(0x030201) + machine.screen->Count(0x060504), 5u * 8 * 19);
  EXPECT_EQ(machine.screen->ColorAt(7, 9), 0x060504u);

  post.SwitchToTextPostScreen();
  EXPECT_EQ(post.ShowLogoScreenText(u"Hello", 7, 9, ImageAlignment::LeftTop, kInk, kPaper), EFI_UNSUPPORTED);
}

}  // namespace
