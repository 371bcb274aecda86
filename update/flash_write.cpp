// The write of a checked update file through the flash protocol, with the bar that follows it, and the end of every
// successful write: a locked keyboard, the success box and a cold reset.
#include <algorithm>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/message_box.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/hob.h"
#include "platform/owners.h"
#include "platform/print.h"
#include "platform/protocols/console_control.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/widgets/progress_bar.h"
#include "update/console_lock.h"
#include "update/flash_image.h"
#include "update/flash_pump.h"
#include "update/flash_utility.h"

namespace {

// The driver counts its progress often; the bar is drawn at most this often.
constexpr uint64_t kRepaintIntervalMs = 100;
// The flash settles before the reset.
constexpr UINTN kSettleMicroseconds = 500'000;
// The success box resets the board by its Ok, or by itself after this long (in 100 ns units).
constexpr UINT64 kResetDelay = 50'000'000;
constexpr UINT16 kPostCodePort = 0x80;
constexpr UINT8 kHaltedForReset = 0x55;

uint64_t gLastRepaint = 0;
Event gResetTimer;

std::u16string Text(EFI_STRING_ID id) { return GetHiiString(kEnginePackage, id).value_or(u""); }

// The keyboard gives nothing until the password and Enter are typed, which nobody is told.
void LockConsoleInput() {
  if (auto* control = LocateProtocol<CONSOLE_CONTROL_PROTOCOL>()) control->LockStdIn(control, kConsoleLockPassword);
}

void ResetConsoleInput(bool extended) {
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, extended);
}

void Repaint() {
  CUpdateQueue::GetInstance().Flush();
  CRedrawManager::GetInstance().Update();
  gLastRepaint = NowInMilliseconds();
}

CProgressBar* ProgressBar() {
  MENU_NODE* bar = gQyFlashPage ? FindNodeByKey(gQyFlashPage, flash_key::kProgressBar) : nullptr;
  if (!bar || bar->widget_kind != WidgetKind::ProgressBar || !bar->widget) return nullptr;
  return static_cast<CProgressBar*>(bar->widget.Get());
}

UINTN EFIAPI OnFlashProgress() {
  if (!gFlashProgressCounter) return 0;
  const UINT32 done = gFlashProgressStart - *gFlashProgressCounter;
  if (done > gFlashProgressStart) return 0;
  if (CProgressBar* bar = ProgressBar()) bar->SetDisplayValue(NumberValue(done), gFlashProgressStart);
  CApplication::GetInstance().DiscardInput();
  if (done == gFlashProgressStart || NowInMilliseconds() - gLastRepaint >= kRepaintIntervalMs) Repaint();
  return 0;
}

void SetReason(std::u16string& reason, std::u16string text) {
  text.resize(std::min(text.size(), kFlashMessageCapacity - 1));
  reason = std::move(text);
}

}  // namespace

void PumpFlashPageOnce() {
  gSinglePassModal = true;
  CApplication::GetInstance().RunModalLoop();
  gSinglePassModal = false;
}

void RepaintDuringWrite() {
  CApplication::GetInstance().DiscardInput();
  Repaint();
}

void HaltForReset() {
  for (;;) hardware::WritePort8(kPostCodePort, kHaltedForReset);
}

EFI_STATUS WriteFlashImage(Bytes file, std::u16string& reason) {
  FLASH_PROTOCOL* flash = InstalledFlashProtocol();
  // A flash protocol without a Flash call cannot write: told as if it were gone, instead of a call through null.
  if (!flash || !flash->Flash) {
    SetReason(reason, Text(str::kFlashProtocolGone));
    return EFI_NOT_FOUND;
  }
  LockConsoleInput();
  ResetConsoleInput(false);
  ShowFlashProcessing();
  FLASH_IMAGE_INFO& info = *flash->info;
  gFlashProgressCounter = info.progress;
  gFlashProgressStart = info.progress ? *info.progress : 0;
  if (info.mode) *info.mode = kFlashMode;
  gLastRepaint = NowInMilliseconds();
  const uint64_t flash_began = hardware::ReadTimeStampCounter();
  const UINTN failed = flash->Flash(file.data(), OnFlashProgress, kFlashBlockArgument);
  Trace("graphical setup: flash utility: Flash took %d ms\n",
        TscToMilliseconds(hardware::ReadTimeStampCounter() - flash_began));
  gFlashProgressCounter = nullptr;
  CApplication::GetInstance().DiscardInput();
  if (failed) {
    SetReason(reason, Format(u"%a", FlashText(flash->info ? flash->info->error : nullptr)));
    return EFI_UNSUPPORTED;
  }
  gBS->Stall(kSettleMicroseconds);
  return EFI_SUCCESS;
}

void EFIAPI ResetSystemCold(EFI_EVENT, void*) { gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }

void FinishUpdate() {
  if (!EFI_ERROR(gResetTimer.Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_NOTIFY, ResetSystemCold))) {
    gResetTimer.SetTimer(TimerRelative, kResetDelay);
  }
  LockConsoleInput();
  ResetConsoleInput(true);
  ShowMessageBox(MakeMessage(str::kFlashNoTitle, str::kFlashUpdated), kMessageBoxOk);
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  HaltForReset();
}

void FlashCapsuleOnFlashBoot() {
  if (GetBootMode() != BOOT_ON_FLASH_UPDATE) return;
  const auto capsule = FindFlashCapsule();
  FLASH_PROTOCOL* flash = nullptr;
  const bool ready =
      capsule && !capsule->empty() && !EFI_ERROR(LoadFlashDriverFromImage(*capsule, ImageOrigin::Capsule)) &&
      (flash = LocateProtocol<FLASH_PROTOCOL>()) && !EFI_ERROR(CheckFlashImage(*capsule, EFI_SUCCESS, *flash));
  if (!ready) {
    ShowMessageBoxText(str::kFlashNoTitle, Text(str::kFlashCapsuleFailed), kMessageBoxOk, nullptr);
    return;
  }
  std::u16string reason;
  if (!EFI_ERROR(WriteFlashImage(*capsule, reason))) FinishUpdate();
  // A failed write is told as such, and the flash page stays for a manual update.
  ShowMessageBoxTexts(Text(str::kFlashWriteFailed).c_str(), reason.c_str(), kMessageBoxOk, nullptr);
  PumpFlashPageOnce();
}
