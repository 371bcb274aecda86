// The progress dialog: a title, a text and a bar over the page the user is on, which serves the POST services' info
// box while the graphical setup runs. Each call draws the dialog once and returns.
#pragma once

#include "gui/menu/menu_types.h"
#include "platform/protocols/post_services.h"

inline MENU_NODE* gProgressPage = nullptr;

// The bar's fill, 0 to 100.
inline UINT8 gProgressPercent = 0;
inline constexpr UINT64 kProgressDivisor = 100;

// Open (title and text; the pointer hides), Update (the text and the percent; needs a context) and Close. Any other
// operation changes nothing and succeeds; an update without a context is EFI_UNSUPPORTED.
EFI_STATUS RunProgressDialog(InfoBoxOperation operation, const CHAR16* title, const CHAR16* text,
                             const CHAR16* reserved, UINTN percent, void** context);

// The POST services' info box while the graphical setup runs: one pass of the dialog. EFI_NOT_READY without a console.
EFI_STATUS EFIAPI ShowGraphicalInfoBox(InfoBoxOperation operation, const CHAR16* title, const CHAR16* message,
                                       const CHAR16* footer, UINTN percent, void** box, POST_HOT_KEY* key_pressed);

void BuildProgressPage();
