// The flash utility: the pages on which the user picks an update file from a drive or chooses the Internet update,
// and the write of a checked file through the flash driver that it carries. A successful write always ends in a cold
// reset; from the start of a write until that reset the console keyboard stays locked.
#pragma once

#include <string>

#include "gui/menu/menu_types.h"
#include "platform/bytes.h"
#include "platform/protocols/flash.h"

// Room for the current folder, its terminator included: "fs0:\" and names that each end in a backslash.
inline constexpr size_t kQyFlashPathCapacity = 350;
// Room for the reason that a failed write gives, its terminator included.
inline constexpr size_t kFlashMessageCapacity = 256;

// The update method that the method page's first activation chose; a second activation carries it out.
enum class UpdateMethod : UINT64 { None = 0, Storage = 1, Internet = 2 };

inline std::u16string gQyFlashPath;
inline bool gQyFlashDrivesPresent = false;
inline MENU_NODE* gQyFlashPage = nullptr;
inline MENU_NODE* gUpdateMethodPage = nullptr;
// Where the user was when the utility started; leaving goes back there.
inline MENU_NODE* gQyFlashReturnPage = nullptr;
inline MENU_ITEM* gQyFlashReturnItem = nullptr;
// Over the advanced frame the item is the frame's row; the question that opened the utility holds the focus.
inline Weak<CView> gQyFlashReturnFocus;
inline UpdateMethod gUpdateMethodChoice = UpdateMethod::None;
// The driver's counter of what is left to write, and its value when the write began: the bar's divisor.
inline UINT32* gFlashProgressCounter = nullptr;
inline UINT32 gFlashProgressStart = 0;
// Byte 454 of "Setup" as it was at the start: the small logo is left off the flash page.
inline bool gQyFlashHideLogo = false;

// Node keys of the flash page that the Internet update reaches too.
namespace flash_key {
inline constexpr UINT32 kRoot = 0xab000 + 2048;
inline constexpr UINT32 kInternetButton = 0xab00e + 2048;
inline constexpr UINT32 kPathLine = 0xab00a + 2048;
inline constexpr UINT32 kDriveList = 0xab015 + 2048;
inline constexpr UINT32 kFileList = 0xab016 + 2048;
inline constexpr UINT32 kImageInfo = 0xab017 + 2048;
inline constexpr UINT32 kStatusLine = 0xab021 + 2048;
inline constexpr UINT32 kProgressBar = 0xab022 + 2048;
}  // namespace flash_key

void BuildFlashPage();
void BuildUpdateMethodPage();

// The running firmware's model, version and date on the flash page.
void ShowCurrentBiosInfo();
// What the flash driver's last check said of the chosen file: its model, version and date.
void ShowImageInfo();
// Lists gQyFlashPath in the file list and puts the focus there.
void RefreshFileList();
void ShowFlashProcessing();
enum class ProgressVisibility : UINT8 { Shown = 1, Hidden = 2 };
void SetFlashProgressVisible(ProgressVisibility mode);

// Checks and writes `file` through the flash protocol that is installed now. On failure `reason` says why, in at most
// kFlashMessageCapacity - 1 characters.
EFI_STATUS WriteFlashImage(Bytes file, std::u16string& reason);
// The one ending of every successful write: the success box, then a cold reset by its Ok or 5 s later. Never returns.
[[noreturn]] void FinishUpdate();
void EFIAPI ResetSystemCold(EFI_EVENT event, void* context);
// In flash-update mode, writes the capsule that the earlier boot phase left, without asking. Returns when there is
// none or the update failed.
void FlashCapsuleOnFlashBoot();

// Asks whether to leave; Yes goes back to where the utility started, or resets in the recovery and flash-update
// modes, where there is nowhere to go back to.
void ConfirmLeaveQyFlash();

// Item callbacks of the two pages.
void OnDriveListEvent(MENU_ITEM& item, INT32 row);
void OnFileListEvent(MENU_ITEM& item, INT32 row);
void OnFlashPageKey(MENU_ITEM& item, const Value* data);
void OnFlashExitButton(MENU_ITEM& item, const Value* data);
void OnStorageMethodButton(MENU_ITEM& item, const Value* data);
void OnInternetMethodButton(MENU_ITEM& item, const Value* data);
void OnMethodNextButton(MENU_ITEM& item, const Value* data);

// The flash protocol's block, when a flash protocol with one is installed.
FLASH_PROTOCOL* InstalledFlashProtocol();
// A text of the flash driver's block; empty for a null pointer.
const CHAR8* FlashText(const CHAR8* text);
