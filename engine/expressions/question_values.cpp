#include "engine/expressions/question_values.h"

#include "engine/forms/ifr_access.h"
#include "engine/values/driver_calls.h"
#include "engine/variables/cache.h"
#include "platform/device_path.h"

namespace {

bool IsValidation(const CONTROL_INFO& control) {
  return control.type == CONTROL_TYPE_INCONSISTENT || control.type == CONTROL_TYPE_NO_SUBMIT;
}

ControlPtr FindQuestionOn(const PAGE_INFO& page, EFI_QUESTION_ID id) {
  const auto found = std::ranges::find_if(
      page.controls, [id](const ControlPtr& control) { return control->IsQuestion(id) && !control->Opcode().empty(); });
  return found == page.controls.end() ? nullptr : *found;
}

ControlPtr FindQuestion(EFI_QUESTION_ID id, PageId page_id) {
  const PAGE_INFO* page = GetPageInfo(page_id);
  if (!page || !page->IsLive()) return nullptr;
  if (ControlPtr question = FindQuestionOn(*page, id)) return question;
  for (const PAGE_INFO& other : gSetupData.pages) {
    if (other.hii_handle != page->hii_handle) continue;
    if (ControlPtr question = FindQuestionOn(other, id)) return question;
  }
  return nullptr;
}

ControlPtr FindValidatedQuestion(const CONTROL_INFO& validation) {
  const PAGE_INFO* page = GetPageInfo(validation.page_id);
  if (!page || !page->IsLive()) return nullptr;
  ControlPtr question;
  for (const ControlPtr& control : page->controls) {
    if (!IsValidation(*control)) {
      question = control;
    } else if (control->ifr == validation.ifr && control->condition_offset == validation.condition_offset) {
      return question;
    }
  }
  return nullptr;
}

size_t NumberWidth(const CONTROL_INFO& question) {
  return std::min<size_t>(GetIfrStorageWidth(question.Opcode()), sizeof(UINT64));
}

EFI_STATUS ReadNumber(const CONTROL_INFO& question, IFR_STACK_VALUE& value) {
  value = IFR_STACK_VALUE::Number(0);
  return GetVariableValue(question.variable, GetIfrVarOffset(question),
                          MutableBytesOf(value.number).first(NumberWidth(question)));
}

EFI_STATUS ReadText(const CONTROL_INFO& question, IFR_STACK_VALUE& value) {
  Buffer stored(GetIfrStorageWidth(question.Opcode()));
  const EFI_STATUS status = GetVariableValue(question.variable, GetIfrVarOffset(question), stored);
  if (EFI_ERROR(status)) return status;
  value = IFR_STACK_VALUE::Text(Utf16FromBytes(stored));
  return value.text->empty() ? EFI_NOT_STARTED : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS GetQuestionValue(EFI_QUESTION_ID id, PageId page, IFR_STACK_VALUE& value) {
  const ControlPtr question = FindQuestion(id, page);
  return question ? ReadNumber(*question, value) : EFI_NOT_FOUND;
}

EFI_STATUS SetQuestionValue(EFI_QUESTION_ID id, PageId page, const IFR_STACK_VALUE& value) {
  const ControlPtr question = FindQuestion(id, page);
  if (!question) return EFI_NOT_FOUND;
  const UINT16 offset = GetIfrVarOffset(*question);
  if (offset == kNoVarOffset) return EFI_UNSUPPORTED;
  return SetVariableValue(question->variable, offset, BytesOf(value.number).first(NumberWidth(*question)));
}

EFI_STATUS GetOwnQuestionValue(const CONTROL_INFO& control, IFR_STACK_VALUE& value) {
  if (!IsValidation(control)) return GetQuestionValue(control.question_id, control.page_id, value);
  const ControlPtr question = FindValidatedQuestion(control);
  if (!question) return EFI_NOT_FOUND;
  return question->type == CONTROL_TYPE_STRING ? ReadText(*question, value) : ReadNumber(*question, value);
}

std::optional<PageId> FindPageIdByFormsetGuid(const EFI_GUID& guid) {
  const auto& formsets = gSetupData.formsets;
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (page.IsLive() && page.formset_index < formsets.size() && formsets[page.formset_index].guid == guid) {
      return page.id;
    }
  }
  return std::nullopt;
}

std::vector<PageId> FindRootPagesByDevicePath(std::u16string_view path) {
  std::vector<PageId> found;
  for (const PAGE_INFO& page : gSetupData.pages) {
    EFI_HANDLE driver = nullptr;
    if (!page.IsLive() || page.parent_id != kTopPage || EFI_ERROR(FindOwningDriver(page.hii_handle, driver))) continue;
    const Bytes driver_path = PathOfHandle(driver);
    if (!driver_path.empty() && PathToText(driver_path) == path) found.push_back(page.id);
  }
  return found;
}
