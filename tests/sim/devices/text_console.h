// The text screen: a grid of characters with attributes, installed as the system table's ConOut and StdErr.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/text_console.h"
#include "tests/sim/bound_protocol.h"

namespace sim {

// Has the modes 0 (80x25, the first in use) and 2 (100x31). Mode 1 is refused, as on a display too low for 80x50.
class TextConsole {
 public:
  struct Cell {
    CHAR16 character = u' ';  // 0 in the right half of a wide character.
    UINT8 attribute = EFI_LIGHTGRAY;
  };
  struct Position {
    size_t column;
    size_t row;
    bool operator==(const Position&) const = default;
  };

  TextConsole();

  EFI_HANDLE Handle() const { return handle_; }
  size_t Columns() const { return columns_; }
  size_t Rows() const { return cells_.size() / columns_; }
  Position Cursor() const { return {static_cast<size_t>(mode_.CursorColumn), static_cast<size_t>(mode_.CursorRow)}; }
  bool CursorVisible() const { return mode_.CursorVisible; }
  Cell At(Position position) const { return cells_.at(position.row * columns_ + position.column); }

  // One row, without its trailing blanks.
  std::u16string Row(size_t row) const;

  // Where `text` first stands on the screen, within one row.
  std::optional<Position> Find(std::u16string_view text) const;
  bool Shows(std::u16string_view text) const { return Find(text).has_value(); }

  // Whether `text` was ever written, though it may since have been cleared away.
  bool Showed(std::u16string_view text) const { return transcript_.find(text) != std::u16string::npos; }

  // The screen in UTF-8, for failure messages.
  std::string Dump() const;

 private:
  EFI_STATUS Reset(BOOLEAN extended_verification);
  EFI_STATUS OutputString(const CHAR16* text);
  EFI_STATUS TestString(const CHAR16* text);
  EFI_STATUS QueryMode(UINTN mode, UINTN* columns, UINTN* rows);
  EFI_STATUS SetMode(UINTN mode);
  EFI_STATUS SetAttribute(UINTN attribute);
  EFI_STATUS ClearScreen();
  EFI_STATUS SetCursorPosition(UINTN column, UINTN row);
  EFI_STATUS EnableCursor(BOOLEAN visible);

  Cell Blank() const { return {u' ', static_cast<UINT8>(mode_.Attribute)}; }
  Cell& UnderCursor() { return cells_[Cursor().row * columns_ + Cursor().column]; }
  void Put(CHAR16 character, bool wide);
  void Backspace();
  void LineFeed();

  Bound<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL, TextConsole> protocol_{this};
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_{};
  EFI_HANDLE handle_ = nullptr;
  size_t columns_ = 0;
  std::vector<Cell> cells_;
  std::u16string transcript_;
};

}  // namespace sim
