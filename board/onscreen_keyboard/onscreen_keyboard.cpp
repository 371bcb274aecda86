#include "board/onscreen_keyboard/onscreen_keyboard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "board/key_code_input/key_code_input.h"
#include "platform/debug.h"
#include "platform/protocols/onscreen_keyboard.h"
#include "platform/services.h"

namespace board {
namespace {

using Self = ONSCREEN_KEYBOARD_PROTOCOL;

// Keys sit on a grid of half keys, so that rows can be offset as on a real keyboard.
constexpr int kHalfKey = 22;
constexpr int kGap = 4;
constexpr int kRowPitch = 44;
constexpr int kKeyHeight = kRowPitch - kGap;
constexpr int kGlyphScale = 3;
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// From the screen's right and bottom edges, leaving room for the host's frame around the picture; there the keyboard
// covers the least of a page's fields and buttons.
constexpr int kEdgeMargin = 16;

constexpr UINT32 kBackground = 0xff101c22;
constexpr UINT32 kKeyFace = 0xff2a3a42;
constexpr UINT32 kCommandFace = 0xff1f4a56;
constexpr UINT32 kPressedFace = 0xff1cecfe;
constexpr UINT32 kLabel = 0xffe6f4f7;
constexpr UINT32 kPressedLabel = 0xff06141a;

// The layouts that the host may choose; any other number, 0 included, is the whole keyboard.
constexpr UINTN kDigitLayout = 1;

struct Key {
  CHAR16 character;
  UINT8 column;  // In half keys.
  UINT8 row;
  UINT8 span;  // In half keys.
};

constexpr CHAR16 kBackspace = CHAR_BACKSPACE;
constexpr CHAR16 kEnter = CHAR_CARRIAGE_RETURN;

constexpr auto kFullKeys = [] {
  std::array<Key, 39> keys{};  // Every entry is a key.
  size_t next = 0;
  const auto row = [&](const char* characters, UINT8 first_column, UINT8 row_number) {
    for (UINT8 i = 0; characters[i]; ++i) {
      keys[next++] = {static_cast<CHAR16>(characters[i]), static_cast<UINT8>(first_column + 2 * i), row_number, 2};
    }
  };
  row("1234567890", 0, 0);
  keys[next++] = {kBackspace, 20, 0, 4};
  row("QWERTYUIOP", 1, 1);
  row("ASDFGHJKL", 2, 2);
  keys[next++] = {kEnter, 20, 2, 4};
  row("ZXCVBNM", 3, 3);
  keys[next++] = {u' ', 6, 4, 12};
  return keys;
}();
constexpr int kFullColumns = 24;
constexpr int kFullRows = 5;

constexpr std::array<Key, 12> kDigitKeys = {{
    {u'1', 0, 0, 2},
    {u'2', 2, 0, 2},
    {u'3', 4, 0, 2},
    {u'4', 0, 1, 2},
    {u'5', 2, 1, 2},
    {u'6', 4, 1, 2},
    {u'7', 0, 2, 2},
    {u'8', 2, 2, 2},
    {u'9', 4, 2, 2},
    {kBackspace, 0, 3, 2},
    {u'0', 2, 3, 2},
    {kEnter, 4, 3, 2},
}};
constexpr int kDigitColumns = 6;
constexpr int kDigitRows = 4;

// Five columns of seven rows, the top row first and the leftmost column in the highest bit.
using Glyph = std::array<UINT8, kGlyphHeight>;
constexpr std::array<Glyph, 10> kDigitGlyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};
constexpr std::array<Glyph, 26> kLetterGlyphs = {{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
}};
constexpr Glyph kBackspaceGlyph = {0x00, 0x04, 0x08, 0x1F, 0x08, 0x04, 0x00};
constexpr Glyph kEnterGlyph = {0x01, 0x01, 0x05, 0x09, 0x1F, 0x08, 0x04};
constexpr Glyph kSpaceGlyph = {0x00, 0x00, 0x00, 0x00, 0x11, 0x1F, 0x00};

const Glyph& GlyphOf(CHAR16 character) {
  if (character >= u'0' && character <= u'9') return kDigitGlyphs[character - u'0'];
  if (character >= u'A' && character <= u'Z') return kLetterGlyphs[character - u'A'];
  if (character == kBackspace) return kBackspaceGlyph;
  return character == kEnter ? kEnterGlyph : kSpaceGlyph;
}

struct Rect {
  int x, y, width, height;
};

struct Keyboard {
  Self protocol;
  UINTN layout = 0;
  INT64 x = 0;
  INT64 y = 0;
  bool placed = false;
  int pressed = -1;
  std::vector<UINT32> picture;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  POINTER_DRIVER_PROTOCOL* pointer = nullptr;

