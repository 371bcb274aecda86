// The board's USB tablet, and the user's hand on it. The board's pointer driver makes a pointer of it.
#pragma once

#include "platform/uefi/driver_binding.h"
#include "platform/uefi/usb.h"
#include "tests/sim/bound_protocol.h"

namespace sim {

// A pixel of the present graphics mode.
struct Position {
  int x;
  int y;
};

enum class Button : UINT8 { Primary = 0x01, Secondary = 0x02 };

// Everything happens at once; the pointer driver keeps it in order until it is read.
class Pointer {
 public:
  Pointer();

  // Offers the tablet to the loaded drivers, as the boot manager does.
  void Connect();
  void Unplug();

  void MoveTo(Position position);
  void Press(Button button = Button::Primary);
  void Release();
  void Click(Position position, Button button = Button::Primary);
  void Drag(Position from, Position to);
  void Wheel(INT8 notches);  // Up is positive.

 private:
  EFI_STATUS GetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  EFI_STATUS GetInterfaceDescriptor(EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  EFI_STATUS GetEndpointDescriptor(UINT8 index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);
  EFI_STATUS AsyncInterruptTransfer(UINT8 endpoint, BOOLEAN is_new_transfer, UINTN interval, UINTN size,
                                    EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context);

  void Report(INT8 wheel = 0);

  Bound<EFI_USB_IO_PROTOCOL, Pointer> usb_{this};
  EFI_HANDLE handle_ = nullptr;
  EFI_DRIVER_BINDING_PROTOCOL* driver_ = nullptr;
  EFI_ASYNC_USB_TRANSFER_CALLBACK callback_ = nullptr;
  void* context_ = nullptr;
  UINT8 buttons_ = 0;
  UINT16 x_;
  UINT16 y_;
};

}  // namespace sim
