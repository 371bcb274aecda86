#include "engine/popups/text_entry.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/text/screen.h"
#include "engine/text/text_layout.h"

namespace {

bool IsLockOrModifier(const KEY_RECORD& key) {
  if (key.UnicodeChar != CHAR_NULL && key.UnicodeChar != CHAR_CARRIAGE_RETURN) return false;
  return key.KeyCode == PhysicalKey::CapsLock || key.KeyCode == PhysicalKey::NumLock ||
         key.KeyCode == PhysicalKey::ScrollLock || (key.UnicodeChar == CHAR_NULL && key.ScanCode == SCAN_NULL);
}

}  // namespace

TextEntry::TextEntry(std::u16string_view text, size_t max_length, bool masked)
    : characters_(max_length + 1), length_(text.copy(characters_.data(), max_length)), masked_(masked) {}

TextEntry::~TextEntry() {
  for (volatile CHAR16& character : characters_) character = CHAR_NULL;
}

// A control character would steer the console when the field is drawn.
bool TextEntry::Accepts(CHAR16 character) const {
  return length_ < MaxLength() && character >= u' ' && (character <= u'~' || !masked_);
}

void TextEntry::HandleKey(const KEY_RECORD& key) {
  switch (MapKeyToActionHook(key)) {
    case KeyAction::Left:
    case KeyAction::Right: break;
    case KeyAction::Backspace:
      if (length_ > 0) characters_[--length_] = CHAR_NULL;
      break;
    default:
      if (Accepts(key.UnicodeChar)) {
        characters_[length_++] = key.UnicodeChar;
      } else if (!IsLockOrModifier(key)) {
        InvalidKeyHook();
      }
  }
}

size_t TextEntry::Draw(size_t column, size_t row, UINT8 attribute) const {
  const std::u16string stars(length_, u'*');
  std::u16string_view shown = masked_ ? stars : Text();
  // Wide characters can outgrow the field. Typing goes on at the end, so that is what stays in view.
  while (TextCells(shown) > MaxLength()) shown.remove_prefix(1);
  FillScreenArea({column, row, MaxLength(), 1}, attribute);
  DrawString(column, row, shown, attribute);
  return column + std::min(TextCells(shown), MaxLength() - 1);
}
