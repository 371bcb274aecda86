#include "engine/values/action_requests.h"

#include "engine/host.h"
#include "engine/values/questions.h"
#include "engine/variables/cache.h"
#include "engine/variables/storage.h"

namespace {

// The questions of a page, with those of each linked page in the place of the first link to it. No recursion: a driver
// decides how deep its pages nest, and the firmware's stack is small.
std::vector<ValuePlace> QuestionsReachedFrom(PageId first) {
  std::vector<bool> visited(gSetupData.pages.size());
  std::vector<const CONTROL_INFO*> pending;
  const auto enter = [&](PageId id) {
    const PAGE_INFO* page = GetPageInfo(id);
    if (!page || !page->IsLive() || visited[id]) return;
    visited[id] = true;
    for (size_t i = page->controls.size(); i-- > 0;) pending.push_back(page->controls[i].get());
  };

  std::vector<ValuePlace> places;
  for (enter(first); !pending.empty();) {
    const CONTROL_INFO& control = *pending.back();
    pending.pop_back();
    if (control.Opcode().empty()) continue;
    if (control.type == CONTROL_TYPE_SUBMENU || control.type == CONTROL_TYPE_LINK) {
      enter(control.destination);
    } else if (const auto place = GetValuePlace(control)) {
      places.push_back(*place);
    }
  }
  return places;
}

void CopyQuestion(const ValuePlace& place, MutableBytes to, Bytes from) {
  CopyBytes(to.subspan(place.offset), from.subspan(place.offset, place.width));
}

// An order is submitted and discarded whole: one slot of it may hold "Disabled", or a number that storage has
// elsewhere.
EFI_STATUS SubmitQuestion(const ValuePlace& place) {
  if (IsAmong(place.variable, kOrderVariables)) return SaveOrderVariable(place.variable);
  Buffer stored = ReadVariableByIndex(place.variable);
  const Buffer cached = GetCachedVariable(place.variable);
  if (stored.empty()) stored = cached;
  if (!place.FitsIn(stored) || !place.FitsIn(cached)) return EFI_SUCCESS;
  CopyQuestion(place, stored, cached);
  return WriteToStorage(place.variable, stored);
}

void DiscardQuestion(const ValuePlace& place) {
  Buffer stored = ReadVariableByIndex(place.variable);
  if (IsAmong(place.variable, kOrderVariables)) {
    ShowInactiveAsDisabled(place.variable, stored);
    return gVariableCache.Assign(place.variable, stored);
  }
  VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(place.variable);
  if (entry && place.FitsIn(stored) && place.FitsIn(entry->Value())) CopyQuestion(place, entry->Value(), stored);
}

}  // namespace

EFI_STATUS FormSubmit(PageId page) {
  EFI_STATUS first_error = EFI_SUCCESS;
  for (const ValuePlace& place : QuestionsReachedFrom(page)) KeepFirstError(first_error, SubmitQuestion(place));
  return first_error;
}

void FormDiscard(PageId page) {
  for (const ValuePlace& place : QuestionsReachedFrom(page)) DiscardQuestion(place);
}

void ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: ConfirmResetWithoutSaving(); break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: ConfirmSaveAndExit(); break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT: ConfirmExitWithoutSaving(); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      FormSubmit(gCurrentPageId);
      LeavePageByActionRequest();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      FormDiscard(gCurrentPageId);
      LeavePageByActionRequest();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: FormSubmit(gCurrentPageId); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD: FormDiscard(gCurrentPageId); break;
    default: break;
  }
}
