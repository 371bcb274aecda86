// The list itself: what "MyFav" holds, the built-in defaults, and finding the control that an entry names.
#include <algorithm>
#include <array>

#include "engine/forms/ifr_access.h"
#include "engine/setup_data.h"
#include "engine/values/special_controls.h"
#include "gui/favorites/favorites.h"
#include "gui/favorites/favorites_steps.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/engine_pages.h"
#include "platform/variables.h"

// Keeps the favourites in one vector whose size is the room and whose first gFavoriteCount entries
// are the questions. LoadStoredFavorites fills it from "MyFav", or MergeDefaultFavorites creates
// it when no stored list exists; whichever comes first wins, because loading leaves an existing
// list alone. Lookups and changes go through ListedFavorites, which bounds the count. Appending
// and removing touch memory only and raise gFavoritesChanged.
std::vector<FAVORITE_ENTRY>* gFavoriteList = nullptr;
INT32 gFavoriteCount = 0;
bool gFavoritesChanged = true;

namespace {

// A question that the board offers as a favourite until the user chooses otherwise: its prompt and its form.
struct DefaultFavorite {
  EFI_STRING_ID prompt_id;
  EFI_FORM_ID form_id;
};
// The order of the rows does not matter, since the merge walks the pages and only asks whether a
// question is in the table.
constexpr std::array kDefaultFavorites = std::to_array<DefaultFavorite>({
    {1946, 10009},
    {1991, 10009},
    {1810, 10009},
    {1814, 10009},
    {1813, 10009},
    {1817, 10009},
    {1820, 10009},
    {1909, 10009},
    {195, 10038},
    {502, 10010},
    {2838, 10010},
    {39, 10015},
    {2286, 10015},
    {37, 10082},
    {1745, 10082},
    {1191, 10015},
});

// What the first merge of a boot found: whether "MyFav" was there, which keeps the defaults away.
enum class DefaultsState : UINT8 { NotLooked, Merged, StoredListExists };
DefaultsState gDefaultsState = DefaultsState::NotLooked;

bool StoredListExists() { return ReadVariable(kFavoritesVariableName, kFavoritesVendorGuid).has_value(); }

// The pages whose questions may be favourites: live pages of the main setup that the frame shows, with questions.
bool OffersFavorites(const PAGE_INFO& page) {
  if (!page.IsLive() || page.controls.empty()) return false;
  if (page.form_id == frame_form::kTabGroup || page.form_id == frame_form::kHidden) return false;
  // An entry stores only a form id, so a page counts only if looking up that id leads back to it;
  // FindFavoriteControl could not reach the others.
  return FindPageByFormId(page.form_id) == &page;
}

EFI_STRING_ID PromptOf(const CONTROL_INFO& control) {
  const EFI_STRING_ID prompt = GetIfrPromptId(control.Opcode());
  return prompt != 0 ? prompt : control.prompt_id;
}

bool IsDefaultFavorite(const CONTROL_INFO& control, EFI_FORM_ID form_id) {
  const EFI_STRING_ID prompt = PromptOf(control);
  for (const DefaultFavorite& row : kDefaultFavorites) {
    if (row.prompt_id == 0 || row.form_id == 0) break;
    if (row.form_id == form_id && row.prompt_id == prompt) return true;
  }
  return false;
}

}  // namespace

std::vector<FAVORITE_ENTRY> ParseFavorites(Bytes stored) {
  std::vector<FAVORITE_ENTRY> entries;
  entries.reserve(stored.size() / sizeof(FAVORITE_ENTRY));
  // Stops when less than a whole entry remains: 14 bytes give two entries and leave 2 bytes
  // unread.
  for (ByteReader in(stored); in.Remaining() >= sizeof(FAVORITE_ENTRY);) {
    FAVORITE_ENTRY entry;
    entry.key = in.U16();
    entry.sub_key = in.U16();
    entry.form_id = in.U16();
    entries.push_back(entry);
  }
  return entries;
}

ControlPtr FindFavoriteControl(const FAVORITE_ENTRY& entry) {
  const PAGE_INFO* page = FindPageByFormId(entry.form_id);
  if (!page) return nullptr;
  for (const ControlPtr& control : page->controls) {
    if (control->key != entry.key || control->sub_key != entry.sub_key) continue;
    // The first control with both keys decides; a template ends the search with null.
    return GetSpecialConditionValue(*control) == kRepeatedTemplate ? nullptr : control;
  }
  return nullptr;
}

