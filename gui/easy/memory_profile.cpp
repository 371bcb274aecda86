// The easy page's memory profile: the ready-made timing profiles that the modules carry, offered in a combo box with
// "Disabled", and applied through the memory overclocking driver as soon as the user picks one.
#include "platform/protocols/memory_profile.h"
#include "engine/text/hii_strings.h"
#include "gui/easy/easy_state.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "platform/services.h"
#include "platform/text.h"
#include "resources/string_ids.h"

namespace {

// What the overclocking driver may say of a profile.
constexpr size_t kDescriptionLength = 80;

MemoryProfileChoice gChoice = {{str::kEasyProfileDisabled}, 0};

MEMORY_PROFILE_PROTOCOL* Profiles() { return LocateProtocol<MEMORY_PROFILE_PROTOCOL>(); }

UINT8 ProfileKinds() {
  MEMORY_PROFILE_PROTOCOL* profiles = Profiles();
  return profiles && profiles->GetProfileKinds ? profiles->GetProfileKinds() : kNoMemoryProfile;
}

// The index of "Disabled", the last option.
UINT16 DisabledIndex(UINT8 kinds) { return static_cast<UINT16>(MemoryProfileOptions(kinds).size() - 1); }

void ShowDescription(std::u16string_view text) {
  SetHiiStringPrintf(gEngineHiiHandle, str::kEasyProfileDescription, u"%s", text);
}

std::u16string DisabledText() { return GetHiiString(kEnginePackage, str::kEasyProfileDisabled).value_or(u"Disabled"); }

std::u16string AppliedDescription() {
  MEMORY_PROFILE_PROTOCOL* profiles = Profiles();
  if (!profiles || !profiles->description) return DisabledText();
  return std::u16string(BoundedText(profiles->description, kDescriptionLength));
}

// The combo box of the page, with its choice.
MENU_NODE* ComboNode() { return EasyNode(easy_key::kMemoryProfile); }

void ShowChoice() {
  MENU_NODE* node = ComboNode();
  if (!node || !node->HasItem()) return;
  if (auto* choice = node->item->DataAs<CHOICE_DATA>()) {
    choice->text_ids = gChoice.options;
    choice->selection = gChoice.selection;
  }
  RaiseDirtyLevel(node->dirty, dirty::kValue);
}

}  // namespace

std::vector<EFI_STRING_ID> MemoryProfileOptions(UINT8 kinds) {
  switch (kinds) {
    case kFirstMemoryProfileOnly: return {str::kEasyFirstProfile, str::kEasyProfileDisabled};
    case kSecondMemoryProfileOnly: return {str::kEasySecondProfile, str::kEasyProfileDisabled};
    case kBothMemoryProfiles: return {str::kEasyFirstProfile, str::kEasySecondProfile, str::kEasyProfileDisabled};
    default: return {str::kEasyProfileDisabled};
  }
}

const MemoryProfileChoice& CurrentMemoryProfileChoice() { return gChoice; }

void RefreshMemoryProfile(bool forced) {
  const UINT8 kinds = ProfileKinds();
  gChoice.options = MemoryProfileOptions(kinds);
  const UINT16 disabled = DisabledIndex(kinds);
  if (forced || kinds == kNoMemoryProfile) {
    gChoice.selection = disabled;
    ShowDescription(DisabledText());
  } else {
    MEMORY_PROFILE_PROTOCOL* profiles = Profiles();
    const UINT8 current = profiles->GetCurrentProfile ? profiles->GetCurrentProfile() : kNoCurrentMemoryProfile;
    gChoice.selection = current == kNoCurrentMemoryProfile ? disabled : std::min<UINT16>(current, disabled);
    ShowDescription(gChoice.selection == disabled ? DisabledText() : AppliedDescription());
  }
  ShowChoice();
}

void OnMemoryProfileChanged(MENU_ITEM& item, const Value*) {
  gCurrentItem = &item;
  const auto* choice = item.DataAs<CHOICE_DATA>();
  if (!choice) return;
  const UINT8 kinds = ProfileKinds();
  const UINT16 disabled = DisabledIndex(kinds);
  gChoice.options = MemoryProfileOptions(kinds);
  gChoice.selection = static_cast<UINT16>(std::min<UINT32>(choice->selection, disabled));
  MEMORY_PROFILE_PROTOCOL* profiles = Profiles();
  if (profiles && profiles->ApplyProfile) profiles->ApplyProfile(static_cast<UINT8>(gChoice.selection));
  ShowDescription(gChoice.selection == disabled ? DisabledText() : AppliedDescription());
  if (gCurrentPage) {
    InvalidateNodeTree(*gCurrentPage);
    ShowPage(gCurrentPage, gCurrentItem);
  }
}
