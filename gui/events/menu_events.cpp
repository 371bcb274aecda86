// The one event callback of every interactive node: it sends each event to the engine control, the page or the
// dialog that the node's item belongs to.

#include "gui/events/menu_events.h"

#include <algorithm>

#include "boot/launch/launcher.h"
#include "boot/logo/graphics_modes.h"
#include "boot/options/boot_items.h"
#include "engine/variables/cache.h"
#include "gui/clock/date_time_page.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/easy/easy_page.h"
#include "gui/events/event_steps.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/pages/front_pages.h"
#include "gui/pages/network_fields.h"
#include "toolkit/core/application.h"
#include "toolkit/core/back_buffer.h"
#include "toolkit/widgets/date_time_edit.h"
#include "toolkit/widgets/widget.h"

namespace {

using namespace graphical_item;

// Subtypes of other pages' items that this callback treats by number.
namespace page_item {
inline constexpr ItemSubtype kFormsetLink = 0x10003;
inline constexpr ItemSubtype kLinkFirst = 0x1000A;  // To kLinkLast: buttons that run their item callback.
inline constexpr ItemSubtype kLinkLast = 0x1000D;
inline constexpr ItemSubtype kMonitorReading = 0x10019;  // On the frame and on the easy page.
inline constexpr ItemSubtype kEasyReading = 0x1001A;
inline constexpr ItemSubtype kDialogButton = 0x1001B;
inline constexpr ItemSubtype kDialogList = 0x1001C;
inline constexpr ItemSubtype kImageButton = 0x10038;
inline constexpr ItemSubtype kTreeEntryFirst = 0x1004C;  // And kTreeEntryLast: Esc goes to their item callback.
inline constexpr ItemSubtype kTreeEntryLast = 0x1004D;
inline constexpr ItemSubtype kBootOrderRoot = 0x10050;
inline constexpr ItemSubtype kBootNowRoot = 0x10071;
inline constexpr ItemSubtype kDialogRootOther = 0x10140;
inline constexpr ItemSubtype kEntryButton = 0x41006;  // 0x41006 to 0x41008: entries that handle Esc themselves.
inline constexpr ItemSubtype kEntryButtonAlt = 0x41007;
inline constexpr ItemSubtype kEntryButtonLast = 0x41008;
}  // namespace page_item

// The highest value of each octet of a fixed address: the first octet of the address, the gateway and the name
// server leaves out the multicast and reserved ranges.
constexpr UINT16 kLastFirstOctet = 223;
constexpr UINT16 kLastOctet = 255;
constexpr size_t kOctetsPerAddress = 4;
constexpr size_t kMaskAddress = 1;

// The list callback's answer to Esc on a list: whether to leave.
constexpr INT32 kListLeaveQuestion = -2;
// What a list callback hears when its row gains or loses the focus.
constexpr INT32 kRowEntered = 0;
constexpr INT32 kRowLeft = 3;

// Printable characters that a password may hold.
constexpr CHAR16 kFirstPasswordCharacter = u' ';
constexpr CHAR16 kLastPasswordCharacter = u'~';
// The answer that tells a page container that its key was used.
constexpr UINT64 kKeyUsed = 1;
// The password box's answer for a character that it must not take.
constexpr UINT64 kRefusedCharacter = 0x2000;

MENU_ITEM* ItemOf(uintptr_t user_data) {
  return user_data == 0 || user_data == kNoUserData ? nullptr : reinterpret_cast<MENU_ITEM*>(user_data);
}

void Call(ItemCallback callback, MENU_ITEM& item, const Value* data = nullptr) {
  if (callback) callback(item, data);
}

// The callbacks of a graphical item's data: on_change, on_list, on_activate and on_select.
void Changed(MENU_ITEM& item, const Value* data = nullptr) {
  if (item.data) Call(item.data->on_change, item, data);
}
void ListCall(MENU_ITEM& item, INT32 index) {
  if (item.data && item.data->on_list) item.data->on_list(item, index);
}
void Activated(MENU_ITEM& item, const Value* data = nullptr) {
  if (item.data) Call(item.data->on_activate, item, data);
}
void Selected(MENU_ITEM& item) {
  if (item.data) Call(item.data->on_select, item, nullptr);
}

template <typename T>
std::optional<T> NumberOf(const Value& data) {
  const auto* number = std::get_if<uint64_t>(&data);
  if (!number) return std::nullopt;
  return static_cast<T>(*number);
}

void RefreshShownNodes() {
  if (!gShownPage) return;
  InvalidateNodeTree(*gShownPage);
  ApplyDirtyLevel(*gShownPage);
}

void ShowCurrentPage() { ShowPage(gCurrentPage, gCurrentItem); }

// A text that an edit box committed, cut to the room that its owner has.
void CopyText(std::u16string& to, const Value& data, size_t room) {
  const auto* text = std::get_if<std::u16string>(&data);
  if (text) to = text->substr(0, std::min(text->find(u'\0'), room));
}

void StoreFixedOctet(ItemSubtype subtype, const Value& data) {
  const auto typed = NumberOf<UINT64>(data);
  if (!typed) return;
  const size_t octet = subtype - kFixedAddressFirst;
  const bool first_of_address = octet % kOctetsPerAddress == 0 && octet / kOctetsPerAddress != kMaskAddress;
  const UINT16 last = first_of_address ? kLastFirstOctet : kLastOctet;
  gFixedIpOctets[octet] = static_cast<UINT16>(std::min<UINT64>(*typed, last));
}

void StoreOrder(std::vector<UINT16>& order, const Value& data, size_t slots) {
  const auto* tags = std::get_if<TagList>(&data);
  if (!tags) return;
  if (order.empty()) order.resize(slots ? slots : tags->size());
  std::copy_n(tags->begin(), std::min(order.size(), tags->size()), order.begin());
}

// Boots the chosen item out of turn; the screen and its mode come back should the boot return.
void BootNowItem(MENU_ITEM& item) {
  const auto index = BootNowEntryItemIndex(item);
  if (!index) return;
  const ScreenSize size = GetGraphicsResolution();
  CBackBuffer& screen = CBackBuffer::GetInstance();
  screen.CaptureScreen();
  gBootNowSelection = *index;
  BootOverrideItem(gBootNowSelection);
  SetClosestGraphicsMode(size);
  screen.RestoreScreen();
  ShowCurrentPage();
}

void ActivateGraphicalItem(MENU_ITEM& item, const Value& data) {
  const ItemSubtype subtype = item.subtype;
  if (subtype >= kEditedYear && subtype <= kEditedSecond) {
    if (const auto typed = NumberOf<UINT16>(data)) StoreEditedTimeField(gEditedTime, subtype, *typed);
    return Activated(item);
  }
  if (subtype >= kFixedAddressFirst && subtype <= kFixedAddressLast) return StoreFixedOctet(subtype, data);
  if (subtype >= page_item::kLinkFirst && subtype <= page_item::kLinkLast) return Activated(item);
  switch (subtype) {
    case kBootOptionName:
    case page_item::kFormsetLink:
    case kFormLink:
    case kText:
    case kUnfocusable:
    case kBackRow:
    case page_item::kImageButton: return Activated(item);
    case kPackageText:
    case kTextList:
    case kOtherTextList:
    case kValueList: {
      if (const auto index = NumberOf<INT32>(data)) ListCall(item, *index);
      return;
    }
    case kChoice: {
      const auto index = NumberOf<UINT16>(data);
      if (auto* choice = item.DataAs<CHOICE_DATA>(); choice && index) choice->selection = *index;
      RefreshShownNodes();
      return Selected(item);
    }
    case kByteValue:
    case kByteValueNotified: {
      const auto byte = NumberOf<UINT8>(data);
      if (item.data && byte) item.data->text_or_value = *byte;
      RefreshShownNodes();
      return Changed(item);
    }
    case kEditBoxText: CopyText(gEditBoxBuffer, data, gEditBoxSize); return Activated(item);
    case kPppoeAccount: CopyText(gPppoeAccount, data, kPppoeTextCapacity - 1); return Activated(item);
    case kPppoePassword: CopyText(gPppoePassword, data, kPppoeTextCapacity - 1); return Activated(item);
    case kActionText:
    case kActionText2: return Activated(item, &data);
    case kBootOrder:
      // A list that keeps an order of its own (the easy page's) takes the report itself.
      if (item.data && item.data->on_change) return Changed(item, &data);
      StoreOrder(EditedBootOrder(), data, GetCachedVariable(var::kBootOrder).size() / sizeof(UINT16));
      return Changed(item);
    case kFrontPageOrder: StoreOrder(gFrontPageOrder, data, gFrontPageOrder.size()); return Changed(item);
    case kBootNowItem: BootNowItem(item); return Changed(item);
    default: return Changed(item);
  }
}

void OnRowFocus(MENU_ITEM& item, const Value& data) {
  const bool left = !std::holds_alternative<std::monostate>(data);
  if (item.IsEngine(engine_item::kControlRow)) {
    const Value leaving = NumberValue(left ? 1 : 0);
    return Call(item.callback, item, &leaving);
  }
  if (item.IsGraphical(kPackageText)) ListCall(item, left ? kRowLeft : kRowEntered);
}

bool IsDateOrTime(const MENU_ITEM& item) {
  return item.category == ItemCategory::Engine && item.control &&
         (item.control->type == CONTROL_TYPE_DATE || item.control->type == CONTROL_TYPE_TIME);
}

void EndModalLoop() { CApplication::GetInstance().ExitModalLoop(); }

void OnEscape(MENU_ITEM& item) {
  // A date or time being edited goes back to what it was.
  if (IsDateOrTime(item)) RefreshShownPage();
  switch (item.subtype) {
    case page_item::kEntryButton:
    case page_item::kEntryButtonAlt:
    case page_item::kEntryButtonLast:
    case page_item::kTreeEntryFirst:
    case page_item::kTreeEntryLast: return Activated(item);
    case kOtherTextList: return ListCall(item, kListLeaveQuestion);
    case page_item::kBootOrderRoot: return ShowConfirmation(MessageRow::SaveAndExit, MessageResult::WriteBootOrder);
    case page_item::kBootNowRoot: return ShowConfirmation(MessageRow::SaveAndExit, MessageResult::BootNowNotice);
    case kBackNavigation: return LeaveShownEnginePage();
    case page_item::kDialogList:
    case page_item::kDialogButton:
    case kDialogRoot:
    case page_item::kDialogRootOther:
    case kTextList:
    case kValueList: return gModalDialogActive ? EndModalLoop() : ShowCurrentPage();
    default:
      if (gOptionPopupPage && gOptionPopupPage == gShownPage) {
        gOptionChosen = 0;
        EndModalLoop();
        ShowCurrentPage();
      }
  }
}

void OnTick(MENU_ITEM* item, const Value& data) {
  if (const auto state = NumberOf<UINT32>(data)) {
    if (*state == popup_state::kOpened) gRefreshTicksEnabled = false;
    if (*state == popup_state::kClosed) gRefreshTicksEnabled = true;
  }
  if (!item || !gShownPage) return;
  if (gShownPage == gAdvancedFrame) {
    if (item->IsGraphical(kBackNavigation) && gCurrentPage && gRefreshTicksEnabled && gShownEnginePage) {
      bool changed = false;
      ProcessRefreshTick(*gShownEnginePage, changed);
      if (changed) ApplyDirtyLevel(*gCurrentPage);
    } else if (item->IsGraphical(page_item::kMonitorReading)) {
      RefreshHardwareMonitorRow(*item, nullptr);
    }
  } else if (gShownPage == GetEasyPage()) {
    if (item->IsGraphical(page_item::kMonitorReading) || item->IsGraphical(page_item::kEasyReading)) {
      RefreshEasySensors(*item);
    }
  } else if (gShownPage == GetDateTimePage()) {
    Activated(*item);
  }
}

// A click on a prompt focuses its row's control.
void OnLabelClicked(MENU_ITEM& item) {
  if (item.category != ItemCategory::Engine) return;
  const MENU_NODE* node = FindNodeByItem(&item, gCurrentPage);
  const MENU_NODE* row = node ? node->parent : nullptr;
  if (!row || !row->HasItem() || !row->item->IsEngine(engine_item::kControlRow) || !row->widget) return;
  CView* view = row->View();
  if (CView* focusable = view ? CView::FindNextFocusable(view->GetFirstChild()) : nullptr) {
    CApplication::GetInstance().SetFocus(focusable);
  }
}

// A key typed into a password box is the dialog's to keep; the box shows only what the dialog accepts.
void OnPasswordKey(MENU_ITEM& item, KeyAction key, WIDGET_EVENT& event) {
  const auto character = NumberOf<CHAR16>(event.data).value_or(CHAR_NULL);
  const bool printable = character >= kFirstPasswordCharacter && character <= kLastPasswordCharacter;
  if (!printable && key != KeyAction::Backspace) {
    event.data = NumberValue(kRefusedCharacter);
    return;
  }
  if (gPasswordPage) ApplyPasswordKey(*gPasswordPage, item, character, static_cast<UINT32>(key));
}

void OnKey(MENU_ITEM* item, KeyAction key, WIDGET_EVENT& event) {
  const bool password = item && item->control && item->control->type == CONTROL_TYPE_PASSWORD;
  if (password) OnPasswordKey(*item, key, event);
  const KEY_RECORD pressed = CApplication::GetInstance().LastKey();
  const bool screenshot = pressed.ScanCode == SCAN_F12;
  const bool page_handles_key =
      item && (item->IsGraphical(page_item::kDialogList) || item->IsGraphical(page_item::kEntryButton) ||
               item->IsGraphical(page_item::kEntryButtonAlt));
  bool used = false;
  if (page_handles_key) {
    Activated(*item);
  } else if (!gModalDialogActive && !screenshot) {
    used = RunMatchingHotKeys(pressed);
  }
  // A screenshot can be taken of any screen, a modal dialog's included.
  if (screenshot) used = RunMatchingHotKeys(pressed);
  // A function key that ran is used up, so that the page containers around this one do not run it again. A password
  // box reads the answer as the character to take instead.
  if (used && !password) event.data = NumberValue(kKeyUsed);
}

}  // namespace

