// The list that a POST menu shows: its items, the highlight and the scrolling.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/popups/popup.h"
#include "platform/protocols/key_code_input.h"
#include "platform/protocols/post_services.h"

// Positions count the shown items first and the hidden ones after them. The list puts back what it covered when it is
// destroyed.
class PopupList {
 public:
  struct Entry {
    bool IsHidden() const;
    bool IsSelectable() const;

    POST_MENU_ITEM item;
    UINT16 index;  // Among the caller's items.
  };

  // `items` is not empty.
  PopupList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, std::span<POST_MENU_ITEM> items);
  ~PopupList() { RestoreScreen(std::move(covered_)); }

  // Starts again with the first position highlighted, in a box that is as wide as these items need.
  void Rebuild(std::span<POST_MENU_ITEM> items);

  void ReloadTitle();

  // Draws and flushes.
  void Draw();

  // The position that the key chooses, if any.
  std::optional<size_t> HandleKey(const KEY_RECORD& key);

  const std::vector<Entry>& Entries() const { return entries_; }
  size_t ShownCount() const { return shown_; }
  size_t Selected() const { return selected_; }

  // Highlights the first selectable item from `position` on, going round at the end.
  void SelectFrom(size_t position);

 private:
  void SetItems(std::span<POST_MENU_ITEM> items, size_t least_text_width);
  std::optional<size_t> FindHotKey(const KEY_RECORD& key) const;
  void SelectPrevious();

  size_t VisibleCount() const { return popup_.height - 2; }
  bool HasScrollBar() const { return shown_ > VisibleCount(); }
  void FollowSelection();
  void DrawScrollBar() const;
  void DrawEntry(size_t position) const;

  EFI_HII_HANDLE package_;
  EFI_STRING_ID title_;
  Popup popup_;
  std::vector<Entry> entries_;
  size_t shown_ = 0;
  size_t selected_ = 0;
  size_t first_visible_ = 0;
  SavedScreen covered_ = SaveScreen();
};
