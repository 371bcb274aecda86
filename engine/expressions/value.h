// The values that expressions compute with, and the operators that both kinds of expression have in common.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/records.h"
#include "engine/text/hii_strings.h"

struct IFR_STACK_VALUE {
  IfrType type = IfrType::Other;
  UINT64 number = 0;  // For a string, its id in the form set's package.
  // A string that an operator made. It stays out of the package, which would otherwise grow at every redraw.
  std::optional<std::u16string> text = std::nullopt;

  static IFR_STACK_VALUE Number(UINT64 number) { return {IfrType::Uint64, number}; }
  static IFR_STACK_VALUE Boolean(bool truth) { return {IfrType::Boolean, truth}; }
  static IFR_STACK_VALUE Text(std::u16string text) { return {IfrType::String, kInvalidStringId, std::move(text)}; }
  static IFR_STACK_VALUE Undefined() { return {IfrType::Undefined}; }

  bool IsUnsigned() const { return type <= IfrType::Uint64; }
  bool IsBoolean() const { return type == IfrType::Boolean; }
  bool IsScalar() const { return type <= IfrType::Date; }
  bool IsString() const { return type == IfrType::String; }
  // What a comparison takes on its right.
  bool IsComparable() const { return IsUnsigned() || IsBoolean() || IsString(); }
  // Only the first byte counts.
  bool Holds() const { return static_cast<UINT8>(number) != 0; }

  bool operator==(const IFR_STACK_VALUE&) const = default;
};

// The text of a string value; nothing when the package has no such string.
std::optional<std::u16string> TextOfValue(const IFR_STACK_VALUE& value, EFI_HII_HANDLE package);

// Below, equal to or above 0; nothing when the two cannot be compared. Numbers compare as signed.
std::optional<int> CompareIfrValues(const IFR_STACK_VALUE& left, const IFR_STACK_VALUE& right, EFI_HII_HANDLE package);

// Each of these answers nothing for an opcode that is not of its kind. A constant that is cut short is undefined.
std::optional<IFR_STACK_VALUE> ReadConstant(Bytes opcode);
std::optional<bool> ApplyComparison(IfrOp op, int order);
std::optional<IFR_STACK_VALUE> ApplyArithmetic(IfrOp op, UINT64 left, UINT64 right);

inline bool IsComparison(IfrOp op) { return ApplyComparison(op, 0).has_value(); }
inline bool IsArithmetic(IfrOp op) { return ApplyArithmetic(op, 0, 0).has_value(); }
