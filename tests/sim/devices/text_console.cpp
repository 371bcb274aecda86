#include "tests/sim/devices/text_console.h"

#include <algorithm>

#include "platform/owners.h"
#include "platform/uefi/hii.h"

namespace sim {
namespace {

struct Size {
  size_t columns;
  size_t rows;
};
constexpr std::optional<Size> kModes[] = {Size{80, 25}, std::nullopt, Size{100, 31}};

void AppendUtf8(std::string& out, CHAR16 c) {
  const auto put = [&out](int byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) return put(c);
  if (c < 0x800) {
    put(0xC0 | c >> 6);
  } else {
    put(0xE0 | c >> 12);
    put(0x80 | (c >> 6 & 0x3F));
  }
  put(0x80 | (c & 0x3F));
}

}  // namespace

TextConsole::TextConsole() {
  protocol_.Reset = Method<&TextConsole::Reset>::Call;
  protocol_.OutputString = Method<&TextConsole::OutputString>::Call;
  protocol_.TestString = Method<&TextConsole::TestString>::Call;
  protocol_.QueryMode = Method<&TextConsole::QueryMode>::Call;
  protocol_.SetMode = Method<&TextConsole::SetMode>::Call;
  protocol_.SetAttribute = Method<&TextConsole::SetAttribute>::Call;
  protocol_.ClearScreen = Method<&TextConsole::ClearScreen>::Call;
  protocol_.SetCursorPosition = Method<&TextConsole::SetCursorPosition>::Call;
  protocol_.EnableCursor = Method<&TextConsole::EnableCursor>::Call;
  protocol_.Mode = &mode_;
  mode_.MaxMode = std::size(kModes);
  mode_.CursorVisible = true;
  Reset(false);

  // Those who are notified of the new protocol must find the system table complete.
  const RaisedTpl raised(TPL_NOTIFY);
  InstallProtocol(handle_, protocol_.Interface());
  gST->ConsoleOutHandle = gST->StandardErrorHandle = handle_;
  gST->ConOut = gST->StdErr = &protocol_;
  UpdateSystemTableCrc();
}

std::u16string TextConsole::Row(size_t row) const {
  std::u16string text;
  for (size_t column = 0; column < columns_; ++column) {
    if (const CHAR16 character = At({column, row}).character) text.push_back(character);
  }
  text.erase(text.find_last_not_of(u' ') + 1);
  return text;
}

std::optional<TextConsole::Position> TextConsole::Find(std::u16string_view text) const {
  for (size_t row = 0; row < Rows(); ++row) {
    std::u16string characters;
    std::vector<size_t> columns;
    for (size_t column = 0; column < columns_; ++column) {
      const CHAR16 character = At({column, row}).character;
      if (character == 0) continue;
      characters.push_back(character);
      columns.push_back(column);
    }
    if (const size_t at = characters.find(text); at < columns.size()) return Position{columns[at], row};
  }
  return std::nullopt;
}

std::string TextConsole::Dump() const {
  std::string dump = "\n";
  for (size_t row = 0; row < Rows(); ++row) {
    dump += '|';
    for (const CHAR16 character : Row(row)) AppendUtf8(dump, character);
    dump += '\n';
  }
  return dump;
}

EFI_STATUS TextConsole::Reset(BOOLEAN) {
  SetAttribute(EFI_LIGHTGRAY);
  return SetMode(0);
}

EFI_STATUS TextConsole::OutputString(const CHAR16* text) {
  bool wide = false;
  for (const CHAR16 character : std::u16string_view(text)) {
    if (character == WIDE_CHAR || character == NARROW_CHAR) {
      wide = character == WIDE_CHAR;
      continue;
    }
    transcript_.push_back(character);
    switch (character) {
      case CHAR_BACKSPACE: Backspace(); break;
      case CHAR_LINEFEED: LineFeed(); break;
      case CHAR_CARRIAGE_RETURN: mode_.CursorColumn = 0; break;
      default: Put(character, wide);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::TestString(const CHAR16*) { return EFI_SUCCESS; }

EFI_STATUS TextConsole::QueryMode(UINTN mode, UINTN* columns, UINTN* rows) {
  if (mode >= std::size(kModes) || !kModes[mode]) return EFI_UNSUPPORTED;
  *columns = kModes[mode]->columns;
  *rows = kModes[mode]->rows;
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::SetMode(UINTN mode) {
  UINTN rows = 0;
  if (EFI_ERROR(QueryMode(mode, &columns_, &rows))) return EFI_UNSUPPORTED;
  mode_.Mode = static_cast<INT32>(mode);
  cells_.resize(columns_ * rows);
  return ClearScreen();
}

EFI_STATUS TextConsole::SetAttribute(UINTN attribute) {
  if (attribute > TextAttribute(EFI_WHITE, EFI_LIGHTGRAY)) return EFI_UNSUPPORTED;
  mode_.Attribute = static_cast<INT32>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::ClearScreen() {
  std::fill(cells_.begin(), cells_.end(), Blank());
  return SetCursorPosition(0, 0);
}

EFI_STATUS TextConsole::SetCursorPosition(UINTN column, UINTN row) {
  if (column >= columns_ || row >= Rows()) return EFI_UNSUPPORTED;
  mode_.CursorColumn = static_cast<INT32>(column);
  mode_.CursorRow = static_cast<INT32>(row);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::EnableCursor(BOOLEAN visible) {
  mode_.CursorVisible = visible != 0;
  return EFI_SUCCESS;
}

// The cursor wraps as soon as a row is full, so writing the screen's last cell scrolls it.
void TextConsole::Put(CHAR16 character, bool wide) {
  if (wide && Cursor().column + 1 == columns_) Put(u' ', false);
  UnderCursor() = {character, Blank().attribute};
  if (++mode_.CursorColumn == static_cast<INT32>(columns_)) {
    mode_.CursorColumn = 0;
    LineFeed();
  }
  if (wide) Put(0, false);
}

void TextConsole::Backspace() {
  const size_t index = Cursor().row * columns_ + Cursor().column;
  if (index == 0) return;
  SetCursorPosition((index - 1) % columns_, (index - 1) / columns_);
  UnderCursor() = Blank();
}

void TextConsole::LineFeed() {
  if (Cursor().row + 1 < Rows()) {
    ++mode_.CursorRow;
    return;
  }
  cells_.erase(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(columns_));
  cells_.insert(cells_.end(), columns_, Blank());
}

}  // namespace sim
