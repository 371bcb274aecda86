// F12 anywhere in the graphical setup: the picture on the screen is kept, the user picks a USB drive, and the picture
// goes there as a BMP file named after the date and time. The chooser works over any page, a running dialog's too,
// and hands that page back as it was.
#pragma once

#include <string>

#include "gui/capture/screen_picture.h"
#include "gui/files/drives.h"
#include "gui/menu/menu_types.h"

// The chooser's root while it exists; it is rebuilt on every F12.
inline MENU_NODE* gScreenshotChooser = nullptr;

// OnScreenshotHotKey, the F12 row of the hot keys, is declared with them in gui/events/menu_events.h.
void BuildScreenshotChooser();
// Takes the chooser off the screen.
void HideScreenshotChooser();
// Takes it off and shows the page under it again; the Cancel button's callback.
void CloseScreenshotChooser(MENU_ITEM& item, const Value* data);
// The root's callback: Esc closes the chooser.
void OnScreenshotChooserKey(MENU_ITEM& item, const Value* data);
// The drive list's callback: kFillListTexts asks for the USB drives, -2 is Esc on the list, any other index the
// chosen USB drive.
void OnScreenshotDriveChosen(MENU_ITEM& item, INT32 index);

// "fs2:\" and 31 December 2024, 23:59:58 make "fs2:\241231235958.BMP".
std::u16string ScreenshotFileName(std::u16string_view drive, const EFI_TIME& time);

// Writes the picture as a BMP file. EFI_SUCCESS; EFI_OUT_OF_RESOURCES without memory for the file's bytes;
// EFI_NOT_FOUND when the drive refuses to create the file; EFI_UNSUPPORTED when the picture did not fit or could not
// be written, in which case no file of that name was made.
EFI_STATUS WriteScreenshotFile(const DRIVE_LIST& drives, std::u16string_view path, const SCREEN_PICTURE& picture);
