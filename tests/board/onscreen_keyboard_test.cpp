// The board's keyboard on the screen, as its host drives it: it draws itself in the corner, lights a pressed key
// alone, and a release over that key types it into the console's key-code input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/onscreen_keyboard/onscreen_keyboard.h"
#include "platform/protocols/key_code_input.h"
#include "platform/protocols/onscreen_keyboard.h"
#include "platform/services.h"
#include "tests/support/sim_board.h"

namespace {

using testing::ElementsAre;

struct Blit {
  UINTN x, y, width, height;
  bool operator==(const Blit&) const = default;
};

constexpr UINT32 kScreenWidth = 1024;
constexpr UINT32 kScreenHeight = 768;
// The whole keyboard, 16 pixels from the right and bottom edges, and its Q key.
constexpr Blit kWhole = {kScreenWidth - 532 - 16, kScreenHeight - 224 - 16, 532, 224};
constexpr Blit kKeyQ = {kWhole.x + 4 + 22, kWhole.y + 4 + 44, 40, 40};
constexpr Blit kKeyW = {kKeyQ.x + 44, kKeyQ.y, 40, 40};

std::vector<Blit> gBlits;
INT32 gX = 0, gY = 0;
PointerButtons gButtons = PointerButtons::None;

class OnScreenKeyboard : public testing::Test {
 protected:
  OnScreenKeyboard() {
    machine.AnnounceConsoles();
    EXPECT_EQ(board::OnScreenKeyboardEntry(nullptr, gST), EFI_SUCCESS);
    keyboard = LocateProtocol<ONSCREEN_KEYBOARD_PROTOCOL>();
    output.Blt = [](EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                    EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN, UINTN, UINTN x, UINTN y, UINTN width,
                    UINTN height, UINTN) EFIAPI {
      if (buffer && operation == EfiBltBufferToVideo) gBlits.push_back({x, y, width, height});
      return EFI_SUCCESS;
    };
    output.Mode = &mode;
    pointer.GetPosition = [](POINTER_DRIVER_PROTOCOL*, INT32* x, INT32* y, INT32*) EFIAPI {
      *x = gX;
      *y = gY;
      return EFI_SUCCESS;
    };
    pointer.GetButtons = [](POINTER_DRIVER_PROTOCOL*, PointerButtons* buttons) EFIAPI {
      *buttons = gButtons;
      return EFI_SUCCESS;
    };
  }

  // The host hands over the pointer while it lies over the keyboard, once in each pass of its loop.
  void Hand(const Blit& key, PointerButtons buttons) {
    gX = static_cast<INT32>(key.x + key.width / 2);
    gY = static_cast<INT32>(key.y + key.height / 2);
    gButtons = buttons;
    keyboard->SetPointer(keyboard, &pointer);
  }

  std::optional<CHAR16> Typed() {
    auto* input = HandleProtocol<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
    KEY_RECORD key{};
    if (!input || EFI_ERROR(input->ReadKeyRecord(input, &key))) return std::nullopt;
    return key.UnicodeChar;
  }

  SimBoard machine;
  ONSCREEN_KEYBOARD_PROTOCOL* keyboard = nullptr;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info{.HorizontalResolution = kScreenWidth, .VerticalResolution = kScreenHeight};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode{.MaxMode = 1, .Info = &info};
  EFI_GRAPHICS_OUTPUT_PROTOCOL output{};
  POINTER_DRIVER_PROTOCOL pointer{};
};

TEST_F(OnScreenKeyboard, AReleaseOverThePressedKeyTypesIt) {
  ASSERT_NE(keyboard, nullptr);
  keyboard->SetGraphicsOutput(keyboard, &output, 1);
  keyboard->Show(keyboard);
  EXPECT_TRUE(keyboard->Visible);
  EXPECT_THAT(gBlits, ElementsAre(kWhole));

  gBlits.clear();
  Hand(kKeyQ, PointerButtons::PrimaryHeld);
  Hand(kKeyQ, PointerButtons::PrimaryHeld);
  Hand(kKeyQ, PointerButtons::Released);
  EXPECT_THAT(gBlits, ElementsAre(kKeyQ, kKeyQ)) << "lit, then put out";
  EXPECT_EQ(Typed(), u'Q');
  EXPECT_EQ(Typed(), std::nullopt);

  // Slid off the key, or taken away from the keyboard, the press types nothing.
  Hand(kKeyQ, PointerButtons::PrimaryHeld);
  Hand(kKeyW, PointerButtons::Released);
  Hand(kKeyW, PointerButtons::PrimaryHeld);
  keyboard->SetPointer(keyboard, nullptr);
  EXPECT_EQ(Typed(), std::nullopt);

  keyboard->Hide(keyboard);
  EXPECT_FALSE(keyboard->Visible);
}

TEST_F(OnScreenKeyboard, TheDigitLayoutKeepsTheCornerAndTypesDigits) {
  keyboard->SetGraphicsOutput(keyboard, &output, 1);
  keyboard->SetLayout(keyboard, 1);
  keyboard->Show(keyboard);
  UINT32 width = 0, height = 0, x = 0, y = 0;
  keyboard->GetSize(keyboard, &width, &height);
  keyboard->GetPosition(keyboard, 0, &x, &y);
  EXPECT_EQ(std::tuple(x + width, y + height), std::tuple(kScreenWidth - 16, kScreenHeight - 16));
  const Blit seven = {x + 4, y + 4 + 2 * 44, 40, 40};
  Hand(seven, PointerButtons::PrimaryHeld);
  Hand(seven, PointerButtons::None);
  EXPECT_EQ(Typed(), u'7');
}

}  // namespace
