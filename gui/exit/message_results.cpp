// What the Ok and Cancel buttons of a message box do, by the result code that the box was shown with.
#include "boot/passwords/drive_page.h"
#include "engine/forms/ifr_access.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/text/language.h"
#include "engine/values/callbacks.h"
#include "engine/values/save.h"
#include "engine/variables/defaults.h"
#include "engine/variables/user_defaults.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/easy/easy_state.h"
#include "gui/exit/exit_actions.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "gui/pages/front_pages.h"
#include "gui/session/session.h"
#include "platform/print.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"

namespace {

// The node key of the password dialog's current-password box, whose item is bound to the question.
constexpr UINT32 kCurrentPasswordKey = 8199;

void ShowCurrentPage() { ShowPage(gCurrentPage, gCurrentItem); }

// After values changed wholesale: the frame goes back to the row that had its focus.
void ShowCurrentPageAfterReload() {
  MENU_ITEM* focus = gCurrentItem;
  if (gCurrentPage && gCurrentPage == gAdvancedFrame) focus = gLastTabItem;
  ShowPage(gCurrentPage, focus);
}

void ShowFrontPage() {
  gCurrentPage = gFrontPage;
  gCurrentItem = gFrontPage && gFrontPage->HasItem() ? gFrontPage->item : nullptr;
  ShowCurrentPage();
}

void Quit() { CApplication::GetInstance().Quit(); }

void KeepResetOnlyAfterASave() { gResetRequired = gResetRequired && gValuesSaved; }

void ReportFailedSave(EFI_STATUS status) {
  const std::u16string text = FormatList(ToolkitText(str::kSaveFailed), {FormatArgument(status)});
  ShowMessageBoxText(str::kErrorTitle, text, kMessageBoxOk, nullptr);
}

// A save that did not happen keeps the user where they are, with every change still in the working cache. A form that
// forbids the save has told the user why; any other failure is told here.
bool SaveOrStay() {
  const EFI_STATUS status = SaveAllValues();
  if (!EFI_ERROR(status)) return true;
  if (status != EFI_ABORTED) ReportFailedSave(status);
  ShowCurrentPage();
  return false;
}

// The copy of every setting may be larger than the store takes: the user hears that it was not kept.
void SaveAsUserDefaults() {
  const EFI_STATUS status = SaveUserDefaults();
  if (EFI_ERROR(status)) return ReportFailedSave(status);
  gSessionLanguage = gPlatformLangCache;
}

// The easy page keeps its tuning mode and its boot order to itself until it is left.
void TakeEasyPageChanges() {
  if (!gCurrentPage || gCurrentPage != gEasyPage) return;
  SetSystemTuningMode(gTuningMode);
  CopyQyBootOrderToCache();
}

void SaveAndLeave(bool reset) {
  SaveFrontPageLayout();
  TakeEasyPageChanges();
  if (!SaveOrStay()) return;
  Quit();
  if (reset) gResetRequired = true;
}

void DiscardAll() {
  KeepResetOnlyAfterASave();
  DiscardChanges();
  // An order edited on the easy page is one of the changes being thrown away.
  FreeQyBootOrder();
  InvalidateOpenPages();
}

// The language that the discard wrote back, as long as it really is: the stored value may be shorter than a code.
void TakeStoredLanguage() {
  const Bytes stored = gStoredLanguageValue;
  std::string code(stored.begin(), stored.end());
  code.resize(std::min(code.find('\0'), code.size()));
  if (!code.empty()) gPlatformLangCache = code;
}

void LoadOptimizedDefaults() {
  LoadDefaultsRequestHook(gOptimalDefaults);
  SyncTuningModeCache();
  if (gEasyPage && gCurrentPage == gEasyPage) {
    FreeQyBootOrder();
    RefreshMemoryProfile(true);
    CheckTuningModeOverride();
    ReadTuningMode();
    RefreshTuningDisplay();
    FreeBootPriorityList();
    BuildBootPriorityList();
    RaiseDirtyLevel(gEasyPage->dirty, dirty::kValue);
    ShowPage(gEasyPage, gEasyPage->HasItem() ? gEasyPage->item : nullptr);
  }
  InvalidateOpenPages();
  ShowCurrentPageAfterReload();
}

// The slots of the boot-order page go through the engine's own save of the order, which writes the option numbers
// behind them, drops the "Disabled" placeholders and leaves the cached order as saved.
void WriteEditedBootOrder() {
  std::vector<UINT16>& edited = EditedBootOrder();
  if (!edited.empty()) {
    const Buffer cached = GetCachedVariable(var::kBootOrder);
    if (cached.size() == edited.size() * sizeof(UINT16)) {
      gVariableCache.Assign(var::kBootOrder, ElementBytes(std::span<const UINT16>(edited)));
      // As with a failed save of all values, the user hears of it and stays on the page with the order still edited;
      // the working cache keeps it for a later save.
      if (const EFI_STATUS status = SaveOrderVariable(var::kBootOrder); EFI_ERROR(status)) {
        gValuesChanged = true;
        ReportFailedSave(status);
        return ShowPage(gBootOrderPage, static_cast<MENU_ITEM*>(nullptr));
      }
    }
    edited.clear();
  }
  ShowFrontPage();
}

MENU_NODE* CurrentPasswordRow() { return gPasswordPage ? FindNodeByKey(gPasswordPage, kCurrentPasswordKey) : nullptr; }

void ClearPassword() {
  MENU_NODE* const row = CurrentPasswordRow();
  const ControlPtr control = row && row->HasItem() ? row->item->control : nullptr;
  if (control) {
    const Buffer empty(GetIfrStorageWidth(control->Opcode()));
    SaveControlOldString(*control, u"");
    SaveControlOldValue(control.get());
    if (control->variable == var::kHddSecurity) {
      HddPasswordQuestionChanged(*control, u"");
    } else {
      SetVariableValue(control->variable, GetIfrVarOffset(*control), empty);
    }
    RefreshHddSecurityStatus();
    if (control->flags & CONTROL_FLAG_CALLBACK) {
      CallControlCallback(*control, control->question_id, CALLBACK_ACTION_CHANGE);
    }
  }
  if (gCurrentPage) RefreshPageControls(*gCurrentPage);
  ShowCurrentPage();
}

void RetryPassword() {
  MENU_NODE* const row = CurrentPasswordRow();
  if (!row || !row->HasItem()) return ShowCurrentPage();
  ClearPasswordEntries(*gPasswordPage);
  PreparePasswordDialog(*gPasswordPage, *row->item);
  ShowPage(gPasswordPage, static_cast<MENU_ITEM*>(nullptr));
}

void EndModalBox(UINT32 result) {
  gMessageBoxResult = result;
  if (gModalDialogActive) CApplication::GetInstance().ExitModalLoop();
}

}  // namespace

