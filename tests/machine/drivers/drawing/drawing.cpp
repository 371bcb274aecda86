// Draws the sample picture once the consoles are connected. The font is a section of this driver's file.
#include "board/events.h"
#include "platform/debug.h"
#include "platform/firmware_file.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "tests/drawing/sample.h"

namespace {

Event gConsolesConnected;

void EFIAPI DrawAndHalt(EFI_EVENT, void* image) {
  const auto font = ReadOwnSection(image, EFI_SECTION_RAW);
  Trace("drawing: %a\n", font && sample::Draw(*font) ? "done" : "failed");
  hardware::Halt();
}

}  // namespace

EFI_STATUS DrawingEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  return gConsolesConnected.CreateInGroup(board::kConsolesConnectedGroup, TPL_CALLBACK, DrawAndHalt, image);
}
