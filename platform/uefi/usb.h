// One interface of a USB device, and its descriptors.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT8 USB_CLASS_HID = 0x03;
inline constexpr UINT8 USB_CLASS_PHYSICAL = 0x05;
inline constexpr UINT8 USB_CLASS_MASS_STORAGE = 0x08;
inline constexpr UINT8 USB_CLASS_HUB = 0x09;

inline constexpr UINT8 USB_ENDPOINT_DIR_IN = 0x80;     // In EndpointAddress.
inline constexpr UINT8 USB_ENDPOINT_TYPE_MASK = 0x03;  // In Attributes.
inline constexpr UINT8 USB_ENDPOINT_BULK = 0x02;
inline constexpr UINT8 USB_ENDPOINT_INTERRUPT = 0x03;

inline constexpr UINT8 USB_REQ_GET_DESCRIPTOR = 0x06;

inline constexpr UINT32 EFI_USB_NOERROR = 0;

#pragma pack(push, 1)

struct EFI_USB_DEVICE_REQUEST {
  UINT8 RequestType;
  UINT8 Request;
  UINT16 Value;
  UINT16 Index;
  UINT16 Length;
};
static_assert(sizeof(EFI_USB_DEVICE_REQUEST) == 8);

struct EFI_USB_DEVICE_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT16 BcdUSB;
  UINT8 DeviceClass;
  UINT8 DeviceSubClass;
  UINT8 DeviceProtocol;
  UINT8 MaxPacketSize0;
  UINT16 IdVendor;
  UINT16 IdProduct;
  UINT16 BcdDevice;
  UINT8 StrManufacturer;
  UINT8 StrProduct;
  UINT8 StrSerialNumber;
  UINT8 NumConfigurations;
};
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct EFI_USB_CONFIG_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT16 TotalLength;
  UINT8 NumInterfaces;
  UINT8 ConfigurationValue;
  UINT8 Configuration;
  UINT8 Attributes;
  UINT8 MaxPower;
};
static_assert(sizeof(EFI_USB_CONFIG_DESCRIPTOR) == 9);

struct EFI_USB_INTERFACE_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT8 InterfaceNumber;
  UINT8 AlternateSetting;
  UINT8 NumEndpoints;
  UINT8 InterfaceClass;
  UINT8 InterfaceSubClass;
  UINT8 InterfaceProtocol;
  UINT8 Interface;
};
static_assert(sizeof(EFI_USB_INTERFACE_DESCRIPTOR) == 9);

struct EFI_USB_ENDPOINT_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT8 EndpointAddress;
  UINT8 Attributes;
  UINT16 MaxPacketSize;
  UINT8 Interval;
};
static_assert(sizeof(EFI_USB_ENDPOINT_DESCRIPTOR) == 7);

#pragma pack(pop)

enum EFI_USB_DATA_DIRECTION : UINT32 { EfiUsbDataIn, EfiUsbDataOut, EfiUsbNoData };

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS(EFIAPI*)(void* data, UINTN size, void* context, UINT32 result);

// Timeouts and intervals are in milliseconds.
struct EFI_USB_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75");
  using Self = EFI_USB_IO_PROTOCOL;

  EFI_STATUS(EFIAPI* UsbControlTransfer)
  (Self* self, const EFI_USB_DEVICE_REQUEST* request, EFI_USB_DATA_DIRECTION direction, UINT32 timeout, void* data,
   UINTN size, UINT32* result);
  EFI_STATUS(EFIAPI* UsbBulkTransfer)
  (Self* self, UINT8 endpoint, void* data, UINTN* size, UINTN timeout, UINT32* result);
  EFI_STATUS(EFIAPI* UsbAsyncInterruptTransfer)
  (Self* self, UINT8 endpoint, BOOLEAN is_new_transfer, UINTN interval, UINTN size,
   EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context);
  EFI_STATUS(EFIAPI* UsbSyncInterruptTransfer)
  (Self* self, UINT8 endpoint, void* data, UINTN* size, UINTN timeout, UINT32* result);
  void* UsbIsochronousTransfer;
  void* UsbAsyncIsochronousTransfer;
  EFI_STATUS(EFIAPI* UsbGetDeviceDescriptor)(Self* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  EFI_STATUS(EFIAPI* UsbGetConfigDescriptor)(Self* self, EFI_USB_CONFIG_DESCRIPTOR* descriptor);
  EFI_STATUS(EFIAPI* UsbGetInterfaceDescriptor)(Self* self, EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  EFI_STATUS(EFIAPI* UsbGetEndpointDescriptor)(Self* self, UINT8 index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);
  // The caller frees *text, but not *languages.
  EFI_STATUS(EFIAPI* UsbGetStringDescriptor)(Self* self, UINT16 language, UINT8 index, CHAR16** text);
  EFI_STATUS(EFIAPI* UsbGetSupportedLanguages)(Self* self, UINT16** languages, UINT16* size);
  EFI_STATUS(EFIAPI* UsbPortReset)(Self* self);
};
static_assert(sizeof(EFI_USB_IO_PROTOCOL) == 104);
