// The bytes of a settings profile (".REZ"): a header that names the board and the processor family it was made on,
// then each saved variable with its name, GUID and bytes. A check sum over all that follows the header tells a
// damaged file from a foreign one.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace board {

inline constexpr char kProfileSignature[8] = {'R', 'E', 'Z', 'P', 'R', 'O', 'F', '1'};
inline constexpr char kProfileBoardModel[] = "TERNA K9Z0M-V";
inline constexpr char kProfileProcessorFamily[] = "K9 desktop processors";

struct [[gnu::packed]] PROFILE_FILE_HEADER {
  char signature[8];
  UINT32 header_size;
  UINT32 body_size;   // Of the variables that follow.
  UINT32 body_crc32;  // Of those bytes.
  UINT32 variable_count;
  char board_model[32];  // Padded with zeros.
  char processor_family[32];
};
static_assert(sizeof(PROFILE_FILE_HEADER) == 88 && offsetof(PROFILE_FILE_HEADER, board_model) == 24);

// Each variable: UINT32 size of the name in bytes with its terminator, UINT32 size of the value, the GUID, the name
// (UTF-16, terminated) and the value.
struct ProfileVariable {
  std::u16string name;
  EFI_GUID guid{};
  Buffer value;

  bool operator==(const ProfileVariable&) const = default;
};

// Who the profile is for; a file for another board or processor family is not applied.
struct ProfileOrigin {
  std::string board_model = kProfileBoardModel;
  std::string processor_family = kProfileProcessorFamily;
};

Buffer MakeProfileFile(std::span<const ProfileVariable> variables, const ProfileOrigin& origin = {});

enum class ProfileVerdict { Usable, Damaged, OtherBoard, OtherProcessorFamily };
struct ParsedProfile {
  ProfileVerdict verdict = ProfileVerdict::Damaged;
  std::vector<ProfileVariable> variables;  // Only when usable.
};
ParsedProfile ParseProfileFile(Bytes file);

// The CRC-32 of IEEE 802.3, which the UEFI boot services compute too.
UINT32 ProfileCrc32(Bytes bytes);

}  // namespace board
