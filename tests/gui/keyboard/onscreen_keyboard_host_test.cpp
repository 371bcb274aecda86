// The setup as host of another driver's keyboard on the screen: what the edit boxes start and stop, which pointer the
// keyboard gets where, and how the keyboard's drawing lands in the panel, clipped to the keyboard.
#include "gui/keyboard/onscreen_keyboard_host.h"

#include <gmock/gmock.h>

#include "gui/session/pointer_source.h"
#include "platform/services.h"
#include "tests/gui/pages/pages_fixture.h"
#include "toolkit/host.h"
#include "toolkit/widgets/redirect_panel.h"

namespace {

using testing::ElementsAre;

constexpr UINT32 kLeft = 200;
constexpr UINT32 kTop = 500;
constexpr UINT32 kWidth = 300;
constexpr UINT32 kHeight = 100;
constexpr UINT32 kKeys = 0xff2a3a42;
constexpr UINT32 kLit = 0xff1cecfe;

// A keyboard that notes what the host asks of it and draws one colour.
struct FakeKeyboard : ONSCREEN_KEYBOARD_PROTOCOL {
  FakeKeyboard() : ONSCREEN_KEYBOARD_PROTOCOL{} {
    Start = [](Self* self) EFIAPI { return Of(self).Note("start"); };
    Show = [](Self* self) EFIAPI {
      self->Visible = true;
      return Of(self).Note("show");
    };
    Hide = [](Self* self) EFIAPI {
      self->Visible = false;
      return Of(self).Note("hide");
    };
    SetLayout = [](Self* self, UINTN layout) EFIAPI { return Of(self).Note("layout " + std::to_string(layout)); };
    GetSize = [](Self*, UINT32* width, UINT32* height) EFIAPI {
      *width = kWidth;
      *height = kHeight;
      return EFI_SUCCESS;
    };
    GetPosition = [](Self*, UINTN, UINT32* x, UINT32* y) EFIAPI {
      *x = kLeft;
      *y = kTop;
      return EFI_SUCCESS;
    };
    SetPosition = [](Self*, UINTN, UINT32, UINT32) EFIAPI { return EFI_SUCCESS; };
    SetPointer = [](Self* self, POINTER_DRIVER_PROTOCOL* pointer) EFIAPI {
      Of(self).pointer = pointer;
      return EFI_SUCCESS;
    };
    Release = [](Self* self) EFIAPI { return Of(self).Note("release"); };
    SetGraphicsOutput = [](Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* outputs, UINTN) EFIAPI {
      Of(self).output = outputs;
      return EFI_SUCCESS;
    };
    CopyPixels = [](Self*, UINT32** buffer) EFIAPI {
      std::fill_n(*buffer, kWidth * kHeight, kKeys);
      return EFI_SUCCESS;
    };
  }

  static FakeKeyboard& Of(Self* self) { return *static_cast<FakeKeyboard*>(self); }
  EFI_STATUS Note(std::string call) {
    calls.push_back(std::move(call));
    return EFI_SUCCESS;
  }

  // Draws a block of one colour through the host, as a keyboard draws a key.
  EFI_STATUS Blit(UINTN x, UINTN y, UINTN width, UINTN height, UINT32 colour) {
    std::vector<UINT32> pixels(width * height, colour);
    return output->Blt(output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.data()), EfiBltBufferToVideo, 0,
                       0, x, y, width, height, 0);
  }

  std::vector<std::string> calls;
  POINTER_DRIVER_PROTOCOL* pointer = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
};

// The real pointer under the host: where it is and what is held.
struct FakePointer {
  static inline INT32 x = 0;
  static inline INT32 y = 0;
  static inline PointerButtons buttons = PointerButtons::None;

  FakePointer() {
    protocol.Update = [](POINTER_DRIVER_PROTOCOL*) EFIAPI { return EFI_SUCCESS; };
    protocol.GetPosition = [](POINTER_DRIVER_PROTOCOL*, INT32* at_x, INT32* at_y, INT32* z) EFIAPI {
      *at_x = x;
      *at_y = y;
      if (z) *z = 0;
      return EFI_SUCCESS;
    };
    protocol.GetButtons = [](POINTER_DRIVER_PROTOCOL*, PointerButtons* held) EFIAPI {
      *held = buttons;
      return EFI_SUCCESS;
    };
  }

  POINTER_DRIVER_PROTOCOL protocol{};
};

