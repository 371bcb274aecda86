// Whatever an update index holds, it is read within its bytes, and only an entry that names an image is offered.
#include <cstdlib>

#include "tests/sim/firmware.h"
#include "update/net/update_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Firmware* const firmware = new sim::Firmware;
  firmware->Machine().traces.clear();

  const ParsedIndex index = ParseUpdateIndex({data, size});
  if (index.entries.size() > kUpdateIndexEntries) std::abort();
  // at() throws for a position past the entries, so a wrong newest stops the run too.
  if (index.newest && !index.entries.at(*index.newest).Usable()) std::abort();

  HTTP_INSTANCE instance{};
  const EFI_STATUS status = AnalyzeIdx(&instance, reinterpret_cast<const CHAR8*>(data), size, nullptr);
  if (status != (index.newest ? EFI_SUCCESS : EFI_NOT_FOUND)) std::abort();
  const UPDATE_INDEX_ENTRY& summary = instance.IndexEntries[0];
  // Entry 0 is checked after EFI_NOT_FOUND as well: an index with nothing to offer must still
  // leave a version, name and path there.
  if (summary.Version < kLowestIndexVersion || !summary.Name || !summary.Path) std::abort();
  // The firmware outlives this input, so leftover blocks would pile up; the strings go first
  // because the array holds their pointers.
  for (size_t i = 0; i < kUpdateIndexEntries; ++i) {
    if (instance.IndexEntries[i].Name) gBS->FreePool(instance.IndexEntries[i].Name);
    if (instance.IndexEntries[i].Path) gBS->FreePool(instance.IndexEntries[i].Path);
  }
  gBS->FreePool(instance.IndexEntries);
  return 0;
}
