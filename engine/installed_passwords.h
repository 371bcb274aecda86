// Which of the two system passwords exist, and the form in which a password is stored.
#pragma once

#include <string_view>

#include "platform/bytes.h"

struct InstalledPasswords {
  bool first = false;   // Asked for at power-on.
  bool second = false;  // Grants full access.
};

// The engine settings: as edited when the working cache holds them whole, otherwise as stored. Empty when absent.
Buffer ReadPasswordVariable();

InstalledPasswords GetInstalledPasswords();

// The `size` bytes that are stored for `password`. An empty password stays all zero, which means "not installed".
Buffer DuplicateEncodedPassword(std::u16string_view password, size_t size);