  std::span<const Key> Keys() const {
    if (layout == kDigitLayout) return kDigitKeys;
    return kFullKeys;
  }
  int Width() const { return kGap + (layout == kDigitLayout ? kDigitColumns : kFullColumns) * kHalfKey; }
  int Height() const { return kGap + (layout == kDigitLayout ? kDigitRows : kFullRows) * kRowPitch; }
};

Keyboard gKeyboard;

Keyboard& Of(Self*) { return gKeyboard; }

Rect KeyRect(const Key& key) {
  return {kGap + key.column * kHalfKey, kGap + key.row * kRowPitch, key.span * kHalfKey - kGap, kKeyHeight};
}

void Fill(Keyboard& keyboard, const Rect& rect, UINT32 colour) {
  const int width = keyboard.Width();
  for (int row = rect.y; row < rect.y + rect.height; ++row) {
    std::fill_n(&keyboard.picture[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(rect.x)],
                rect.width, colour);
  }
}

void DrawKey(Keyboard& keyboard, size_t index) {
  const Key& key = keyboard.Keys()[index];
  const Rect rect = KeyRect(key);
  const bool pressed = keyboard.pressed == static_cast<int>(index);
  const bool command = key.character == kBackspace || key.character == kEnter;
  Fill(keyboard, rect, pressed ? kPressedFace : command ? kCommandFace : kKeyFace);
  const Glyph& glyph = GlyphOf(key.character);
  const int left = rect.x + (rect.width - kGlyphWidth * kGlyphScale) / 2;
  const int top = rect.y + (rect.height - kGlyphHeight * kGlyphScale) / 2;
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      if (!(glyph[row] & (0x10 >> column))) continue;
      Fill(keyboard, {left + column * kGlyphScale, top + row * kGlyphScale, kGlyphScale, kGlyphScale},
           pressed ? kPressedLabel : kLabel);
    }
  }
}

void DrawAll(Keyboard& keyboard) {
  keyboard.picture.assign(static_cast<size_t>(keyboard.Width()) * keyboard.Height(), kBackground);
  for (size_t index = 0; index < keyboard.Keys().size(); ++index) DrawKey(keyboard, index);
}

void Blit(Keyboard& keyboard, const Rect& rect) {
  if (!keyboard.output || keyboard.picture.empty()) return;
  keyboard.output->Blt(keyboard.output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(keyboard.picture.data()),
                       EfiBltBufferToVideo, rect.x, rect.y, static_cast<UINTN>(keyboard.x + rect.x),
                       static_cast<UINTN>(keyboard.y + rect.y), rect.width, rect.height,
                       static_cast<UINTN>(keyboard.Width()) * sizeof(UINT32));
}

void BlitAll(Keyboard& keyboard) { Blit(keyboard, {0, 0, keyboard.Width(), keyboard.Height()}); }

void BlitKey(Keyboard& keyboard, size_t index) {
  DrawKey(keyboard, index);
  Blit(keyboard, KeyRect(keyboard.Keys()[index]));
}

// Keeps the keyboard on the screen; until the host moves it, it sits in the bottom right corner.
void Place(Keyboard& keyboard) {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* mode =
      keyboard.output && keyboard.output->Mode ? keyboard.output->Mode->Info : nullptr;
  if (!mode) return;
  const INT64 screen_width = mode->HorizontalResolution;
  const INT64 screen_height = mode->VerticalResolution;
  if (!keyboard.placed) {
    keyboard.x = screen_width - keyboard.Width() - kEdgeMargin;
    keyboard.y = screen_height - keyboard.Height() - kEdgeMargin;
    keyboard.placed = true;
  }
  keyboard.x = std::clamp<INT64>(keyboard.x, 0, std::max<INT64>(screen_width - keyboard.Width(), 0));
  keyboard.y = std::clamp<INT64>(keyboard.y, 0, std::max<INT64>(screen_height - keyboard.Height(), 0));
}

void TraceShown(const Keyboard& keyboard) {
  Trace("on-screen keyboard: layout %u at %u,%u, %ux%u\n", keyboard.layout == kDigitLayout ? 1u : 3u,
        static_cast<UINT32>(keyboard.x), static_cast<UINT32>(keyboard.y), keyboard.Width(), keyboard.Height());
}

std::optional<size_t> KeyAt(const Keyboard& keyboard, INT64 x, INT64 y) {
  const auto keys = keyboard.Keys();
  for (size_t index = 0; index < keys.size(); ++index) {
    const Rect rect = KeyRect(keys[index]);
    if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) return index;
  }
  return std::nullopt;
}

void Type(CHAR16 character) {
  auto* typed = LocateProtocol<TYPED_KEYS_PROTOCOL>();
  if (!typed) return;
  const EFI_INPUT_KEY key{.ScanCode = SCAN_NULL, .UnicodeChar = character};
  typed->TypeKey(typed, &key);
}

void LetGo(Keyboard& keyboard) {
  if (keyboard.pressed < 0) return;
  const auto index = static_cast<size_t>(keyboard.pressed);
  keyboard.pressed = -1;
  if (!keyboard.picture.empty()) BlitKey(keyboard, index);
}