std::span<FAVORITE_ENTRY> ListedFavorites() {
  if (!gFavoriteList) return {};
  // A negative count becomes 0 and one beyond the room becomes the room, so the span stays inside
  // the vector.
  const size_t count = std::min<size_t>(std::max(gFavoriteCount, 0), gFavoriteList->size());
  return std::span(*gFavoriteList).first(count);
}

bool IsListed(const FAVORITE_ENTRY& entry) {
  return std::ranges::find(ListedFavorites(), entry) != ListedFavorites().end();
}

bool AppendFavorite(const FAVORITE_ENTRY& entry) {
  if (!gFavoriteList || IsListed(entry)) return false;
  const size_t count = ListedFavorites().size();
  if (count >= gFavoriteList->size()) return false;
  (*gFavoriteList)[count] = entry;
  gFavoriteCount = static_cast<INT32>(count + 1);
  gFavoritesChanged = true;
  return true;
}

// `entry` may refer into the list itself, as when DeleteAllFavorites passes the front, so it is
// not read again once the shift begins.
bool RemoveFavorite(const FAVORITE_ENTRY& entry) {
  const std::span<FAVORITE_ENTRY> listed = ListedFavorites();
  const auto found = std::ranges::find(listed, entry);
  if (found == listed.end()) return false;
  // Closes the gap and keeps the room: A, B, C without A becomes B, C, C, then the last slot is
  // blanked and the count is 2.
  std::copy(found + 1, listed.end(), found);
  listed.back() = FAVORITE_ENTRY{};
  gFavoriteCount = static_cast<INT32>(listed.size() - 1);
  gFavoritesChanged = true;
  return true;
}

std::optional<FAVORITE_ENTRY> FavoriteOf(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.page_id);
  if (!page) return std::nullopt;
  return FAVORITE_ENTRY{control.key, control.sub_key, page->form_id};
}

// Frees the former list, so spans and references into it become invalid.
void NewFavoriteList(size_t room) {
  delete gFavoriteList;
  gFavoriteList = new std::vector<FAVORITE_ENTRY>(room);
  gFavoriteCount = 0;
}

void LoadStoredFavorites() {
  if (gFavoriteList) return;
  const auto stored = ReadVariable(kFavoritesVariableName, kFavoritesVendorGuid);
  const std::vector<FAVORITE_ENTRY> entries = stored ? ParseFavorites(*stored) : std::vector<FAVORITE_ENTRY>();
  // The room follows the stored size, whole entries or not, as it always has.
  const size_t stored_size = stored ? stored->size() : 0;
  // 14 stored bytes give (14 + 600) / 6 = 102 slots for two parsed entries, so the copy below
  // always fits.
  NewFavoriteList((stored_size + kFavoriteRoom * sizeof(FAVORITE_ENTRY)) / sizeof(FAVORITE_ENTRY));
  std::ranges::copy(entries, gFavoriteList->begin());
  gFavoriteCount = static_cast<INT32>(entries.size());
}

void WriteFavoritesCleared(bool cleared) {
  const UINT8 value = cleared ? 1 : 0;
  WriteVariable(kFavoritesClearedVariableName, kFavoritesVendorGuid, kStoredBootTime, BytesOf(value));
}

void MergeDefaultFavorites(bool recovering) {
  for (size_t index = 0; index < gSetupData.pages.size(); ++index) {
    const PAGE_INFO* page = GetPageInfo(index);
    if (!page || !OffersFavorites(*page)) continue;
    const EFI_FORM_ID form_id = page->form_id;
    // Works on a copy, as the editor's tree does, because a driver's callback may change the
    // page's own list during the loop.
    const std::vector<ControlPtr> controls = page->controls;
    for (const ControlPtr& control : controls) {
      if (GetSpecialConditionValue(*control) == kRepeatedTemplate) continue;
      // Decided once, at the first control that is no template, and kept from then on, so a
      // "MyFav" written later does not change the answer.
      if (gDefaultsState == DefaultsState::NotLooked) {
        gDefaultsState = StoredListExists() ? DefaultsState::StoredListExists : DefaultsState::Merged;
        if (gDefaultsState == DefaultsState::Merged && !gFavoriteList) NewFavoriteList(kFavoriteRoom);
      }
      // Leaves the whole merge; on a first run gFavoriteList is still null, and
      // LoadStoredFavorites then reads the stored list.
      if (gDefaultsState == DefaultsState::StoredListExists && !recovering) return;
      // A second entry in the same boot merges again: what is listed stays once, and the room is kept.
      if (IsDefaultFavorite(*control, form_id)) AppendFavorite({control->key, control->sub_key, form_id});
    }
  }
}

void BuildDefaultFavorites() { MergeDefaultFavorites(false); }
