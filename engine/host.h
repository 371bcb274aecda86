// What the engine needs from the layers above it. The handlers of its hooks are in driver/hook_table.cpp.
#pragma once

#include <optional>
#include <vector>

#include "engine/records.h"
#include "platform/bytes.h"
#include "platform/pixel_image.h"

// From driver/

struct BuildSettings {
  UINT16 major_version;
  UINT16 minor_version;
  UINT16 build_number;
  UINT16 year;  // One decimal digit to a nibble, because texts print it in hexadecimal.
};
extern const BuildSettings gBuildSettings;

// From boot/

void BuildBootHotKeyList();

// What the order questions need to know of a list of load options. It has no options until the list is built.
struct OptionSummary {
  struct Option {
    UINT16 number;
    UINT32 attributes;
  };
  std::vector<Option> options;
  UINT16 disabled_number = 0xFFFF;  // Stands for "Disabled": no option has it.
};
OptionSummary SummarizeBootOptions();
OptionSummary SummarizeDriverOptions();

// The whole new legacy order after a choice for the slot at `offset` of the cached one; nothing when that is no slot
// of the group being edited.
std::optional<Buffer> ReorderBbsPriority(Bytes cached, UINT32 offset, UINT16 choice);

// The device handle of each entry of the BBS table; nothing without a legacy BIOS.
std::optional<std::vector<EFI_HANDLE>> GetBbsDeviceHandles();

// Counts a step of the POST progress bar and draws it.
void DrawPostProgressBar();

// Nothing unless the logo is on the screen.
std::optional<PixelImage> CaptureGraphicsScreen();
void RestoreGraphicsScreen(const PixelImage& capture);

// Draws a BMP or JPEG image with its top left corner at a point, in the present mode. Returns its height, 0 for none.
size_t DrawPostImageAt(Bytes image, size_t x, size_t y);

// The same for a BMP image, which may reach beyond the screen.
void DrawBmpImageAt(Bytes image, size_t x, size_t y);

// From the forms

// Installs the engine's form browser on `handle`, in place of any other driver's.
void InstallFormBrowser(EFI_HANDLE handle);

// Closes the refresh events, sends every callback control the form-close callback, and frees the merged forms.
void CloseForms();

enum CALLBACK_ACTION : UINT16 {
  CALLBACK_ACTION_CHANGE = 1,
  CALLBACK_ACTION_RETRIEVE = 2,
  CALLBACK_ACTION_FORM_OPEN = 3,
  CALLBACK_ACTION_FORM_CLOSE = 4,
  CALLBACK_ACTION_DEFAULT_STANDARD = 0x1000,
  CALLBACK_ACTION_DEFAULT_MANUFACTURING = 0x1001,
};

// Merges the form packages of the HII database into the setup data.
EFI_STATUS InitHiiSetupData();
EFI_STATUS BroadcastControlCallback(CALLBACK_ACTION action);

// Reading and writing a store that its driver serves through config routing.
std::optional<Buffer> ExtractVariableConfig(const VARIABLE_INFO& info, size_t offset, size_t width);
EFI_STATUS RouteVariableConfig(const VARIABLE_INFO& info, Bytes value);

// From gui/

// Makes the widgets of a page that was merged while the setup runs.
void BuildSetupPageTree(const PAGE_INFO& page);
void OpenSetupPage(PageId id);
