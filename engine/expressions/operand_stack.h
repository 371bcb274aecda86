// The stack of one evaluation. The first error sticks, and pops then yield placeholders, so an operator takes all its
// operands and pushes its result without a check in between.
#pragma once

#include "engine/expressions/value.h"

class OperandStack {
 public:
  using TypeCheck = bool (IFR_STACK_VALUE::*)() const;

  // `budget` is the work that is still allowed, shared with the rules that the expression refers to. Every value and
  // every character costs one unit.
  OperandStack(EFI_HII_HANDLE package, size_t& budget) : package_(package), budget_(budget) {}

  bool Ok() const { return !EFI_ERROR(status_); }
  // Keeps `status` if it is the first error.
  void Note(EFI_STATUS status);

  void Push(IFR_STACK_VALUE value);

  IFR_STACK_VALUE Pop();
  IFR_STACK_VALUE Pop(TypeCheck is_right_type, EFI_STATUS otherwise = EFI_INVALID_PARAMETER);
  bool PopBoolean() { return Pop(&IFR_STACK_VALUE::IsBoolean).Holds(); }
  UINT64 PopScalar() { return Pop(&IFR_STACK_VALUE::IsScalar).number; }
  UINT64 PopIndex() { return Pop(&IFR_STACK_VALUE::IsUnsigned, EFI_UNSUPPORTED).number; }
  // The id of a question or a string.
  UINT16 PopId();
  std::u16string PopText() { return TextOf(Pop(&IFR_STACK_VALUE::IsString, EFI_UNSUPPORTED)); }

  std::u16string TextOf(const IFR_STACK_VALUE& value);

  // Takes the result, which must be the only value left.
  EFI_STATUS Finish(IFR_STACK_VALUE& result);

 private:
  void Spend(size_t work);

  EFI_HII_HANDLE package_;
  size_t& budget_;
  std::vector<IFR_STACK_VALUE> values_;
  EFI_STATUS status_ = EFI_SUCCESS;
};
