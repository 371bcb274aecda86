#include "engine/popups/popup_list.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/popups/keys.h"
#include "engine/text/hii_strings.h"
#include "engine/text/text_layout.h"

namespace {

// The two borders, and a blank inside each.
constexpr size_t kMargin = 4;

// What the longest item, the longest title and the tallest list leave free of the screen.
constexpr size_t kColumnsBesideItem = 6;
constexpr size_t kColumnsBesideTitle = 9;
constexpr size_t kRowsBesideList = 10;

// What a title and a help line add to the width that they ask for.
constexpr size_t kTitlePadding = 7;
constexpr size_t kHelpPadding = 4;

std::u16string OptionalString(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return id == 0 ? u"" : GetHiiString(package, id).value_or(u"");
}

// In a help text LF CR is one line break, just as CR LF is.
std::u16string WithUniformLineBreaks(std::u16string text) {
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (text.compare(at, 2, u"\n\r") == 0) std::swap(text[at], text[at + 1]);
    if (text.compare(at, 2, u"\r\n") == 0) ++at;
  }
  return text;
}

}  // namespace

bool PopupList::Entry::IsHidden() const {
  return item.kind == PostMenuItemKind::HiddenHotKey || item.kind == PostMenuItemKind::HiddenAbortKey;
}

bool PopupList::Entry::IsSelectable() const {
  return !IsHidden() && item.kind != PostMenuItemKind::Disabled && item.text != POST_MENU_ITEM::kSeparator;
}

PopupList::PopupList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, std::span<POST_MENU_ITEM> items)
    : package_(package), title_(title) {
  popup_.style = Popup::Style::Framed;
  popup_.attribute = BoardPopupAttribute();
  popup_.help = WithUniformLineBreaks(OptionalString(package, help));
  ReloadTitle();

  size_t width = 0;
  if (!popup_.title.empty())
    width = std::min(TextCells(popup_.title), gScreenColumns - kColumnsBesideTitle) + kTitlePadding;
  if (!popup_.help.empty()) width = std::max(width, WidestLine(popup_.help) + kHelpPadding);
  SetItems(items, width);
}

void PopupList::ReloadTitle() { popup_.title = OptionalString(package_, title_); }

void PopupList::Rebuild(std::span<POST_MENU_ITEM> items) {
  SetItems(items, 0);
  gActiveScreen = *covered_;
  MarkScreenDirty();
}

void PopupList::SetItems(std::span<POST_MENU_ITEM> items, size_t least_text_width) {
  std::vector<Entry> hidden;
  entries_.clear();
  for (UINT16 index = 0; POST_MENU_ITEM & item : items) {
    if (item.text == POST_MENU_ITEM::kHidden && item.kind != PostMenuItemKind::HiddenAbortKey) {
      item.kind = PostMenuItemKind::HiddenHotKey;
    }
    const Entry entry = {item, index++};
    (entry.IsHidden() ? hidden : entries_).push_back(entry);
  }
  size_t widest = 0;
  for (const Entry& entry : entries_) widest = std::max(widest, TextCells(OptionalString(package_, entry.item.text)));
  shown_ = entries_.size();
  entries_.insert(entries_.end(), hidden.begin(), hidden.end());

  selected_ = first_visible_ = 0;
  popup_.height = std::min(shown_ + 2, gScreenRows - kRowsBesideList);
  popup_.width = std::max(std::min(widest, gScreenColumns - kColumnsBesideItem), least_text_width) + kMargin;
  if (HasScrollBar()) ++popup_.width;
}

void PopupList::SelectFrom(size_t position) {
  for (size_t i = 0; i < shown_; ++i) {
    if (!entries_[(position + i) % shown_].IsSelectable()) continue;
    selected_ = (position + i) % shown_;
    return;
  }
}

void PopupList::SelectPrevious() {
  for (size_t back = 1; back < shown_; ++back) {
    const size_t position = (selected_ + shown_ - back) % shown_;
    if (!entries_[position].IsSelectable()) continue;
    selected_ = position;
    return;
  }
}

std::optional<size_t> PopupList::FindHotKey(const KEY_RECORD& key) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const size_t position = (selected_ + i) % entries_.size();
    const Entry& entry = entries_[position];
    const bool choosable = entry.IsSelectable() || entry.item.kind == PostMenuItemKind::HiddenHotKey;
    if (choosable && MatchesHotKey(key, entry.item.hot_key)) return position;
  }
  return std::nullopt;
}

std::optional<size_t> PopupList::HandleKey(const KEY_RECORD& key) {
  switch (MapKeyToActionHook(key)) {
    case KeyAction::Up: SelectPrevious(); return std::nullopt;
    case KeyAction::Down: SelectFrom(selected_ + 1); return std::nullopt;
    case KeyAction::PageUp:
    case KeyAction::PageDown:
    case KeyAction::Escape: return std::nullopt;
    case KeyAction::Enter: return entries_[selected_].IsSelectable() ? std::optional(selected_) : std::nullopt;
    default: break;
  }
  const auto position = FindHotKey(key);
  if (position && *position < shown_) selected_ = *position;
  return position;
}

// A step past the lower edge scrolls by one; a jump puts the highlight at the top, as far as the list's end allows.
void PopupList::FollowSelection() {
  const size_t below = first_visible_ + VisibleCount();
  if (selected_ < first_visible_) {
    first_visible_ = selected_;
  } else if (selected_ >= below) {
    const bool at_bottom = selected_ == below || selected_ + VisibleCount() > shown_;
    first_visible_ = at_bottom ? selected_ + 1 - VisibleCount() : selected_;
  }
}

void PopupList::Draw() {
  popup_.Draw();
  if (HasScrollBar()) {
    FollowSelection();
    DrawScrollBar();
  }
  for (size_t i = 0; i < VisibleCount(); ++i) DrawEntry(first_visible_ + i);
  FlushScreenBuffer();
}

void PopupList::DrawScrollBar() const {
  const ScreenArea box = popup_.Area();
  const size_t thumb_start = 1 + VisibleCount() * first_visible_ / shown_;
  const size_t thumb_end = 1 + VisibleCount() * (first_visible_ + VisibleCount() - 1) / shown_;
  for (size_t i = 0; i < VisibleCount(); ++i) {
    CHAR16 glyph = i >= thumb_start && i < thumb_end ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE;
    if (i == 0) glyph = GEOMETRICSHAPE_UP_TRIANGLE;
    if (i + 1 == VisibleCount()) glyph = GEOMETRICSHAPE_DOWN_TRIANGLE;
    DrawString(box.column + box.width - 2, box.row + 1 + i, {&glyph, 1}, popup_.attribute);
  }
}

void PopupList::DrawEntry(size_t position) const {
  const ScreenArea box = popup_.Area();
  const size_t row = box.row + 1 + position - first_visible_;
  const POST_MENU_ITEM& item = entries_[position].item;
  if (item.text == POST_MENU_ITEM::kSeparator) {
    if (!HasScrollBar()) return popup_.DrawSeparator(row);
    const std::u16string line(box.width - 3, BOXDRAW_HORIZONTAL);
    return DrawString(box.column, row, BOXDRAW_VERTICAL_RIGHT + line, popup_.attribute);
  }
  UINT8 attribute = position == selected_ ? kHighlightAttribute : popup_.attribute;
  if (item.kind == PostMenuItemKind::Disabled) attribute = popup_.WithForeground(EFI_LIGHTGRAY);
  const size_t room = box.width - kMargin - (HasScrollBar() ? 1 : 0);
  DrawString(box.column + 2, row, CutToCells(OptionalString(package_, item.text), room), attribute);
}
