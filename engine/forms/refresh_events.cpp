#include "engine/forms/refresh_events.h"

#include "engine/forms/opcodes.h"
#include "engine/forms/package_changes.h"
#include "engine/values/callbacks.h"
#include "engine/values/driver_calls.h"
#include "engine/values/questions.h"
#include "platform/owners.h"

namespace {

struct REFRESH_EVENT_ENTRY {
  ControlPtr question;
  Event event;
};

std::vector<REFRESH_EVENT_ENTRY> gRefreshEvents;

void EFIAPI RefreshEventNotify(EFI_EVENT, void* context) {
  const CONTROL_INFO question = *static_cast<const CONTROL_INFO*>(context);
  // This may have interrupted a walk over the tables.
  const ScopedValue hold(gHiiChangesHeld, true);
  ReloadControlValue(question);
  if (!(question.flags & CONTROL_FLAG_CALLBACK)) return;
  SaveControlOldValue(&question);
  CallControlCallback(question, question.question_id, CALLBACK_ACTION_CHANGE);
}

}  // namespace

void CreateRefreshEvent(const ControlPtr& question) {
  const auto opcode = OpcodesInScope(question->Opcode()).Find(IfrOp::RefreshId);
  if (!opcode) return;
  const EFI_GUID group = opcode->Fields<EFI_IFR_REFRESH_ID>().RefreshEventGroupId;
  Event event;
  if (EFI_ERROR(event.CreateInGroup(group, TPL_CALLBACK, RefreshEventNotify, question.get()))) return;
  gRefreshEvents.push_back({question, std::move(event)});
}

void CloseRefreshEvents() { gRefreshEvents.clear(); }

void CloseRefreshEventsOf(EFI_HII_HANDLE hii_handle) {
  for (REFRESH_EVENT_ENTRY& entry : gRefreshEvents) {
    if (entry.question->hii_handle == hii_handle) entry.event.Close();
  }
  std::erase_if(gRefreshEvents, [](const REFRESH_EVENT_ENTRY& entry) { return !entry.event; });
}
