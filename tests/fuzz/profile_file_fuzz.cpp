// Whatever a profile file on a drive holds, it is read within its bounds, and what is usable is exactly what a save
// of the same variables would write, but for the bytes after the names in the header's two text fields, which a
// reader never looks at.
#include <cstdlib>

#include "board/settings_profiles/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes file(data, size);
  const board::ParsedProfile parsed = board::ParseProfileFile(file);
  if (parsed.verdict != board::ProfileVerdict::Usable) return 0;
  const Buffer remade = board::MakeProfileFile(parsed.variables);
  constexpr size_t kHeaderSize = sizeof(board::PROFILE_FILE_HEADER);
  constexpr size_t kNamesAt = offsetof(board::PROFILE_FILE_HEADER, board_model);
  const Bytes made(remade);
  if (made.size() != file.size() || !SameBytes(made.first(kNamesAt), file.first(kNamesAt)) ||
      !SameBytes(made.subspan(kHeaderSize), file.subspan(kHeaderSize)) ||
      board::ParseProfileFile(made).variables != parsed.variables) {
    std::abort();
  }
  return 0;
}
