// Uses the consoles the way the password prompt does: from within the notification that console control has arrived.
// It shows a line, then reports every key, and every report of the USB tablet. F1 locks the keyboard.
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/usb.h"

namespace {

Event gConsoleControlArrived;

EFI_STATUS EFIAPI TraceTabletReport(void* data, UINTN size, void*, UINT32) {
  ByteReader in(BytesAt(data, size));
  const auto buttons = in.U8();
  const auto x = in.U16();
  const auto y = in.U16();
  if (in.Ok()) Trace("console probe: tablet buttons=%d x=%d y=%d\n", buttons, x, y);
  return EFI_SUCCESS;
}

void ListenToTablet() {
  constexpr UINT8 kHumanInterfaceClass = 3;
  constexpr UINT8 kNoBootProtocol = 0;
  for (const EFI_HANDLE handle : HandlesWith(EFI_USB_IO_PROTOCOL::kGuid)) {
    auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
    EFI_USB_INTERFACE_DESCRIPTOR interface {};
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    usb->UsbGetInterfaceDescriptor(usb, &interface);
    if (interface.InterfaceClass != kHumanInterfaceClass || interface.InterfaceProtocol != kNoBootProtocol) continue;
    usb->UsbGetEndpointDescriptor(usb, 0, &endpoint);
    usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, endpoint.Interval, endpoint.MaxPacketSize,
                                   TraceTabletReport, nullptr);
  }
}

void EFIAPI Converse(EFI_EVENT, void*) {
  auto* control = LocateProtocol<CONSOLE_CONTROL_PROTOCOL>();
  auto* keys = HandleProtocol<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  ListenToTablet();
  gST->ConOut->SetAttribute(gST->ConOut, TextAttribute(EFI_YELLOW, EFI_BLUE));
  gST->ConOut->OutputString(gST->ConOut, u"\r\n\u250C\u2500 Press any key, 0O 1lI |!\r\n");
  Trace("console probe: listening at priority %d\n", CurrentTpl());
  for (KEY_RECORD key;; hardware::Idle()) {
    if (EFI_ERROR(keys->ReadKeyRecord(keys, &key)) || key.IsStateChangeOnly()) continue;
    if (key.ScanCode == SCAN_F1) control->LockStdIn(control, u"Open!");
    Trace("console probe: key scan=%x char=%x shift=%x\n", key.ScanCode, key.UnicodeChar, key.ShiftState);
  }
}

}  // namespace

EFI_STATUS ConsoleProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConsoleControlArrived.CreateProtocolNotify(CONSOLE_CONTROL_PROTOCOL::kGuid, Converse);
}
