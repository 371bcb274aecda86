// HII config routing: carries configuration strings to the driver or the UEFI variable that holds a store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/hii_config.h"
#include "tests/sim/hii/database.h"

namespace sim {

// "GUID=...&NAME=...&PATH=..." for a store of the driver with this device path.
std::u16string ConfigHeader(const EFI_GUID& guid, std::u16string_view name, Bytes path);

// Answers hold the current values only, without the defaults that a firmware may append as "ALTCFG" sections; the two
// functions that serve those, ExportConfig and GetAltConfig, are absent.
class HiiConfigRouting {
 public:
  HiiConfigRouting(EFI_HANDLE& handle, const HiiDatabase& database);

  // Every text given to ExtractConfig, and to RouteConfig.
  std::vector<std::u16string> requested;
  std::vector<std::u16string> routed;

 private:
  struct VariableStore {
    EFI_GUID guid;
    std::u16string name;
    UINT32 attributes;
  };
  struct Destination {
    EFI_STATUS status = EFI_SUCCESS;
    std::optional<VariableStore> variable;
    const EFI_HII_CONFIG_ACCESS_PROTOCOL* driver = nullptr;
  };

  EFI_STATUS ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results);
  EFI_STATUS RouteConfig(const CHAR16* configuration, const CHAR16** progress);
  EFI_STATUS BlockToConfig(const CHAR16* request, const UINT8* block, UINTN block_size, CHAR16** response,
                           const CHAR16** progress);
  EFI_STATUS ConfigToBlock(const CHAR16* response, UINT8* block, UINTN* block_size, const CHAR16** progress);

  Destination DestinationOf(std::u16string_view text) const;
  EFI_STATUS ExtractOne(std::u16string request, CHAR16** results);
  EFI_STATUS RouteOne(const std::u16string& configuration);

  Bound<EFI_HII_CONFIG_ROUTING_PROTOCOL, HiiConfigRouting> protocol_{this};
  const HiiDatabase& database_;
};

}  // namespace sim
