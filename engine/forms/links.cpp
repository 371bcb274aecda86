#include "engine/forms/links.h"

#include "engine/forms/opcodes.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/values/driver_calls.h"
#include "platform/device_path.h"

namespace {

std::optional<PageId> FindPageByDevicePath(EFI_HII_HANDLE package, EFI_STRING_ID path_id) {
  const std::u16string path = GetHiiString(package, path_id).value_or(u"");
  if (path.empty()) return std::nullopt;
  for (const PAGE_INFO& page : gSetupData.pages) {
    EFI_HANDLE driver = nullptr;
    if (!page.IsLive() || EFI_ERROR(FindOwningDriver(page.hii_handle, driver))) continue;
    const Bytes driver_path = PathOfHandle(driver);
    if (!driver_path.empty() && PathToText(driver_path) == path) return page.id;
  }
  return std::nullopt;
}

bool IsAtOrBelow(PageId page, PageId ancestor) {
  for (size_t steps = 0; page != kTopPage && page < gSetupData.pages.size(); ++steps) {
    if (page == ancestor || steps == gSetupData.pages.size()) return true;
    page = gSetupData.pages[page].parent_id;
  }
  return false;
}

// The target comes to hang under the referring page, unless the way up from it would then go round for ever.
std::optional<PageId> AdoptTarget(const PAGE_INFO& page, const EFI_IFR_REF4& ref) {
  const EFI_GUID formset = ref.FormSetId;
  const auto target = formset != EFI_GUID{} ? FindPageByFormsetAndForm(formset, ref.FormId) : std::nullopt;
  if (!target || IsAtOrBelow(page.id, *target)) return target;
  PAGE_INFO& adopted = gSetupData.pages[*target];
  if (!adopted.own_parent_id) adopted.own_parent_id = adopted.parent_id;
  adopted.parent_id = page.id;
  return target;
}

// The link's value says where it leads.
void ResolveRefByValue(const PAGE_INFO& page, CONTROL_INFO& link) {
  if (link.DefaultWidth() != sizeof(EFI_HII_REF)) return;
  const EFI_HII_REF ref = *ReadAt<EFI_HII_REF>(link.standard_default);
  const EFI_GUID formset = ref.FormSetGuid;
  const EFI_QUESTION_ID question = ref.QuestionId;
  const auto found = ref.DevicePath != 0     ? FindPageByDevicePath(link.hii_handle, ref.DevicePath)
                     : formset != EFI_GUID{} ? FindPageByFormsetAndForm(formset, ref.FormId)
                                             : std::nullopt;
  const PAGE_INFO& target = found ? gSetupData.pages[*found] : page;
  const bool has_question = std::ranges::any_of(
      target.controls, [question](const ControlPtr& control) { return control->IsQuestion(question); });
  link.destination = has_question ? target.id : page.id;
  link.ref_question_id = has_question ? question : 0;
}

void ResolveRefDestination(const PAGE_INFO& page, CONTROL_INFO& link) {
  const auto opcode = OpcodeAt(link.Opcode());
  if (!opcode || opcode->kind != IfrOp::Ref) return;
  const auto ref = opcode->Fields<EFI_IFR_REF4>();
  const size_t size = opcode->bytes.size();
  if (size == sizeof(EFI_IFR_REF5)) {
    ResolveRefByValue(page, link);
  } else if (size >= sizeof(EFI_IFR_REF4)) {
    const PageId by_formset = AdoptTarget(page, ref).value_or(page.id);
    link.destination = FindPageByDevicePath(link.hii_handle, ref.DevicePath).value_or(by_formset);
  } else if (size >= sizeof(EFI_IFR_REF3)) {
    auto target = AdoptTarget(page, ref);
    if (!target) target = FindPageByFormsetAndForm(gSetupData.formsets[page.formset_index].guid, ref.FormId);
    link.destination = target.value_or(link.destination);
  }
}

}  // namespace

std::optional<PageId> FindPageByFormsetAndForm(const EFI_GUID& formset, EFI_FORM_ID form) {
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (page.IsLive() && page.form_id == form && gSetupData.formsets[page.formset_index].guid == formset)
      return page.id;
  }
  return std::nullopt;
}

void ResolveRefDestinations() {
  // The page that took one over may be gone, or may since have come to hang under it.
  for (PAGE_INFO& page : gSetupData.pages) {
    page.parent_id = std::exchange(page.own_parent_id, std::nullopt).value_or(page.parent_id);
  }
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (!page.IsLive()) continue;
    for (const ControlPtr& control : page.controls) {
      if (control->type == CONTROL_TYPE_SUBMENU) ResolveRefDestination(page, *control);
    }
  }
}
