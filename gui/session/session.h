// Entering and leaving the graphical setup. An entry brings the graphics mode, the pointer, the fonts, the root views
// and the shared pages up, hands the POST services' dialogs to graphical ones, prepares the engine's data once and
// runs the application loop until an exit action ends it; leaving tears the graphical side down and resets the
// machine when a change asks for it. While the POST flow asked for the boot menu, an entry first shows the boot
// device menu and boots the device chosen.
#pragma once

#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/system_table.h"

// SignalSetupEnter (boot/host.h) has run in this power-on.
inline bool gSetupEnterSignalled = false;

// The engine's data have been prepared for editing in this entry, and are cleaned up when it ends.
inline bool gSessionPrepared = false;

// The "Setup" variable asks to leave the small logo out of the frame, the easy page and the profile page; read at
// each entry.
extern bool gHideLogo;

// The display language as it was at the first entry into the graphical setup; empty until then.
inline std::string gSessionLanguage;

// A copy of every entry of the working cache, by variable index, taken at the first entry.
inline std::vector<Buffer> gSessionStartValues;

// The black full-screen page under every page of the session, which the boot device menu shows over.
struct MENU_NODE;
extern MENU_NODE gBackdropPage;

// RunGraphicalSetup (engine/host.h) runs this with the driver's image and system table. EFI_NOT_FOUND without
// graphics output or the pointer driver; a reset that is due does not return.
EFI_STATUS SetupGraphicsAndRun(EFI_HANDLE image, EFI_SYSTEM_TABLE* system);

// Builds the root views and the shared pages, shows the first page and runs the application loop. EFI_SUCCESS once
// the loop has ended; the status of a failed preparation of the engine's data, which ends the session before it.
EFI_STATUS RunGraphicalSession();

// Prepares the engine's data on the first call of an entry and shows the advanced frame at its start tab. A failed
// preparation ends the session.
void EnterGraphicalSession();

// The user leaves without saving: the language goes back to the one of the first entry.
void LeaveGraphicalSession();

// Releases the pointer, the on-screen keyboard and the fonts.
void TeardownGraphicalSetup();

// Sets the first mode that is 1024 pixels wide, whatever its height; without one the mode stays.
void SelectWideGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& display);

// The POST flow's boot menu, shown inside the graphical setup: boots the device chosen, and comes back only when
// nothing booted or the user asked for setup.
void RunPostBootMenu();
// Lets the user choose; sets gBootNowSelection, or gEnterSetup for the last item, "Enter Setup".
EFI_STATUS ShowBootDeviceMenu();
