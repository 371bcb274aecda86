#include "boot/handlers/post_handlers.h"

#include "boot/passwords/drive_list.h"
#include "boot/passwords/system_passwords.h"
#include "engine/console.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "platform/hardware.h"
#include "platform/protocols/post_key_state.h"
#include "platform/protocols/vendor_services.h"
#include "platform/uefi/text_console.h"

namespace {

EFI_STATUS EFIAPI GetPostKeyState(BOOLEAN* enter_setup, UINT32* boot_flow) {
  if (!enter_setup || !boot_flow) return EFI_INVALID_PARAMETER;
  PollHotKeysHook();
  *enter_setup = gEnterSetup;
  *boot_flow = static_cast<UINT32>(gBootFlow);
  return gEnterSetup || gBootFlow != BootFlow::Normal ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI StopPostKeyTimer() {
  gPostHotKeyTimer.Close();
  return EFI_SUCCESS;
}

void EFIAPI FreezeDrives() { FreezeAllHddSecurity(); }

POST_KEY_STATE_PROTOCOL gPostKeyState = {GetPostKeyState, StopPostKeyTimer, FreezeDrives};

Event gKeyboardArrival;

void EFIAPI OnKeyboardArrival(EFI_EVENT, void*) {
  if (!gST->ConIn) return;
  gKeyboardArrival.Close();
  SignalEventGroup(kConsoleInputReadyGroup);
}

}  // namespace

void InstallPostKeyStateProtocol() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &gPostKeyState);
  gPostPolicy = LocateProtocol<POST_POLICY_DATA>();
}

void ResetIfPending() {
  auto* reset = LocateProtocol<PENDING_RESET_PROTOCOL>();
  if (!reset || !std::exchange(reset->pending, false)) return;
  gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(reset->reset_type), EFI_SUCCESS, 0, nullptr);
  hardware::Halt();
}

void InvokeVendorHotKeyService() {
  if (auto* service = LocateProtocol<VENDOR_HOTKEY_PROTOCOL>()) service->Poll(service, 0);
}

void SignalConsoleInputReady() {
  if (gST->ConIn) {
    SignalEventGroup(kConsoleInputReadyGroup);
  } else {
    gKeyboardArrival.CreateProtocolNotify(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, OnKeyboardArrival);
  }
}
