// The flash drivers of the flash utility's tests: the running firmware's, and the one that an update file carries,
// which counts its progress down as it writes. The update files hold that driver as the board's do, in a firmware
// volume after their FLASH_CAPSULE_HEADER, and the utility finds and starts it with its own search.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "gui/menu/menu_types.h"
#include "platform/bytes.h"
#include "platform/protocols/flash.h"

inline constexpr UINT32 kWriteSteps = 10;
inline constexpr UINT32 kStepSize = 100;

struct FakeFlash {
  FLASH_PROTOCOL protocol{};
  FLASH_IMAGE_INFO info{};
  UINT32 mode = 0;
  UINT32 progress = kWriteSteps * kStepSize;
  const char* model = "TERNA K9Z0M-V";
  const char* major = "40";
  const char* minor = "09";
  const char* date = "06/01/2019";
  const char* error = "";
  UINTN flash_result = 0;
  UINTN check_result = 0;
  EFI_HANDLE handle = nullptr;
};

inline FakeFlash gResident;
inline FakeFlash gCarried;
// The width of the bar's fill after each report of progress, and the page shown then.
inline std::vector<UINT32> gBarValues;
inline std::vector<MENU_NODE*> gPagesWhileWriting;
// What FindFlashCapsule finds.
inline std::optional<Buffer> gCapsule;
// What happens in the middle of a write, once.
inline std::function<void()> gDuringWrite;

namespace sim {
class Firmware;
}

void ResetFakeFlash();
void InstallFakeFlash(FakeFlash& flash);
// An update file whose flash driver installs gCarried when it starts.
Buffer CarryingUpdateFile(sim::Firmware& firmware);
// Leaves `file` as a capsule in the hand-off blocks, as the early boot phase does in the flash-update mode.
void LeaveCapsule(sim::Firmware& firmware, const Buffer& file);