void OnMenuItemEvent(uintptr_t user_data, WIDGET_EVENT& event) {
  MENU_ITEM* const item = ItemOf(user_data);
  const Value& data = event.data;
  switch (event.type) {
    case WidgetEventType::RowFocusChanged:
      if (item) OnRowFocus(*item, data);
      return;
    case WidgetEventType::Activated:
      if (!item) return;
      if (item->category == ItemCategory::Graphical) return ActivateGraphicalItem(*item, data);
      if (item->category == ItemCategory::Engine && item->subtype != 0) return CommitEngineControl(*item, data);
      return;
    case WidgetEventType::Cancelled:
      if (item) OnEscape(*item);
      return;
    case WidgetEventType::TickOrPopupState: return OnTick(item, data);
    case WidgetEventType::FocusGained:
    case WidgetEventType::FocusLost:
      if (item && item->IsGraphical(kActionText)) Activated(*item, &data);
      return;
    case WidgetEventType::PointerEntered:
    case WidgetEventType::PointerLeft:
      if (item && item->IsGraphical(kActionText2)) Activated(*item, &data);
      if (item && item->IsGraphical(kByteValueNotified)) Changed(*item, &data);
      return;
    case WidgetEventType::FocusMovedInPage:
      if (const auto focused = NumberOf<uintptr_t>(data); focused && *focused != kNoUserData) {
        gCurrentItem = reinterpret_cast<MENU_ITEM*>(*focused);
      }
      return;
    case WidgetEventType::AboutToEdit:
      if (item && item->subtype >= kEditedYear && item->subtype <= kEditedSecond) {
        const Value scratch = NumberValue(0);
        Activated(*item, &scratch);
      }
      return;
    case WidgetEventType::LabelClicked:
      if (item) OnLabelClicked(*item);
      return;
    default: break;
  }
  const auto key = static_cast<KeyAction>(event.type);
  if (key == KeyAction::Left || key == KeyAction::Right) return;
  OnKey(item, key, event);
}
