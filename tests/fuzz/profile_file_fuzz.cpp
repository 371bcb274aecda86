// Whatever a profile file on a drive holds, it is read within its bounds, and what is usable is exactly what a save
// of the same variables would write.
#include <cstdlib>

#include "board/settings_profiles/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes file(data, size);
  const board::ParsedProfile parsed = board::ParseProfileFile(file);
  if (parsed.verdict == board::ProfileVerdict::Usable && board::MakeProfileFile(parsed.variables) != ToBuffer(file)) {
    std::abort();
  }
  return 0;
}
