// The product with another POST flow: it merges the forms, saves them unchanged, changes two of the stock drivers'
// settings and halts.
#include "boot/options/option_list.h"
#include "boot/post_services.h"
#include "driver/entry.h"
#include "engine/forms/ifr_access.h"
#include "engine/text/hii_strings.h"
#include "engine/values/callbacks.h"
#include "engine/values/questions.h"
#include "engine/values/save.h"
#include "engine/variables/defaults.h"
#include "engine/variables/storage.h"
#include "engine/variables/user_defaults.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/services.h"

namespace {

void ReportProtocols() {
  const auto browsers = HandlesWith(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
  const bool together =
      browsers == HandlesWith(POST_SERVICES_PROTOCOL::kGuid) && browsers == HandlesWith(LOGO_STATUS_PROTOCOL::kGuid);
  Trace("forms probe: %d form browser %a\n", browsers.size(), together ? "with the POST services" : "apart");
}

void ReportPages() {
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (!page.IsLive()) continue;
    Trace("forms probe: page of %g: %s\n", gSetupData.formsets[page.formset_index].guid,
          GetHiiString(page.hii_handle, page.title_id).value_or(u""));
  }
}

ControlPtr FindQuestion(std::u16string_view prompt) {
  for (const PAGE_INFO& page : gSetupData.pages) {
    for (const ControlPtr& control : page.controls) {
      if (page.IsLive() && GetHiiString(page.hii_handle, GetIfrPromptId(control->Opcode())) == prompt) return control;
    }
  }
  Trace("forms probe: no question %s\n", prompt);
  hardware::Halt();
}

void Store(const CONTROL_INFO& control, Bytes value) {
  const auto place = GetValuePlace(control);
  if (!place) return;
  Buffer padded(place->width);
  CopyBytes(padded, value);
  SetVariableValue(place->variable, place->offset, padded);
}

// The secure-boot driver's store includes the present minute, which must not turn between two readings.
void RestartMinute() {
  constexpr EFI_TIME kNoon{.Year = 2024, .Month = 3, .Day = 15, .Hour = 12, .TimeZone = EFI_UNSPECIFIED_TIMEZONE};
  gRT->SetTime(&kNoon);
}

// Also names every variable and store that the save has altered.
void SaveUnchanged(const char* what) {
  RestartMinute();
  std::vector<Buffer> before;
  for (VariableIndex index = 0; index < VariableCount(); ++index) before.push_back(ReadFromStorage(index));
  const EFI_STATUS status = SaveAllValues();
  for (VariableIndex index = 0; index < before.size(); ++index) {
    if (before[index].empty() || before[index] == ReadFromStorage(index)) continue;
    Trace("forms probe: saving %a altered %s\n", what, GetVariableInfo(index)->Name());
  }
  Trace("forms probe: %a saved: %r\n", what, status);
}

// Without the question's callback, so that only config routing can bring the name to its driver.
void SaveInitiatorName() {
  const ControlPtr name = FindQuestion(u"iSCSI Initiator Name");
  Trace("forms probe: the name was \"%s\"\n", Utf16FromBytes(GetCachedValue(*GetValuePlace(*name))));
  Store(*name, ElementBytes(std::u16string_view(u"iqn.2018-01.test:board")));
  Trace("forms probe: saved: %r\n", SaveAllValues());
}

// The action's callback fetches the id through the form browser.
void AddVlan() {
  Store(*FindQuestion(u"  VLAN ID"), Buffer{5});
  const ControlPtr add = FindQuestion(u"Add VLAN");
  Trace("forms probe: VLAN added: %r\n", CallControlCallback(*add, add->question_id, CALLBACK_ACTION_CHANGE));
}

EFI_STATUS EFIAPI EditForms() {
  ReportProtocols();
  BuildBootOptionLists();
  Trace("forms probe: merged: %r\n", ReloadSetupData());
  ReportPages();
  SaveUnchanged("nothing new");
  SaveInitiatorName();
  AddVlan();
  LoadDefaultValues(gOptimalDefaults);
  SaveUnchanged("defaults");
  Trace("forms probe: user defaults saved: %r\n", SaveUserDefaults());
  hardware::Halt();
}

}  // namespace

EFI_STATUS FormsProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  gPostServices.RunPostFlow = EditForms;
  return SetupEngineEntry(image, system_table);
}
