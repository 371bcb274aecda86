// Whether a control is shown, grayed out or in the way of a save: the verdict of the conditions around it.
//
// Conditions read the variable cache, which may have to ask a driver: never keep a reference to a page across a check.
#pragma once

#include "engine/records.h"

enum CONTROL_CONDITION : UINT8 {
  COND_NONE = 0,
  COND_SUPPRESS = 1,
  COND_GRAYOUT = 3,
  COND_INCONSISTENT = 4,
  COND_NOSUBMIT = 5,
};

// The access classes (CONTROL_INFO::AccessClass) that a restricted user feels. Any class but 0 overrides conditions.
inline constexpr UINT8 kAccessClassGrayedOut = 2;
inline constexpr UINT8 kAccessClassHidden = 3;

// First runs the question's own Read and Write expressions, if it has any. A condition that cannot be evaluated does
// not hold.
CONTROL_CONDITION CheckControlCondition(const CONTROL_INFO& control);

// The verdict on an option of `question` that lies inside a SuppressIf; both are offsets into the question's `ifr`.
CONTROL_CONDITION EvaluateOptionCondition(const CONTROL_INFO& question, size_t suppress_offset, size_t option_offset);

// Whether a NoSubmitIf holds on any page. The user has then been told about the first.
bool CheckNoSubmitIf();
