#include "board/display/mode_filter.h"

#include <algorithm>
#include <vector>

#include "platform/owners.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"
#include "platform/variables.h"

namespace board {
namespace {

using Output = EFI_GRAPHICS_OUTPUT_PROTOCOL;

struct Size {
  UINT32 width;
  UINT32 height;
  bool operator==(const Size&) const = default;
};

Event gOutputArrival;
void* gRegistration = nullptr;
Output gAdapter;  // The adapter's own functions.
UINT32 gAdapterModeCount = 0;
std::vector<UINT32> gAdapterNumbers;  // By the number under which a mode is offered.

std::vector<Size> HiddenSizes() {
  const auto stored = ReadVariable(kHiddenModesName, kHiddenModesGuid);
  if (!stored) return {{1024, 600}};
  std::vector<Size> sizes;
  for (ByteReader in(*stored);;) {
    const Size size = {in.U16(), in.U16()};
    if (!in.Ok()) return sizes;
    sizes.push_back(size);
  }
}

// Reads the adapter's number of the present mode, and leaves the offered one.
void ShowOfferedNumbers(EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE& mode) {
  mode.MaxMode = static_cast<UINT32>(gAdapterNumbers.size());
  mode.Mode = static_cast<UINT32>(std::ranges::find(gAdapterNumbers, mode.Mode) - gAdapterNumbers.begin());
}

// The adapter's driver shares the mode record with its callers, and must find its own numbers there.
template <typename Call>
EFI_STATUS WithAdapterNumbers(Output* output, UINT32 number, Call call) {
  if (number >= gAdapterNumbers.size()) return EFI_UNSUPPORTED;
  output->Mode->MaxMode = gAdapterModeCount;
  output->Mode->Mode = gAdapterNumbers[output->Mode->Mode];
  const EFI_STATUS status = call(gAdapterNumbers[number]);
  ShowOfferedNumbers(*output->Mode);
  return status;
}

EFI_STATUS EFIAPI QueryMode(Output* output, UINT32 number, UINTN* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (number >= gAdapterNumbers.size()) return EFI_INVALID_PARAMETER;
  return WithAdapterNumbers(output, number, [&](UINT32 own) { return gAdapter.QueryMode(output, own, size, info); });
}

EFI_STATUS EFIAPI SetMode(Output* output, UINT32 number) {
  return WithAdapterNumbers(output, number, [&](UINT32 own) { return gAdapter.SetMode(output, own); });
}

bool IsAmong(const std::vector<Size>& sizes, Output* output, UINT32 number) {
  UINTN size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  if (EFI_ERROR(output->QueryMode(output, number, &size, &info))) return false;
  const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(info);
  return std::ranges::count(sizes, Size{info->HorizontalResolution, info->VerticalResolution}) != 0;
}

// The mode that the adapter is in stays, since it needs a number.
void Filter(Output* output) {
  if (output->Mode->Mode >= output->Mode->MaxMode) return;
  const auto hidden = HiddenSizes();
  gAdapter = *output;
  gAdapterModeCount = output->Mode->MaxMode;
  for (UINT32 number = 0; number < gAdapterModeCount; ++number) {
    if (number == output->Mode->Mode || !IsAmong(hidden, output, number)) gAdapterNumbers.push_back(number);
  }
  ShowOfferedNumbers(*output->Mode);
  output->QueryMode = QueryMode;
  output->SetMode = SetMode;
}

void EFIAPI OnOutputArrival(EFI_EVENT, void*) {
  while (const EFI_HANDLE handle = NextNotifiedHandle(gRegistration)) {
    if (!HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) continue;  // The console splitter's.
    gOutputArrival.Close();
    return Filter(HandleProtocol<Output>(handle));
  }
}

}  // namespace

// Notifications come in the order of their registration, so this one comes before the front end's.
EFI_STATUS FilterDisplayModes() {
  return gOutputArrival.CreateProtocolNotify(Output::kGuid, OnOutputArrival, nullptr, &gRegistration);
}

}  // namespace board