void CarryOutMessageOk(MessageResult result) {
  switch (result) {
    case MessageResult::SaveAndExit: return SaveAndLeave(false);
    case MessageResult::SaveAndReset: return SaveAndLeave(true);
    case MessageResult::ExitWithoutSaving:
      DiscardAll();
      gValuesSaved = false;
      return Quit();
    case MessageResult::ResetWithoutSaving:
      gResetRequired = true;
      gValuesSaved = false;
      return Quit();
    case MessageResult::SaveSetupValues:
      if (!SaveOrStay()) return;
      gSessionLanguage = gPlatformLangCache;
      gValuesSaved = true;
      return ShowCurrentPage();
    case MessageResult::LoadPreviousValues:
      DiscardChanges();
      // Going back to the stored values throws away an order edited on the easy page too, so that F10 cannot bring
      // it back.
      FreeQyBootOrder();
      TakeStoredLanguage();
      RefreshStaticPages();
      return ShowCurrentPageAfterReload();
    case MessageResult::LoadOptimizedDefaults: return LoadOptimizedDefaults();
    case MessageResult::SaveUserDefaults: SaveAsUserDefaults(); return ShowCurrentPage();
    case MessageResult::RestoreUserDefaults:
      LoadUserDefaults();
      InvalidateOpenPages();
      return ShowCurrentPageAfterReload();
    case MessageResult::WriteBootOrder: return WriteEditedBootOrder();
    case MessageResult::DiscardToFrontPage:
      DiscardAll();
      LeaveGraphicalSession();
      gValuesSaved = false;
      return ShowFrontPage();
    case MessageResult::ClearPassword: return ClearPassword();
    case MessageResult::RetryPassword: return RetryPassword();
    case MessageResult::Modal:
      EndModalBox(0);
      // After a rebinding whose last control stores into a boot or driver deletion list, the deletion makes its rows
      // again itself, so they are not refreshed here.
      if (gCurrentPage && !gLastBoundDeleteList) RefreshPageControls(*gCurrentPage);
      return ShowCurrentPage();
    case MessageResult::BootNowNotice:
      return ShowPage(gFrontPage, gFrontPage && gFrontPage->HasItem() ? gFrontPage->item : nullptr);
    default: return ShowCurrentPage();
  }
}

void CarryOutMessageCancel(MessageResult result) {
  switch (result) {
    case MessageResult::WriteBootOrder: return ShowPage(gBootOrderPage, static_cast<MENU_ITEM*>(nullptr));
    case MessageResult::BootNowNotice: return ShowPage(gBootNowPage, static_cast<MENU_ITEM*>(nullptr));
    case MessageResult::Modal: EndModalBox(1); return ShowCurrentPage();
    case MessageResult::ClearPassword: return RetryPassword();
    default: return ShowCurrentPage();
  }
}

void OnMessageBoxOk(MENU_ITEM& item, const Value*) {
  if (&item != kNoItem) CarryOutMessageOk(static_cast<MessageResult>(MessageBoxResultCode(item)));
}

void OnMessageBoxCancel(MENU_ITEM& item, const Value*) {
  if (&item != kNoItem) CarryOutMessageCancel(static_cast<MessageResult>(MessageBoxResultCode(item)));
}
