#include "tests/sim/devices/pointer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/owners.h"
#include "platform/uefi/graphics.h"

namespace sim {
namespace {

constexpr int kRange = 0x8000;
constexpr UINT8 kEndpoint = USB_ENDPOINT_DIR_IN | 1;

UINT16 MiddleOfPixel(int pixel, int extent) {
  return static_cast<UINT16>(std::clamp((2 * pixel + 1) * kRange / (2 * extent), 0, kRange - 1));
}

}  // namespace

Pointer::Pointer() : x_(kRange / 2), y_(kRange / 2) {
  usb_.UsbGetDeviceDescriptor = Method<&Pointer::GetDeviceDescriptor>::Call;
  usb_.UsbGetInterfaceDescriptor = Method<&Pointer::GetInterfaceDescriptor>::Call;
  usb_.UsbGetEndpointDescriptor = Method<&Pointer::GetEndpointDescriptor>::Call;
  usb_.UsbAsyncInterruptTransfer = Method<&Pointer::AsyncInterruptTransfer>::Call;
  InstallProtocol(handle_, usb_.Interface());
}

void Pointer::Connect() {
  for (const EFI_HANDLE handle : HandlesWith(EFI_DRIVER_BINDING_PROTOCOL::kGuid)) {
    auto* driver = HandleProtocol<EFI_DRIVER_BINDING_PROTOCOL>(handle);
    if (EFI_ERROR(driver->Supported(driver, handle_, nullptr))) continue;
    if (!EFI_ERROR(driver->Start(driver, handle_, nullptr))) driver_ = driver;
  }
}

void Pointer::Unplug() {
  if (auto* driver = std::exchange(driver_, nullptr)) driver->Stop(driver, handle_, 0, nullptr);
  if (callback_) throw std::runtime_error("the tablet's driver left its transfer running");
  UninstallProtocol(handle_, usb_.Interface());
}

void Pointer::MoveTo(Position position) {
  const auto* screen = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!screen) throw std::runtime_error("there is no screen to point at");
  x_ = MiddleOfPixel(position.x, static_cast<int>(screen->Mode->Info->HorizontalResolution));
  y_ = MiddleOfPixel(position.y, static_cast<int>(screen->Mode->Info->VerticalResolution));
  Report();
}

void Pointer::Press(Button button) {
  buttons_ |= static_cast<UINT8>(button);
  Report();
}

void Pointer::Release() {
  buttons_ = 0;
  Report();
}

void Pointer::Click(Position position, Button button) {
  MoveTo(position);
  Press(button);
  Release();
}

void Pointer::Drag(Position from, Position to) {
  MoveTo(from);
  Press();
  MoveTo(to);
  Release();
}

void Pointer::Wheel(INT8 notches) { Report(notches); }

void Pointer::Report(INT8 wheel) {
  if (!callback_) return;
  Buffer report = ByteWriter().U8(buttons_).U16(x_).U16(y_).U8(static_cast<UINT8>(wheel)).Finish();
  const RaisedTpl as_the_controller_does(TPL_NOTIFY);
  callback_(report.data(), report.size(), context_, EFI_USB_NOERROR);
}

EFI_STATUS Pointer::GetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* descriptor) {
  *descriptor = {.Length = sizeof(*descriptor), .IdVendor = 0x0627, .IdProduct = 0x0001};
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::GetInterfaceDescriptor(EFI_USB_INTERFACE_DESCRIPTOR* descriptor) {
  *descriptor = {.Length = sizeof(*descriptor), .NumEndpoints = 1, .InterfaceClass = USB_CLASS_HID};
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::GetEndpointDescriptor(UINT8 index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor) {
  if (index != 0) return EFI_NOT_FOUND;
  *descriptor = {.Length = sizeof(*descriptor),
                 .EndpointAddress = kEndpoint,
                 .Attributes = USB_ENDPOINT_INTERRUPT,
                 .MaxPacketSize = 8,
                 .Interval = 4};
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::AsyncInterruptTransfer(UINT8 endpoint, BOOLEAN is_new_transfer, UINTN, UINTN,
                                           EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context) {
  if (endpoint != kEndpoint) return EFI_INVALID_PARAMETER;
  callback_ = is_new_transfer ? callback : nullptr;
  context_ = context;
  return EFI_SUCCESS;
}

}  // namespace sim
