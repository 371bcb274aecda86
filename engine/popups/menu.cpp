#include "engine/popups/menu.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/popups/keys.h"
#include "engine/popups/popup_list.h"
#include "engine/text/hii_strings.h"

namespace {

bool Differ(const POST_MENU_ITEM& a, const POST_MENU_ITEM& b) {
  return a.text != b.text || a.kind != b.kind || a.callback != b.callback || a.hot_key != b.hot_key;
}

class PostMenu {
 public:
  PostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, std::span<POST_MENU_ITEM> items)
      : items_(items), list_(package, title, help, items) {}

  EFI_STATUS Run(UINT16& selection) {
    if (list_.ShownCount() == 0) return EFI_UNSUPPORTED;
    Highlight(selection);
    while (!result_) {
      selection = HighlightedItem();
      list_.Draw();
      if (const auto key = ReadKeyWithTimeout()) HandleKey(*key, selection);
    }
    selection = HighlightedItem();
    return *result_;
  }

 private:
  UINT16 HighlightedItem() const { return list_.Entries()[list_.Selected()].index; }

  void Highlight(UINT16 item) {
    const auto& entries = list_.Entries();
    const auto entry = std::ranges::find(entries, item, &PopupList::Entry::index);
    list_.SelectFrom(entry != entries.end() && entry->IsSelectable() ? entry - entries.begin() : 0);
  }

  void HandleKey(const KEY_RECORD& key, UINT16& selection) {
    if (const auto position = list_.HandleKey(key)) {
      selection = HighlightedItem();
      Choose(*position);
    }
    if (Aborts(key)) result_ = EFI_ABORTED;
  }

  bool Aborts(const KEY_RECORD& key) const {
    bool has_abort_keys = false;
    for (const PopupList::Entry& entry : list_.Entries()) {
      if (entry.item.kind != PostMenuItemKind::HiddenAbortKey) continue;
      if (MatchesHotKey(key, entry.item.hot_key)) return true;
      has_abort_keys = true;
    }
    return !has_abort_keys && MapKeyToActionHook(key) == KeyAction::Escape;
  }

  void Choose(size_t position) {
    const POST_MENU_ITEM item = list_.Entries()[position].item;
    if (item.callback) {
      // The callback may name another position in its place.
      auto named = static_cast<UINT16>(position);
      item.callback(item.context, &list_, &named);
      if (named != position && named < list_.ShownCount()) {
        list_.SelectFrom(named);
        position = list_.Selected();
      }
      list_.ReloadTitle();
    }
    const UINT16 chosen = list_.Entries()[position].index;
    Refresh();
    if (!items_[chosen].callback) result_ = EFI_SUCCESS;
  }

  // Takes over what the caller has changed in its items.
  void Refresh() {
    const auto changed = [this](const PopupList::Entry& entry) { return Differ(entry.item, items_[entry.index]); };
    if (std::ranges::none_of(list_.Entries(), changed)) return;

    const size_t position = list_.Selected();
    list_.Rebuild(items_);
    const PopupList::Entry& entry = list_.Entries()[position];
    list_.SelectFrom(entry.IsHidden() ? 0 : position);
    if (entry.IsHidden() && !entry.item.callback) result_ = EFI_SUCCESS;
  }

  std::span<POST_MENU_ITEM> items_;
  PopupList list_;
  std::optional<EFI_STATUS> result_;
};

}  // namespace

EFI_STATUS RunPopupMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, POST_MENU_ITEM* items,
                        UINT16 count, UINT16* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  if (count == 0) return EFI_UNSUPPORTED;
  return PostMenu(package ? package : kEnginePackage, title, help, {items, count}).Run(*selection);
}
