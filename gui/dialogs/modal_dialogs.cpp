#include "gui/dialogs/modal_dialogs.h"

#include <cstring>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/edit_box_dialog.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/menu/binding.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "toolkit/core/application.h"
#include "toolkit/core/input_router.h"
#include "toolkit/host.h"

namespace {

// Null once the view is gone, as when the page was rebuilt under the dialog.
Weak<CView> gFocusUnderDialog;

bool ShownWithin(const CView& view, const CView& page) {
  for (const CView* step = &view; step; step = step->GetParent()) {
    if (!step->IsVisible()) return false;
    if (step == &page) return true;
  }
  return false;
}

}  // namespace

void NoteFocusUnderDialog() {
  // A dialog over another dialog keeps the note of the first.
  if (!gCurrentPage || gShownPage != gCurrentPage) return;
  gFocusUnderDialog = CInputRouter::GetInstance().Focus().GetFocus();
}

void ShowPageUnderDialog() {
  const Weak<CView> noted = gFocusUnderDialog;
  gFocusUnderDialog = nullptr;
  ShowCurrentPageFocusing(noted);
}

void ShowCurrentPageFocusing(const Weak<CView>& noted) {
  ShowPage(gCurrentPage, gCurrentItem);
  CView* const view = noted.Get();
  const CView* const page = gCurrentPage ? gCurrentPage->View() : nullptr;
  if (view && page && ShownWithin(*view, *page)) CApplication::GetInstance().SetFocus(view);
}

EFI_STATUS GetHiiStringRealloc(EFI_HII_HANDLE package, EFI_STRING_ID id, UINTN& size, PoolPtr<CHAR16>& text) {
  if (!text) size = 0;
  const auto found = GetHiiStringBuffer(package, id);
  if (!found) return EFI_NOT_FOUND;
  const UINTN needed = (found->size() + 1) * sizeof(CHAR16);
  if (needed > size) {
    text.reset();
    size = 0;
    text = AllocatePool<CHAR16>(needed);
    if (!text) return EFI_OUT_OF_RESOURCES;
    size = needed;
  }
  std::memcpy(text.get(), found->data(), found->size() * sizeof(CHAR16));
  text.get()[found->size()] = u'\0';
  return EFI_SUCCESS;
}

void BuildDialogPages() {
  BuildMessageBoxPage();
  BuildOptionPopupPage();
  BuildProgressPage();
  BuildEditBoxPage();
  BuildPasswordPage();
}

void FreeDialogPages() {
  FreeMessageBoxPage();
  FreeOptionPopupPage();
  FreeProgressPage();
  FreeEditBoxPage();
  FreePasswordPage();
  gOptionControlItem.reset();
}

// The toolkit's ways to the dialogs.

void ShowMessageBox(EFI_STRING_ID title, EFI_STRING_ID text) {
  ShowMessageBox(MakeMessage(title, text), kMessageBoxOk);
}

void ShowMessagePage(EFI_STRING_ID title, EFI_STRING_ID text, uint32_t result) {
  if (!gMessageBoxPage) return;
  FillMessageBoxPage(MakeMessage(title, text), result);
  ShowPage(gMessageBoxPage, nullptr);
}

bool TakesPasswordOnEnter(uintptr_t item) {
  const auto* menu_item = reinterpret_cast<const MENU_ITEM*>(item);
  return menu_item && menu_item != kNoItem && menu_item->IsGraphical(graphical_item::kPppoePassword);
}
