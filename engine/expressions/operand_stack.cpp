#include "engine/expressions/operand_stack.h"

namespace {

// Searching one text for another takes the product of their lengths.
constexpr size_t kLongestText = 4096;

}  // namespace

void OperandStack::Note(EFI_STATUS status) {
  if (Ok() && EFI_ERROR(status)) status_ = status;
}

void OperandStack::Spend(size_t work) {
  if (work > budget_) Note(EFI_OUT_OF_RESOURCES);
  budget_ -= std::min(work, budget_);
}

void OperandStack::Push(IFR_STACK_VALUE value) {
  Spend(1 + (value.text ? value.text->size() : 0));
  if (Ok()) values_.push_back(std::move(value));
}

IFR_STACK_VALUE OperandStack::Pop() {
  if (values_.empty()) Note(EFI_ACCESS_DENIED);
  if (!Ok()) return {};
  IFR_STACK_VALUE value = std::move(values_.back());
  values_.pop_back();
  return value;
}

IFR_STACK_VALUE OperandStack::Pop(TypeCheck is_right_type, EFI_STATUS otherwise) {
  IFR_STACK_VALUE value = Pop();
  if (!(value.*is_right_type)()) Note(otherwise);
  return value;
}

UINT16 OperandStack::PopId() {
  const UINT64 id = Pop(&IFR_STACK_VALUE::IsUnsigned, EFI_NOT_FOUND).number;
  if (id > UINT16_MAX) Note(EFI_NOT_FOUND);
  return static_cast<UINT16>(id);
}

std::u16string OperandStack::TextOf(const IFR_STACK_VALUE& value) {
  if (!Ok()) return {};
  auto text = TextOfValue(value, package_);
  if (!text) {
    Note(EFI_NOT_FOUND);
    return {};
  }
  if (text->size() > kLongestText) Note(EFI_OUT_OF_RESOURCES);
  Spend(text->size());
  return Ok() ? std::move(*text) : std::u16string();
}

EFI_STATUS OperandStack::Finish(IFR_STACK_VALUE& result) {
  IFR_STACK_VALUE last = Pop();
  if (!values_.empty()) Note(EFI_INVALID_PARAMETER);
  result = Ok() ? std::move(last) : IFR_STACK_VALUE();
  return status_;
}