// One look at the pointer: a press lights the key under it, and the release over that same key types it.
void LookAtPointer(Keyboard& keyboard) {
  INT32 x = 0, y = 0, z = 0;
  PointerButtons buttons = PointerButtons::None;
  if (EFI_ERROR(keyboard.pointer->GetPosition(keyboard.pointer, &x, &y, &z)) ||
      EFI_ERROR(keyboard.pointer->GetButtons(keyboard.pointer, &buttons))) {
    return LetGo(keyboard);
  }
  const auto key = KeyAt(keyboard, x - keyboard.x, y - keyboard.y);
  if (buttons == PointerButtons::PrimaryHeld) {
    if (keyboard.pressed < 0 && key) {
      keyboard.pressed = static_cast<int>(*key);
      BlitKey(keyboard, *key);
    }
    return;
  }
  if (keyboard.pressed < 0) return;
  if (key && static_cast<int>(*key) == keyboard.pressed) Type(keyboard.Keys()[*key].character);
  LetGo(keyboard);
}

EFI_STATUS EFIAPI Start(Self* self) {
  Of(self).pressed = -1;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Show(Self* self) {
  Keyboard& keyboard = Of(self);
  keyboard.protocol.Visible = true;
  keyboard.pressed = -1;
  Place(keyboard);
  DrawAll(keyboard);
  TraceShown(keyboard);
  BlitAll(keyboard);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Hide(Self* self) {
  Keyboard& keyboard = Of(self);
  if (!keyboard.protocol.Visible) return EFI_SUCCESS;
  keyboard.protocol.Visible = false;
  keyboard.pressed = -1;
  if (keyboard.output) keyboard.output->Blt(keyboard.output, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
  return EFI_SUCCESS;
}

// A keyboard of another size keeps its bottom right corner where it was.
EFI_STATUS EFIAPI SetLayout(Self* self, UINTN layout) {
  Keyboard& keyboard = Of(self);
  const bool digits = layout == kDigitLayout;
  if (digits == (keyboard.layout == kDigitLayout)) {
    keyboard.layout = layout;
    return EFI_SUCCESS;
  }
  const int width = keyboard.Width();
  const int height = keyboard.Height();
  keyboard.layout = layout;
  keyboard.pressed = -1;
  if (keyboard.placed) {
    keyboard.x += width - keyboard.Width();
    keyboard.y += height - keyboard.Height();
  }
  Place(keyboard);
  DrawAll(keyboard);
  if (keyboard.protocol.Visible) {
    TraceShown(keyboard);
    BlitAll(keyboard);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSize(Self* self, UINT32* width, UINT32* height) {
  if (!width || !height) return EFI_INVALID_PARAMETER;
  *width = static_cast<UINT32>(Of(self).Width());
  *height = static_cast<UINT32>(Of(self).Height());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPosition(Self* self, UINTN, UINT32 top, UINT32 left) {
  Keyboard& keyboard = Of(self);
  keyboard.x = left;
  keyboard.y = top;
  keyboard.placed = true;
  Place(keyboard);
  if (keyboard.protocol.Visible) TraceShown(keyboard);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(Self* self, UINTN, UINT32* x, UINT32* y) {
  if (!x || !y) return EFI_INVALID_PARAMETER;
  Keyboard& keyboard = Of(self);
  Place(keyboard);
  *x = static_cast<UINT32>(keyboard.x);
  *y = static_cast<UINT32>(keyboard.y);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPointer(Self* self, POINTER_DRIVER_PROTOCOL* pointer) {
  Keyboard& keyboard = Of(self);
  keyboard.pointer = pointer;
  if (!pointer) {
    LetGo(keyboard);
  } else if (keyboard.protocol.Visible) {
    LookAtPointer(keyboard);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Release(Self* self) {
  Hide(self);
  Of(self).pointer = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetGraphicsOutput(Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* outputs, UINTN count) {
  Of(self).output = count != 0 ? outputs : nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CopyPixels(Self* self, UINT32** buffer) {
  if (!buffer || !*buffer) return EFI_INVALID_PARAMETER;
  Keyboard& keyboard = Of(self);
  if (keyboard.picture.empty()) DrawAll(keyboard);
  std::copy(keyboard.picture.begin(), keyboard.picture.end(), *buffer);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS OnScreenKeyboardEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  Self& protocol = gKeyboard.protocol;
  protocol = {};
  protocol.Start = Start;
  protocol.Show = Show;
  protocol.Hide = Hide;
  protocol.SetLayout = SetLayout;
  protocol.GetSize = GetSize;
  protocol.SetPosition = SetPosition;
  protocol.GetPosition = GetPosition;
  protocol.SetPointer = SetPointer;
  protocol.Release = Release;
  protocol.SetGraphicsOutput = SetGraphicsOutput;
  protocol.CopyPixels = CopyPixels;
  return InstallProtocol(image, &protocol);
}

}  // namespace board
