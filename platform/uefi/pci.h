// PCI devices and root bridges.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT32 PCI_VENDOR_ID_OFFSET = 0x00;
inline constexpr UINT32 PCI_DEVICE_ID_OFFSET = 0x02;
inline constexpr UINT32 PCI_COMMAND_OFFSET = 0x04;
inline constexpr UINT32 PCI_CLASSCODE_OFFSET = 0x09;  // Three bytes: programming interface, subclass, class.

inline constexpr UINT8 PCI_CLASS_MASS_STORAGE = 0x01;
inline constexpr UINT8 PCI_CLASS_NETWORK = 0x02;
inline constexpr UINT8 PCI_CLASS_DISPLAY = 0x03;
inline constexpr UINT8 PCI_CLASS_BRIDGE = 0x06;
inline constexpr UINT8 PCI_CLASS_SERIAL = 0x0C;
inline constexpr UINT8 PCI_CLASS_SERIAL_USB = 0x03;

enum EFI_PCI_IO_PROTOCOL_WIDTH : UINT32 {
  EfiPciIoWidthUint8,
  EfiPciIoWidthUint16,
  EfiPciIoWidthUint32,
  EfiPciIoWidthUint64,
};

enum EFI_PCI_IO_PROTOCOL_ATTRIBUTE_OPERATION : UINT32 {
  EfiPciIoAttributeOperationGet,
  EfiPciIoAttributeOperationSet,
  EfiPciIoAttributeOperationEnable,
  EfiPciIoAttributeOperationDisable,
  EfiPciIoAttributeOperationSupported,
};

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("4CF5B200-68B8-4CA5-9EEC-B23E3F50029A");
  using Self = EFI_PCI_IO_PROTOCOL;
  using Width = EFI_PCI_IO_PROTOCOL_WIDTH;

  struct BarAccess {
    EFI_STATUS(EFIAPI* Read)(Self* self, Width width, UINT8 bar, UINT64 offset, UINTN count, void* buffer);
    EFI_STATUS(EFIAPI* Write)(Self* self, Width width, UINT8 bar, UINT64 offset, UINTN count, const void* buffer);
  };
  struct ConfigAccess {
    EFI_STATUS(EFIAPI* Read)(Self* self, Width width, UINT32 offset, UINTN count, void* buffer);
    EFI_STATUS(EFIAPI* Write)(Self* self, Width width, UINT32 offset, UINTN count, const void* buffer);
  };

  void* PollMem;
  void* PollIo;
  BarAccess Mem;
  BarAccess Io;
  ConfigAccess Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS(EFIAPI* GetLocation)(Self* self, UINTN* segment, UINTN* bus, UINTN* device, UINTN* function);
  EFI_STATUS(EFIAPI* Attributes)
  (Self* self, EFI_PCI_IO_PROTOCOL_ATTRIBUTE_OPERATION operation, UINT64 attributes, UINT64* result);
  void* GetBarAttributes;
  void* SetBarAttributes;
  UINT64 RomSize;
  void* RomImage;
};
static_assert(sizeof(EFI_PCI_IO_PROTOCOL) == 160 && offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 112);

enum EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH : UINT32 {
  EfiPciWidthUint8,
  EfiPciWidthUint16,
  EfiPciWidthUint32,
  EfiPciWidthUint64,
};

// The address of a configuration register as a root bridge takes it.
constexpr UINT64 RootBridgePciAddress(UINT8 bus, UINT8 device, UINT8 function, UINT8 offset) {
  return UINT64{bus} << 24 | UINT64{device} << 16 | UINT64{function} << 8 | offset;
}

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2F707EBB-4A1A-11D4-9A38-0090273FC14D");
  using Self = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;
  using Width = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH;

  struct Access {
    EFI_STATUS(EFIAPI* Read)(Self* self, Width width, UINT64 address, UINTN count, void* buffer);
    EFI_STATUS(EFIAPI* Write)(Self* self, Width width, UINT64 address, UINTN count, const void* buffer);
  };

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  Access Mem;
  Access Io;
  Access Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  void* GetAttributes;
  void* SetAttributes;
  void* Configuration;
  UINT32 SegmentNumber;
};
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, Pci) == 56 &&
              offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, SegmentNumber) == 144);
