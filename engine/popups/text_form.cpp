#include "engine/popups/text_form.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/popups/keys.h"
#include "engine/popups/popup.h"
#include "engine/popups/text_entry.h"
#include "engine/text/hii_strings.h"
#include "engine/text/text_layout.h"
#include "platform/services.h"
#include "platform/text.h"

namespace {

// Between a prompt and its field: a blank and the opening bracket.
constexpr size_t kPromptGap = 2;

// What the form adds to its widest prompt and longest field, what of that lies left of the fields, and what it adds to
// a title that is wider still.
constexpr size_t kFormPadding = 12;
constexpr size_t kLeftPadding = 6;
constexpr size_t kTitlePadding = 8;

class TextForm {
 public:
  TextForm(EFI_HII_HANDLE package, EFI_STRING_ID title, std::span<POST_TEXT_ENTRY_ITEM> items,
           POST_TEXT_VALIDATOR validator)
      : items_(items), validator_(validator) {
    for (const POST_TEXT_ENTRY_ITEM& item : items) {
      fields_.push_back({GetHiiString(package, item.prompt).value_or(u""),
                         TextEntry(BoundedText(item.buffer, item.max_length), item.max_length, item.masked)});
    }
    if (title != kInvalidStringId) popup_.title = GetHiiString(package, title).value_or(u"");
    popup_.attribute = BoardPopupAttribute();
    LayOut();
  }

  bool FitsScreen() const { return popup_.width + 2 <= gScreenColumns && popup_.height + 2 <= gScreenRows; }

  EFI_STATUS Run() {
    for (;;) {
      Draw();
      if (const auto result = HandleKey(WaitForPopupKey())) return *result;
    }
  }

 private:
  struct Field {
    std::u16string prompt;
    TextEntry entry;
  };

  void LayOut() {
    size_t prompt_cells = 0;
    size_t field_cells = 0;
    for (const Field& field : fields_) {
      prompt_cells = std::max(prompt_cells, TextCells(field.prompt));
      field_cells = std::max(field_cells, field.entry.MaxLength());
    }
    popup_.height = fields_.size() + 2;
    popup_.width = prompt_cells + field_cells + kFormPadding;
    field_column_ = prompt_cells + kLeftPadding;
    if (const size_t title_cells = TextCells(popup_.title); title_cells + kTitlePadding / 2 > popup_.width) {
      popup_.width = title_cells + kTitlePadding;
      field_column_ = prompt_cells + (popup_.width - field_cells - prompt_cells - kPromptGap) / 2;
    }
  }

  void Draw() const {
    popup_.Draw();
    const ScreenArea box = popup_.Area();
    const size_t column = box.column + field_column_;
    size_t cursor = 0;
    for (size_t i = 0; i < fields_.size(); ++i) {
      const auto& [prompt, entry] = fields_[i];
      const size_t row = box.row + 1 + i;
      DrawAlignedString(box.column, column - kPromptGap, row, TextAlignment::Right, prompt, popup_.attribute);
      DrawString(column - 1, row, u"[", popup_.attribute);
      DrawString(column + entry.MaxLength(), row, u"]", popup_.attribute);
      const size_t end = entry.Draw(column, row, i == current_ ? kHighlightAttribute : popup_.attribute);
      if (i == current_) cursor = end;
    }
    FlushScreenBuffer();
    // The console draws its cursor in the colour last set.
    gST->ConOut->SetAttribute(gST->ConOut, kHighlightAttribute);
    gST->ConOut->SetCursorPosition(gST->ConOut, cursor, box.row + 1 + current_);
    gST->ConOut->EnableCursor(gST->ConOut, true);
  }

  // The form's result, when the key ends it.
  std::optional<EFI_STATUS> HandleKey(const KEY_RECORD& key) {
    const size_t last = fields_.size() - 1;
    switch (const KeyAction action = MapKeyToActionHook(key)) {
      case KeyAction::Escape: return EFI_ABORTED;
      case KeyAction::Enter:
        if (current_ == last) return Submit();
        [[fallthrough]];
      case KeyAction::Down:
      case KeyAction::Tab: current_ = std::min(current_ + 1, last); break;
      case KeyAction::Up: current_ = std::max<size_t>(current_, 1) - 1; break;
      case KeyAction::Home: current_ = 0; break;
      case KeyAction::End: current_ = last; break;
      default:
        // Punctuation maps to no action, and so passes every class.
        const bool tested = key.UnicodeChar != CHAR_NULL && action != KeyAction::None && action != KeyAction::Backspace;
        if (!tested || ClassAdmits(key.UnicodeChar)) fields_[current_].entry.HandleKey(key);
    }
    return std::nullopt;
  }

  bool ClassAdmits(CHAR16 character) const {
    switch (items_[current_].character_class) {
      case CharacterClass::Digits: return IsDigit(character);
      case CharacterClass::Letters: return IsLetter(character);
      case CharacterClass::LettersAndDigits: return IsLetter(character) || IsDigit(character);
      case CharacterClass::Validated:
        return !validator_ || validator_(current_, character, fields_[current_].entry.Text().data());
      default: return true;
    }
  }

  EFI_STATUS Submit() const {
    for (size_t i = 0; i < fields_.size(); ++i) {
      *std::ranges::copy(fields_[i].entry.Text(), items_[i].buffer).out = CHAR_NULL;
    }
    return EFI_SUCCESS;
  }

  std::span<POST_TEXT_ENTRY_ITEM> items_;
  POST_TEXT_VALIDATOR validator_;
  Popup popup_;
  std::vector<Field> fields_;
  size_t field_column_ = 0;  // From the form's left border.
  size_t current_ = 0;
};

}  // namespace

EFI_STATUS RunTextEntryForm(EFI_HII_HANDLE package, EFI_STRING_ID title, std::span<POST_TEXT_ENTRY_ITEM> items,
                            POST_TEXT_VALIDATOR validator) {
  const auto unusable = [](const POST_TEXT_ENTRY_ITEM& item) { return !item.buffer || item.max_length == 0; };
  if (items.empty() || std::ranges::any_of(items, unusable)) return EFI_INVALID_PARAMETER;

  TextForm form(package, title, items, validator);
  if (!form.FitsScreen()) return EFI_UNSUPPORTED;
  SavedScreen covered = SaveScreen();
  const EFI_STATUS status = form.Run();
  RestoreScreen(std::move(covered));
  return status;
}
