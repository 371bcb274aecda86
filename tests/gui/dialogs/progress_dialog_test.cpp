// The progress dialog behind the POST services' info box: each call draws it once and returns; an update without a
// box, or an unknown operation, changes nothing.
#include "gui/dialogs/progress_dialog.h"

#include "tests/gui/dialogs/dialog_fixture.h"
#include "toolkit/widgets/progress_bar.h"

namespace {

// The dialog's nodes.
constexpr UINT32 kTitle = 72;
constexpr UINT32 kText = 73;
constexpr UINT32 kPercent = 74;
constexpr UINT32 kBar = 75;

class ProgressDialogTest : public DialogTest {
 protected:
  // The status stays empty until the call has returned, which is how a call that never comes back
  // is noticed: it then reads as EFI_DEVICE_ERROR and fails the caller's comparison.
  EFI_STATUS InfoBox(InfoBoxOperation operation, const CHAR16* title, const CHAR16* text, UINTN percent, void** box) {
    std::optional<EFI_STATUS> status;
    Run([&] { status = ShowGraphicalInfoBox(operation, title, text, nullptr, percent, box, nullptr); });
    EXPECT_TRUE(Until([&] { return status.has_value(); }));
    Settle();
    return status.value_or(EFI_DEVICE_ERROR);
  }

  // Without a widget the width is -1, which no expected width comes near.
  int BarWidth() {
    const auto* bar = static_cast<CProgressBar*>(Node(gProgressPage, kBar)->widget.Get());
    return bar ? bar->GetBar().GetWidth() : -1;
  }

  // Not null, although no box was opened: the refused-call test starts with an update and expects
  // it to succeed.
  void* box = this;
};

TEST_F(ProgressDialogTest, OpenUpdateAndCloseEachReturnAtOnce) {
  EXPECT_EQ(InfoBox(InfoBoxOperation::Open, u"Flash update", u"Writing the image", 0, &box), EFI_SUCCESS);
  EXPECT_EQ(gShownPage, gProgressPage);
  EXPECT_EQ(Shown(gProgressPage, kTitle), "Flash update");
  EXPECT_EQ(Shown(gProgressPage, kText), "Writing the image");
  EXPECT_FALSE(cursor->IsVisible()) << "the pointer stays while the dialog is open";
  // No modal state may remain, since the call returns while the box is still shown.
  EXPECT_EQ(gModalDialogActive, 0);
  EXPECT_FALSE(gSinglePassModal);

  // A null title keeps the one given on opening, while the text and the percentage are replaced.
  EXPECT_EQ(InfoBox(InfoBoxOperation::Update, nullptr, u"Verifying", 40, &box), EFI_SUCCESS);
  SCOPED_TRACE(SavePng("progress"));
  EXPECT_EQ(Shown(gProgressPage, kTitle), "Flash update");
  EXPECT_EQ(Shown(gProgressPage, kText), "Verifying");
  EXPECT_EQ(Shown(gProgressPage, kPercent), "Progress: 40%");
  const int track = Node(gProgressPage, kBar)->View()->GetWidth();
  // The division drops the fraction, hence the tolerance of one pixel: a track of 333 gives 133
  // for 133.2.
  EXPECT_NEAR(BarWidth(), track * 40 / 100, 1);

  EXPECT_EQ(InfoBox(InfoBoxOperation::Close, nullptr, nullptr, 0, &box), EFI_SUCCESS);
  EXPECT_EQ(gShownPage, home);
  EXPECT_TRUE(cursor->IsVisible());
}

TEST_F(ProgressDialogTest, ARefusedCallChangesNothing) {
  ASSERT_EQ(InfoBox(InfoBoxOperation::Update, nullptr, u"Half way", 50, &box), EFI_SUCCESS);
  EXPECT_EQ(InfoBox(InfoBoxOperation::Update, u"Other", u"Lost", 90, nullptr), EFI_UNSUPPORTED);
  // An unknown operation reports success, unlike the missing box above, so only the unchanged
  // texts and percentage show that it was ignored.
  EXPECT_EQ(InfoBox(static_cast<InfoBoxOperation>(7), u"Other", u"Lost", 90, &box), EFI_SUCCESS);
  EXPECT_EQ(Shown(gProgressPage, kText), "Half way");
  EXPECT_EQ(Shown(gProgressPage, kPercent), "Progress: 50%");
  EXPECT_EQ(gProgressPercent, 50);
  // Hot keys and lists work again only when no dialog claims to wait.
  EXPECT_EQ(gModalDialogActive, 0);
}

}  // namespace
