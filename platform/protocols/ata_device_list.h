// The SATA driver's own records of its devices, and its way of sending them a command.
#pragma once

#include "platform/uefi/base.h"

struct ATA_DEVICE_LINK {
  ATA_DEVICE_LINK* next;  // Null at the end.
};

struct ATA_DEVICE {
  UINT8 unused_0[35];
  UINT8 identify_data[512];
  UINT8 unused_547[373];
  ATA_DEVICE_LINK link;
};
static_assert(offsetof(ATA_DEVICE, link) == 920);

struct [[gnu::packed]] ATA_COMMAND {
  UINT8 unused_0[12];
  UINT8 feature;
  UINT8 unused_13;
  UINT16 count;
  UINT8 unused_16[7];
  UINT8 command;
  UINT8 unused_24[25];
};
static_assert(sizeof(ATA_COMMAND) == 49 && offsetof(ATA_COMMAND, command) == 23);

struct ATA_DEVICE_LIST_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("B2FA4764-3B6E-43D3-91DF-87D15A3E5668");

  UINT8 unused_0[88];
  ATA_DEVICE_LINK* first;
  UINT8 unused_96[80];
  EFI_STATUS(EFIAPI* SendCommand)(ATA_DEVICE* device, ATA_COMMAND* command);
};
static_assert(offsetof(ATA_DEVICE_LIST_PROTOCOL, SendCommand) == 176);
