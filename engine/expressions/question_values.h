// Finding the questions that an expression names, and their values in the variable cache.
#pragma once

#include <optional>
#include <string_view>

#include "engine/expressions/value.h"

// A question is looked for on the given page, then on the other pages of that page's package. Only the first 8 bytes
// of its value take part.
EFI_STATUS GetQuestionValue(EFI_QUESTION_ID id, PageId page, IFR_STACK_VALUE& value);
EFI_STATUS SetQuestionValue(EFI_QUESTION_ID id, PageId page, const IFR_STACK_VALUE& value);

// What This stands for. In an InconsistentIf or NoSubmitIf record it is the question that the record follows, and
// there a string question yields its text.
EFI_STATUS GetOwnQuestionValue(const CONTROL_INFO& control, IFR_STACK_VALUE& value);

// The first page of a form set.
std::optional<PageId> FindPageIdByFormsetGuid(const EFI_GUID& guid);

// The root pages whose driver has the device path of this text.
std::vector<PageId> FindRootPagesByDevicePath(std::u16string_view path);
