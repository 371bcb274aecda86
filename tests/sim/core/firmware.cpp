// Puts the system table together, and holds the services that are too small for a file of their own.
#include <sanitizer/common_interface_defs.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "tests/sim/core/core.h"

namespace sim {
namespace {

// The major version is in the upper 16 bits and the minor in the lower, so this is 0x00020046,
// revision 2.70.
constexpr UINT32 kRevision = 2 << 16 | 70;
constexpr UINTN kWatchdogAtPowerOn = 300;

EFI_BOOT_SERVICES gBootServices;
EFI_RUNTIME_SERVICES gRuntimeServices;
EFI_SYSTEM_TABLE gSystemTable;
// Growth can move the elements, so the system table's pointer has to be set anew after each
// change.
std::vector<EFI_CONFIGURATION_TABLE> gConfigurationTables;
std::vector<StatusCode> gStatusCodes;
UINTN gWatchdogSeconds = kWatchdogAtPowerOn;

EFI_BOOT_MODE gBootMode = BOOT_WITH_FULL_CONFIGURATION;
// The added HOBs alone, each with its header and padding. PublishHobs puts the first and last
// entries around them on each rebuild.
Buffer gAddedHobs;
Buffer gHobList;

EFI_STATUS EFIAPI InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  if (!guid) return EFI_INVALID_PARAMETER;
  // An old entry with this GUID goes first, so installing again replaces it and moves it to the
  // end. A null table just removes, and fails if there was nothing to remove.
  const size_t removed = std::erase_if(gConfigurationTables, [&](const auto& it) { return it.VendorGuid == *guid; });
  if (table) gConfigurationTables.push_back({*guid, table});
  gSystemTable.ConfigurationTable = gConfigurationTables.data();
  gSystemTable.NumberOfTableEntries = gConfigurationTables.size();
  // Last, because the pointer and the count set above are part of the table that the checksum
  // covers.
  UpdateSystemTableCrc();
  return table || removed ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI CalculateCrc32(const void* data, UINTN size, UINT32* crc) {
  if (!data || size == 0 || !crc) return EFI_INVALID_PARAMETER;
  *crc = static_cast<UINT32>(crc32_z(0, static_cast<const uint8_t*>(data), size));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetWatchdogTimer(UINTN seconds, UINT64, UINTN, const CHAR16*) {
  // The value is only recorded for WatchdogSeconds. No timer is started, so nothing happens when
  // it runs out.
  gWatchdogSeconds = seconds;
  return EFI_SUCCESS;
}

void EFIAPI ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, UINTN, const void*) {
  // EndRun does not return, so a shutdown stops here. Every type other than shutdown and warm
  // counts as a cold reset.
  if (type == EfiResetShutdown) EndRun(Outcome::Shutdown);
  EndRun(type == EfiResetWarm ? Outcome::WarmReset : Outcome::ColdReset);
}

EFI_STATUS EFIAPI LogStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, UINT32, const EFI_GUID*,
                                const EFI_STATUS_CODE_DATA*) {
  gStatusCodes.push_back({type, value});
  return EFI_SUCCESS;
}

// Builds the list from scratch and replaces the table entry, since the new buffer may lie
// elsewhere. Pointers into the former list are not valid after this.
void PublishHobs() {
  const EFI_HOB_HANDOFF_INFO_TABLE handoff{.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(handoff)}, .BootMode = gBootMode};
  const EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(end)};
  gHobList = ByteWriter().Write(handoff).Append(gAddedHobs).Write(end).Finish();
  InstallConfigurationTable(&kHobListGuid, gHobList.data());
}

}  // namespace

void Misuse(const std::string& what) {
  // The trace that follows shows which caller broke the rule, and abort makes the test process
  // fail.
  std::fprintf(stderr, "Simulated firmware: %s\n", what.c_str());
  __sanitizer_print_stack_trace();
  std::abort();
}

Firmware::Firmware() {
  // The tables and databases are globals that nothing resets, so a filled-in table shows that a
  // Firmware was already made in this process.
  if (gSystemTable.BootServices) Misuse("a second power-on in one process; see power_cycle.h");
  gBootServices = {.Hdr = {.Revision = kRevision, .HeaderSize = sizeof(gBootServices)},
                   .InstallConfigurationTable = InstallConfigurationTable,
                   .SetWatchdogTimer = SetWatchdogTimer,
                   .CalculateCrc32 = CalculateCrc32};
  // The Provide functions add their members to the table assigned above. Assigning after them
  // would wipe those members out.
  ProvideEvents(gBootServices);
  ProvideMemory(gBootServices);
  ProvideHandles(gBootServices);
  ProvideImages(gBootServices);

  gRuntimeServices = {.Hdr = {.Revision = kRevision, .HeaderSize = sizeof(gRuntimeServices)},
                      .ResetSystem = ResetSystem};
  ProvideVariables(gRuntimeServices);
  ProvideCalendar(gRuntimeServices);

  gSystemTable = {.Hdr = {.Revision = kRevision, .HeaderSize = sizeof(gSystemTable)},
                  .FirmwareVendor = u"Simulated firmware",
                  .RuntimeServices = &gRuntimeServices,
                  .BootServices = &gBootServices};
  InitializeServices(&gSystemTable);

  PublishHobs();
  InstallVolume();
  InstallTextServices();
  // Static, because the handle database keeps the address after the constructor has returned.
  static EFI_STATUS_CODE_PROTOCOL status_codes{LogStatusCode};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &status_codes);
}

void Firmware::SetBootMode(EFI_BOOT_MODE mode) {
  gBootMode = mode;
  PublishHobs();
}

void Firmware::AddHob(UINT16 type, Bytes body) {
  // HOB lengths are multiples of 8. A body of 5 bytes after the header of 8 makes 13, rounded up
  // to 16.
  const auto length = static_cast<UINT16>(__builtin_align_up(sizeof(EFI_HOB_GENERIC_HEADER) + body.size(), 8));
  // Computed before the buffer is rebuilt, from its old size.
  const size_t end = gAddedHobs.size() + length;
  gAddedHobs = ByteWriter().Append(gAddedHobs).Write(EFI_HOB_GENERIC_HEADER{type, length}).Append(body).Finish();
  // Adds the padding, 3 bytes in the example, so that the next header starts where this one's
  // length says.
  gAddedHobs.resize(end);
  PublishHobs();
}

UINTN Firmware::WatchdogSeconds() const { return gWatchdogSeconds; }
const std::vector<StatusCode>& Firmware::StatusCodes() const { return gStatusCodes; }

}  // namespace sim
