// The board's settings-profile component: a question on the Tool tab opens the setup's profile page, and this
// component makes the profiles that the page saves and applies those that it loads. A profile holds the setup's
// working values of the board's own stores; the passwords are never part of it.
#pragma once

#include "board/settings_profiles/profile_file.h"

namespace board {

// The stores that a profile carries, in its order.
struct ProfileStore {
  const CHAR16* name;
  EFI_GUID guid;
};
std::span<const ProfileStore> ProfileStores();

// Opens the setup's profile page, which hands its files to SettingsProfileCallback. EFI_NOT_READY while the setup does
// not run; otherwise what the page answers.
EFI_STATUS OpenSettingsProfiles();

// Mode 1 exports: a new profile of the working values, from the pool; the caller frees it. Mode 0 imports the bytes
// that it is given: 0 when they were applied to the working values, -1 for a damaged file, -2 for one of another
// board, -3 for one of another processor family.
INT64 EFIAPI SettingsProfileCallback(UINT64 mode, UINTN* size, void** buffer);

}  // namespace board
