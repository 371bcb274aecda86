#include "engine/console.h"

#include "engine/events.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/installed_passwords.h"
#include "engine/post_progress.h"
#include "engine/post_status.h"
#include "engine/text/language.h"
#include "engine/text/post_screen.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/text_console.h"

namespace {

constexpr UINT64 kHotKeyPollPeriod = 500 * kTimerTicksPerMillisecond;

enum ConsoleBit : UINT32 {
  kGraphics = 0x01,
  kControl = 0x02,
  kTextInput = 0x04,
  kTextOutput = 0x08,
  kPointer = 0x10,
};
constexpr UINT32 kOutputConsoles = kGraphics | kControl | kTextOutput;

struct CONSOLE_NOTIFY_ENTRY {
  EFI_GUID protocol;
  ConsoleBit bit;
  Event event;
  void* registration = nullptr;
};

CONSOLE_NOTIFY_ENTRY gConsoleNotifyList[] = {
    {EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, kGraphics},
    {CONSOLE_CONTROL_PROTOCOL::kGuid, kControl},
    {EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, kTextInput},
    {EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid, kTextOutput},
    {kPointerDriverProtocolGuid, kPointer},
};
Event gGraphicsOutputArrival;

UINT32 gConsoleReadyMask = 0;
CONSOLE_CONTROL_PROTOCOL* gArrivedConsoleControl = nullptr;
bool gConsoleInitialized = false;
bool gPostInteractionStarted = false;

bool HasArrived(UINT32 consoles) { return (gConsoleReadyMask & consoles) == consoles; }

void ShowLogoScreen() {
  gPostStatus = PostStatus::LogoScreen;
  if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, ConsoleScreenMode::Graphics);
  QuietBootLogoHook();
  gPostProgress.drawable = true;
  if (gPostProgress.started) DrawPostProgressBar();
}

void InitializeConsole() {
  gConsoleInitialized = true;
  gConsoleControl = gArrivedConsoleControl;
  InitializeLanguageList();
  gLogoMode =
      ReadAt<LogoMode>(ReadPasswordVariable(), offsetof(ENGINE_SETTINGS_VARIABLE, logo_mode)).value_or(LogoMode::Text);

  if (gST->ConOut) FitPageToConsole();
  if (HasArrived(kGraphics) && IsLogoShown()) ShowLogoScreen();
  if (!gST->ConOut) return;
  // The logo's handlers fall back to text by clearing the logo mode.
  if (!IsLogoShown() || !gGraphicsOutput) {
    ClearGraphicsScreen();
    ClearBootLogoDisplayed();
    ShowTextPostScreen();
  }
  ConsoleReadyHook();
}

void StartPostHotKeyTimer() {
  const EFI_EVENT_NOTIFY poll = [](EFI_EVENT, void*) EFIAPI { PollHotKeysHook(); };
  if (!EFI_ERROR(CreateTimerEvent(gPostHotKeyTimer, poll, nullptr, TimerPeriodic, kHotKeyPollPeriod))) {
    gPostHotKeyTimer.Signal();
  }
}

void StartPostInteraction() {
  // Set first: a console that arrives while the password is being asked for must not ask again.
  if (std::exchange(gPostInteractionStarted, true)) return;
  BuildBootHotKeyList();
  const auto capture = HasArrived(kGraphics) ? CaptureGraphicsScreen() : std::nullopt;
  if (PostPasswordCheckHook()) RestoreGraphicsScreen(capture);
  StartPostHotKeyTimer();
}

// Where one handle carries both consoles, that is the one on which the keyboard's protocols are looked for.
void ShareConsoleHandle() {
  if (!HasProtocol(gST->ConsoleOutHandle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid)) return;
  gST->ConsoleInHandle = gST->ConsoleOutHandle;
  UpdateSystemTableCrc();
}

// Graphics output counts only on a real device, which has a path.
EFI_HANDLE NextConsoleHandle(const CONSOLE_NOTIFY_ENTRY& entry) {
  while (const EFI_HANDLE handle = NextNotifiedHandle(entry.registration)) {
    if (entry.bit != kGraphics || HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return handle;
  }
  return nullptr;
}

void EFIAPI ConsoleArrivalNotify(EFI_EVENT, void* context) {
  if (gPostStatus >= PostStatus::EnteringSetup) return;
  const auto& entry = *static_cast<const CONSOLE_NOTIFY_ENTRY*>(context);
  const EFI_HANDLE handle = NextConsoleHandle(entry);
  if (!handle) return;
  if (entry.bit == kGraphics) gGraphicsOutput = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
  if (entry.bit == kControl) gArrivedConsoleControl = HandleProtocol<CONSOLE_CONTROL_PROTOCOL>(handle);
  if (HasArrived(entry.bit)) return;

  if (entry.bit == kTextInput) {
    if (!gST->ConIn) return;
    ShareConsoleHandle();
  }
  gConsoleReadyMask |= entry.bit;
  if (!HasArrived(kOutputConsoles)) return;
  // Also when it was forced up before the consoles were there.
  if (!gConsoleControl) InitializeConsole();
  if (gST->ConIn) StartPostInteraction();
}

void EFIAPI GraphicsOutputNotify(EFI_EVENT, void*) { LocateGraphicsOutput(); }

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
  for (auto& entry : gConsoleNotifyList) {
    // A console that cannot be watched is merely never noticed.
    entry.event.CreateProtocolNotify(entry.protocol, ConsoleArrivalNotify, &entry, &entry.registration);
  }
  const EFI_STATUS status =
      gGraphicsOutputArrival.CreateProtocolNotify(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, GraphicsOutputNotify);
  if (EFI_ERROR(status)) {
    for (auto& entry : gConsoleNotifyList) entry.event.Close();
  }
  return status;
}

void NoticePresentConsoles() {
  for (const auto& entry : gConsoleNotifyList) {
    if (entry.event) entry.event.Signal();
  }
  gGraphicsOutputArrival.Signal();
}

void EnsurePostInteraction() {
  if (!gConsoleInitialized) InitializeConsole();
  StartPostInteraction();
}