class OnScreenKeyboardHost : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    views_before = RootViews();
  }

  void TearDown() override {
    StopOnScreenKeyboard();
    ForgetOnScreenKeyboard();
    if (handle) gBS->UninstallProtocolInterface(handle, &ONSCREEN_KEYBOARD_PROTOCOL::kGuid, &keyboard);
    gPointerDriver = nullptr;
    PagesTest::TearDown();
  }

  void InstallKeyboard() {
    gPointerDriver = &pointer.protocol;
    ASSERT_EQ(InstallProtocol(handle, static_cast<ONSCREEN_KEYBOARD_PROTOCOL*>(&keyboard)), EFI_SUCCESS);
    StartOnScreenKeyboard(KeyboardInput::Text);
    ASSERT_EQ(GetOnScreenKeyboard(), &keyboard);
    replica = keyboard.pointer;
    ASSERT_NE(replica, nullptr);
  }

  // The picture that the panel holds, as the keyboard reads it back through the host.
  std::vector<UINT32> Picture() {
    std::vector<UINT32> pixels(kWidth * kHeight, 0);
    EXPECT_EQ(keyboard.output->Blt(keyboard.output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.data()),
                                   EfiBltVideoToBltBuffer, kLeft, kTop, 0, 0, kWidth, kHeight, 0),
              EFI_SUCCESS);
    return pixels;
  }

  // Where the colour lies in the picture, as the smallest rectangle around it: left, top, right, bottom.
  static std::vector<UINT32> Extent(const std::vector<UINT32>& picture, UINT32 colour) {
    UINT32 left = kWidth, top = kHeight, right = 0, bottom = 0;
    for (UINT32 y = 0; y < kHeight; ++y) {
      for (UINT32 x = 0; x < kWidth; ++x) {
        if (picture[y * kWidth + x] != colour) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
    return {left, top, right, bottom};
  }

  static size_t Count(const std::vector<UINT32>& picture, UINT32 colour) {
    return static_cast<size_t>(std::count(picture.begin(), picture.end(), colour));
  }

  static size_t RootViews() { return CRootControl::GetInstance().GetView()->Children().size(); }

  // The panel comes last under the root view, above the pages.
  CView* PanelView() const {
    CView& root = *CRootControl::GetInstance().GetView();
    return root.Children().size() > views_before ? root.Children().back().Get() : nullptr;
  }

  FakeKeyboard keyboard;
  FakePointer pointer;
  EFI_HANDLE handle = nullptr;
  size_t views_before = 0;
  POINTER_DRIVER_PROTOCOL* replica = nullptr;  // What the keyboard was given to read the pointer through.
};

TEST_F(OnScreenKeyboardHost, WithoutAKeyboardDriverNothingStartsAndNothingIsClaimed) {
  EXPECT_EQ(BindOnScreenKeyboard(), EFI_NOT_FOUND);
  StartOnScreenKeyboard(KeyboardInput::Text);
  StopOnScreenKeyboard();
  EXPECT_EQ(GetOnScreenKeyboard(), nullptr);
  EXPECT_FALSE(IsPointerOverKeyboard(kLeft + 10, kTop + 10));
  EXPECT_EQ(RootViews(), views_before) << "no panel";
}

TEST_F(OnScreenKeyboardHost, AnEditBoxStartsTheKeyboardWithItsLayoutAndStopsIt) {
  InstallKeyboard();
  EXPECT_THAT(keyboard.calls, ElementsAre("start", "layout 3", "show"));
  ASSERT_NE(keyboard.output, nullptr);
  ASSERT_NE(PanelView(), nullptr);
  EXPECT_TRUE(PanelView()->IsVisible());

  keyboard.calls.clear();
  StopOnScreenKeyboard();
  EXPECT_THAT(keyboard.calls, ElementsAre("hide", "layout 0"));
  EXPECT_FALSE(PanelView()->IsVisible());

  keyboard.calls.clear();
  StartOnScreenKeyboard(KeyboardInput::Decimal);
  StartOnScreenKeyboard(KeyboardInput::Any);  // Keeps the layout, and the keyboard is shown already.
  EXPECT_THAT(keyboard.calls, ElementsAre("layout 1", "show"));
}

TEST_F(OnScreenKeyboardHost, ASetupThatEndsLetsTheKeyboardGoAndTheNextOneBindsItAgain) {
  InstallKeyboard();
  keyboard.calls.clear();
  ReleaseOnScreenKeyboard();
  EXPECT_THAT(keyboard.calls, ElementsAre("hide", "release"));
  EXPECT_EQ(keyboard.output, nullptr) << "it draws through our graphics output no more";
  EXPECT_EQ(GetOnScreenKeyboard(), nullptr);
  EXPECT_EQ(RootViews(), views_before) << "no panel left";

  keyboard.calls.clear();
  StartOnScreenKeyboard(KeyboardInput::Text);
  EXPECT_THAT(keyboard.calls, ElementsAre("start", "layout 3", "show"));
  EXPECT_NE(keyboard.output, nullptr);
}

TEST_F(OnScreenKeyboardHost, TheKeyboardReadsThePointerOnlyOverItself) {
  InstallKeyboard();
  struct Case {
    INT32 x, y;
    bool over;
  };
  for (const Case& each :
       {Case{kLeft + 150, kTop + 50, true}, Case{kLeft + 1, kTop + kHeight - 1, true}, Case{kLeft, kTop + 50, false},
        Case{kLeft + 150, kTop + kHeight, false}, Case{10, 10, false}}) {
    SCOPED_TRACE(testing::Message() << each.x << "," << each.y);
    FakePointer::x = each.x;
    FakePointer::y = each.y;
    FakePointer::buttons = PointerButtons::PrimaryHeld;
    EXPECT_EQ(IsPointerOverKeyboard(each.x, each.y), each.over);
    EXPECT_EQ(keyboard.pointer != nullptr, each.over) << "the keyboard holds our pointer only over itself";

    // Through the pointer that the host gave it at the start, the keyboard sees only what lies over it.
    INT32 x = -1, y = -1, z = -1;
    PointerButtons buttons = PointerButtons::None;
    EXPECT_EQ(replica->GetPosition(replica, &x, &y, &z), each.over ? EFI_SUCCESS : EFI_NOT_READY);
    EXPECT_EQ(replica->GetButtons(replica, &buttons), each.over ? EFI_SUCCESS : EFI_NOT_READY);
    EXPECT_EQ(x, each.over ? each.x : 0);
    EXPECT_EQ(y, each.over ? each.y : 0);
    EXPECT_EQ(buttons, each.over ? PointerButtons::PrimaryHeld : PointerButtons::None);
  }

  // A hidden keyboard takes no pointer.
  StopOnScreenKeyboard();
  EXPECT_FALSE(IsPointerOverKeyboard(kLeft + 150, kTop + 50));
}

TEST_F(OnScreenKeyboardHost, ThePointerPollOfTheSetupSeesNoPressOverTheKeyboard) {
  InstallKeyboard();
  CPointerDriverSource source(&pointer.protocol);
  struct Case {
    INT32 x, y;
    bool pressed;  // As the setup sees it.
  };
  for (const Case& each : {Case{kLeft + 150, kTop + 50, false}, Case{kLeft + 150, kTop - 30, true},
                           Case{kLeft + 20, kTop + 20, false}, Case{40, 40, true}}) {
    SCOPED_TRACE(testing::Message() << each.x << "," << each.y);
    FakePointer::x = each.x;
    FakePointer::y = each.y;
    FakePointer::buttons = PointerButtons::PrimaryHeld;
    POINTER_STATE state{};
    ASSERT_EQ(source.Poll(state), EFI_SUCCESS);
    EXPECT_EQ(state.left, each.pressed);
    EXPECT_EQ(state.x, each.x) << "the setup still moves its cursor";
    FakePointer::buttons = PointerButtons::None;
    source.Poll(state);
  }
}

TEST_F(OnScreenKeyboardHost, AKeyDrawnAloneChangesJustItsRectangle) {
  InstallKeyboard();
  EXPECT_EQ(Count(Picture(), kKeys), kWidth * kHeight) << "the picture as the keyboard had it when shown";

  ASSERT_EQ(keyboard.Blit(kLeft + 40, kTop + 20, 30, 25, kLit), EFI_SUCCESS);
  const std::vector<UINT32> picture = Picture();
  EXPECT_THAT(Extent(picture, kLit), ElementsAre(40, 20, 70, 45));
  EXPECT_EQ(Count(picture, kLit), 30u * 25u);
  EXPECT_EQ(Count(picture, kKeys), kWidth * kHeight - 30 * 25);
}

TEST_F(OnScreenKeyboardHost, ABlitPartlyOffTheKeyboardIsClippedToIt) {
  InstallKeyboard();
  struct Case {
    UINTN x, y, width, height;
    std::vector<UINT32> extent;  // In the keyboard's picture; nothing for none.
  };
  const Case cases[] = {
      {kLeft - 20, kTop - 10, 50, 40, {0, 0, 30, 30}},
      {kLeft + kWidth - 10, kTop + kHeight - 5, 400, 300, {kWidth - 10, kHeight - 5, kWidth, kHeight}},
      {kLeft + 100, 0, 20, 2000, {100, 0, 120, kHeight}},
      {0, 0, 100, 100, {}},
      {kLeft + kWidth, kTop, 10, 10, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << each.x << "," << each.y << " " << each.width << "x" << each.height);
    ASSERT_EQ(keyboard.Blit(kLeft, kTop, kWidth, kHeight, kKeys), EFI_SUCCESS);
    ASSERT_EQ(keyboard.Blit(each.x, each.y, each.width, each.height, kLit), EFI_SUCCESS);
    const std::vector<UINT32> picture = Picture();
    if (each.extent.empty()) {
      EXPECT_EQ(Count(picture, kLit), 0u);
      continue;
    }
    EXPECT_EQ(Extent(picture, kLit), each.extent);
    EXPECT_EQ(Count(picture, kLit), (each.extent[2] - each.extent[0]) * (each.extent[3] - each.extent[1]));
  }

  // Reading back across the keyboard's edge fills only the part on the keyboard.
  std::vector<UINT32> read(60 * 20, 0);
  ASSERT_EQ(keyboard.output->Blt(keyboard.output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(read.data()),
                                 EfiBltVideoToBltBuffer, kLeft - 30, kTop, 0, 0, 60, 20, 0),
            EFI_SUCCESS);
  EXPECT_EQ(Count(read, 0), 30u * 20u);
  EXPECT_EQ(Count(read, kKeys), 30u * 20u);
  EXPECT_EQ(read[0], 0u);
  EXPECT_EQ(read[30], kKeys);
}

}  // namespace
