#include "board/pointer/tablet.h"

#include <optional>

#include "platform/bytes.h"
#include "platform/services.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

constexpr UINT32 kDriverVersion = 0x10;

TabletListener gListener;

// Only reads descriptors that the bus driver holds already, so the power-on waits for no transfer.
std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> TabletEndpoint(EFI_USB_IO_PROTOCOL* usb) {
  EFI_USB_DEVICE_DESCRIPTOR device;
  EFI_USB_INTERFACE_DESCRIPTOR interface;
  EFI_USB_ENDPOINT_DESCRIPTOR endpoint;
  if (!usb || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return std::nullopt;
  if (device.IdVendor != kTabletVendor || device.IdProduct != kTabletProduct) return std::nullopt;
  // The keyboard and the mouse have the same ids, but belong to the boot subclass.
  if (EFI_ERROR(usb->UsbGetInterfaceDescriptor(usb, &interface))) return std::nullopt;
  if (interface.InterfaceClass != USB_CLASS_HID || interface.InterfaceSubClass != 0) return std::nullopt;
  if (EFI_ERROR(usb->UsbGetEndpointDescriptor(usb, 0, &endpoint))) return std::nullopt;
  return endpoint;
}

EFI_STATUS EFIAPI OnTransfer(void* data, UINTN size, void*, UINT32 result) {
  if (result != EFI_USB_NOERROR || !data) return EFI_DEVICE_ERROR;
  ByteReader in(Bytes(static_cast<const uint8_t*>(data), size));
  const TabletReport report = {in.U8(), in.U16(), in.U16(), static_cast<INT8>(in.U8())};
  if (!in.Ok() || report.x >= kTabletRange || report.y >= kTabletRange) return EFI_DEVICE_ERROR;
  gListener.on_report(report);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Supported(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE device, const EFI_DEVICE_PATH_PROTOCOL*) {
  return TabletEndpoint(HandleProtocol<EFI_USB_IO_PROTOCOL>(device)) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS Release(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE device) {
  return gBS->CloseProtocol(device, &EFI_USB_IO_PROTOCOL::kGuid, self->DriverBindingHandle, device);
}

// Listens from the start: the tablet would otherwise save up old clicks for its first reader.
EFI_STATUS EFIAPI Start(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE device, const EFI_DEVICE_PATH_PROTOCOL*) {
  void* interface = nullptr;
  EFI_STATUS status = gBS->OpenProtocol(device, &EFI_USB_IO_PROTOCOL::kGuid, &interface, self->DriverBindingHandle,
                                        device, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) return status;
  auto* usb = static_cast<EFI_USB_IO_PROTOCOL*>(interface);
  const auto endpoint = TabletEndpoint(usb);
  status = endpoint ? usb->UsbAsyncInterruptTransfer(usb, endpoint->EndpointAddress, true, endpoint->Interval,
                                                     endpoint->MaxPacketSize, OnTransfer, nullptr)
                    : EFI_UNSUPPORTED;
  if (EFI_ERROR(status)) Release(self, device);
  return status;
}

EFI_STATUS EFIAPI Stop(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE device, UINTN, const EFI_HANDLE*) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(device);
  if (const auto endpoint = TabletEndpoint(usb)) {
    usb->UsbAsyncInterruptTransfer(usb, endpoint->EndpointAddress, false, 0, 0, nullptr, nullptr);
  }
  gListener.on_unplugged();
  return Release(self, device);
}

EFI_DRIVER_BINDING_PROTOCOL gBinding = {Supported, Start, Stop, kDriverVersion};

}  // namespace

EFI_STATUS InstallTabletDriver(EFI_HANDLE image, TabletListener listener) {
  gListener = listener;
  gBinding.ImageHandle = gBinding.DriverBindingHandle = image;
  return InstallProtocol(image, &gBinding);
}

}  // namespace board
