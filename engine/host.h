// What the engine needs from the layers above it. The handlers of its hooks are in driver/hook_table.cpp.
#pragma once

#include <optional>
#include <vector>

#include "engine/records.h"
#include "engine/variables/option_summary.h"
#include "platform/bytes.h"
#include "platform/pixel_image.h"

// From boot/

void BuildBootHotKeyList();

// What the order questions need to know of each list of load options.
OptionSummary SummarizeBootOptions();
OptionSummary SummarizeDriverOptions();

// The whole new legacy order after a choice for the slot at `offset` of the cached one; nothing when that is no slot
// of the group being edited.
std::optional<Buffer> ReorderBbsPriority(Bytes cached, UINT32 offset, UINT16 choice);

// Stores one of kOrderVariables from the working cache, and with it which options or devices are disabled. Does
// nothing unless the option lists are complete.
EFI_STATUS SaveOrderVariable(VariableIndex index);

void LoadDefaultLegacyOrder(Bytes default_order);

// Brings back the options that were deleted in setup since the last save.
void UndoOptionDeletions();

// After the working cache has changed wholesale: puts the size of the legacy group being edited back into it.
void RestoreCurrentBbsGroup();

// The device handle of each entry of the BBS table; nothing without a legacy BIOS.
std::optional<std::vector<EFI_HANDLE>> GetBbsDeviceHandles();

// Counts a step of the POST progress bar and draws it.
void DrawPostProgressBar();

// Nothing unless the logo is on the screen.
std::optional<PixelImage> CaptureGraphicsScreen();
// Without a logo on the screen it brings the text screen back.
void RestoreGraphicsScreen(const std::optional<PixelImage>& capture);

// Draws a BMP or JPEG image with its top left corner at a point, in the present mode. Returns its height, 0 for none.
size_t DrawPostImageAt(Bytes image, size_t x, size_t y);

// The same for a BMP image, which may reach beyond the screen.
void DrawBmpImageAt(Bytes image, size_t x, size_t y);

// From gui/

// Returns when the user leaves setup. EFI_NOT_FOUND without a graphics screen or the pointer driver.
EFI_STATUS RunGraphicalSetup();

// Makes the widgets of a page that was merged while the setup runs.
void BuildSetupPageTree(const PAGE_INFO& page);
void OpenSetupPage(PageId id);

// The page is about to be removed: its widgets must not be found again, though a new page may take its id.
void RetireSetupPage(const PAGE_INFO& page);

// A form set was merged while the setup runs, so links and lists of form sets may have changed.
void RebindMenuTree();

// What a driver's callback may ask for. Each only opens the question to the user.
void ConfirmResetWithoutSaving();
void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();

// Opens the parent of the page being shown or, from a top-level page, asks whether to exit.
void LeavePageByActionRequest();
