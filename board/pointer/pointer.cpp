#include "board/pointer/pointer.h"

#include <cstdlib>
#include <vector>

#include "board/pointer/tablet.h"
#include "platform/owners.h"
#include "platform/protocols/pointer_driver.h"

namespace board {
namespace {

using Self = POINTER_DRIVER_PROTOCOL;

constexpr size_t kQueueLimit = 128;

// What one Update shows. The position is in the tablet's units.
struct Step {
  UINT16 x = kTabletRange / 2;
  UINT16 y = kTabletRange / 2;
  PointerButtons buttons = PointerButtons::None;
  bool only_moves = true;
};

struct Axis {
  INT32 Pixel(UINT16 position) const { return start + static_cast<INT32>(position * length / kTabletRange); }

  INT32 start = 0;
  INT64 length = 0;
};

Axis gHorizontal, gVertical;
bool gOpen = false, gPaused = false, gHidden = false;
Step gShown;

// Guarded by TPL_NOTIFY, at which reports arrive.
Step gLatest;
std::vector<Step> gQueue;

void Enqueue(PointerButtons buttons, bool only_moves) {
  if (only_moves && !gQueue.empty() && gQueue.back().only_moves) gQueue.pop_back();
  if (gQueue.size() == kQueueLimit) gQueue.erase(gQueue.begin());
  gQueue.push_back({gLatest.x, gLatest.y, buttons, only_moves});
}

void EnqueueMove() { Enqueue(gLatest.buttons, true); }

// The reader notices only changes, so the code is taken back at once, ready for the next of its kind.
void EnqueuePulse(PointerButtons code) {
  Enqueue(code, false);
  EnqueueMove();
}

void Hold(PointerButtons held) {
  if (std::exchange(gLatest.buttons, held) == held) return;
  if (held == PointerButtons::None) {
    EnqueuePulse(PointerButtons::Released);
  } else {
    Enqueue(held, false);
  }
}

PointerButtons HeldButton(const TabletReport& report) {
  if (report.buttons & TabletReport::kLeftButton) return PointerButtons::PrimaryHeld;
  return report.buttons & TabletReport::kRightButton ? PointerButtons::SecondaryHeld : PointerButtons::None;
}

void OnReport(const TabletReport& report) {
  const RaisedTpl guard(TPL_NOTIFY);
  if (report.x != gLatest.x || report.y != gLatest.y) {
    gLatest.x = report.x;
    gLatest.y = report.y;
    EnqueueMove();
  }
  if (!gOpen || gPaused || gHidden) return Hold(PointerButtons::None);
  Hold(HeldButton(report));
  for (int notches = std::abs(report.wheel); notches > 0; --notches) {
    EnqueuePulse(report.wheel > 0 ? PointerButtons::WheelUp : PointerButtons::WheelDown);
  }
}

void OnUnplugged() {
  const RaisedTpl guard(TPL_NOTIFY);
  Hold(PointerButtons::None);
}

// What was not read before a break must not act on whatever is on the screen after it.
EFI_STATUS StartAfresh(bool open, bool paused) {
  const RaisedTpl guard(TPL_NOTIFY);
  gOpen = open;
  gPaused = paused;
  gQueue.clear();
  gLatest.buttons = PointerButtons::None;
  gShown = gLatest;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Open(Self*, UINT32) { return StartAfresh(true, false); }
EFI_STATUS EFIAPI Close(Self*) { return StartAfresh(false, false); }
EFI_STATUS EFIAPI Pause(Self*) { return StartAfresh(gOpen, true); }
EFI_STATUS EFIAPI Resume(Self*) { return StartAfresh(gOpen, false); }

EFI_STATUS EFIAPI Update(Self*) {
  const RaisedTpl guard(TPL_NOTIFY);
  if (gQueue.empty()) return EFI_NOT_READY;
  gShown = gQueue.front();
  gQueue.erase(gQueue.begin());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetRange(Self*, INT32 left, INT32 top, INT32 right, INT32 bottom) {
  if (right <= left || bottom <= top) return EFI_INVALID_PARAMETER;
  gHorizontal = {left, INT64{right} - left};
  gVertical = {top, INT64{bottom} - top};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(Self*, INT32* x, INT32* y, INT32* z) {
  if (!x || !y) return EFI_INVALID_PARAMETER;
  *x = gHorizontal.Pixel(gShown.x);
  *y = gVertical.Pixel(gShown.y);
  if (z) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetButtons(Self*, PointerButtons* buttons) {
  if (!buttons) return EFI_INVALID_PARAMETER;
  *buttons = gShown.buttons;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(Self*, PointerMode mode) {
  gHidden = mode == PointerMode::Hidden;
  return EFI_SUCCESS;
}

BOOLEAN EFIAPI IsDragging(Self*) { return gShown.buttons == PointerButtons::PrimaryHeld; }

// The tablet reports by itself and the reader draws the cursor, which leaves no work for a pass.
void EFIAPI OnLoopPass(void*) {}

POINTER_DRIVER_PROTOCOL gProtocol = {
    .Update = Update,
    .SetRange = SetRange,
    .Resume = Resume,
    .Pause = Pause,
    .GetPosition = GetPosition,
    .Open = Open,
    .GetButtons = GetButtons,
    .Close = Close,
    .SetMode = SetMode,
    .IsDragging = IsDragging,
    .OnLoopPass = OnLoopPass,
};

}  // namespace

EFI_STATUS PointerEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const EFI_STATUS status = InstallTabletDriver(image, {OnReport, OnUnplugged});
  return EFI_ERROR(status) ? status : InstallProtocol(image, &gProtocol);
}

}  // namespace board
