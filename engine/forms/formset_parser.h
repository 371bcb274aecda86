// Turning a form package into pages, controls and variables.
//
// The parser uses no firmware service and no table but the one it is given, because the build runs it too, to make the
// setup data. What needs the firmware, such as refresh events, is left to the merge.
#pragma once

#include <string>

#include "engine/setup_data.h"

inline constexpr size_t kMaxVariables = 299;
inline constexpr size_t kMaxControlsOnPage = 0xFFFD;

struct FormsetSource {
  EFI_HII_HANDLE hii_handle;
  std::shared_ptr<const Buffer> package;  // Header included.
  // Fetches the name of a name/value question. Without it such names stay empty.
  std::u16string (*get_string)(EFI_HII_HANDLE, EFI_STRING_ID) = nullptr;
};

struct ParsedFormset {
  // EFI_UNSUPPORTED for what is no whole form package, EFI_ABORTED for a form set of a class that the setup does not
  // show, EFI_OUT_OF_RESOURCES when the page ids run out: then nothing was added. EFI_INVALID_PARAMETER for a form map
  // without a method: the forms before it were.
  EFI_STATUS status = EFI_SUCCESS;
  std::vector<PageId> pages;  // In the order of the forms. The first has the top page as its parent.
};

// Adds to `data`, which must have its top page. A form takes the slot of a removed page with its form id if there is
// one, so that no other page's id moves.
ParsedFormset ParseFormset(const FormsetSource& source, SETUP_DATA& data);
