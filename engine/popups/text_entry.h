// One field that the user types into.
#pragma once

#include <string_view>
#include <vector>

#include "platform/protocols/key_code_input.h"

// The text may be a password, so it is never copied and is wiped with the field.
class TextEntry {
 public:
  // A masked field shows '*' for each character, and takes printable ASCII only.
  TextEntry(std::u16string_view text, size_t max_length, bool masked);
  TextEntry(TextEntry&&) = default;
  ~TextEntry();

  // Types or erases a character. A key that the field cannot take runs InvalidKeyHook.
  void HandleKey(const KEY_RECORD& key);

  // Fills MaxLength cells. Returns the column of the cursor.
  size_t Draw(size_t column, size_t row, UINT8 attribute) const;

  // Terminated.
  std::u16string_view Text() const { return {characters_.data(), length_}; }
  size_t MaxLength() const { return characters_.size() - 1; }

 private:
  bool Accepts(CHAR16 character) const;

  std::vector<CHAR16> characters_;
  size_t length_;
  bool masked_;
};
