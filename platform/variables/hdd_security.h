// "IDESecDev", the storage of the hard-disk security page. Volatile, and hidden from operating systems.
#pragma once

#include "platform/variables/item_counts.h"

struct HDD_SECURITY_VARIABLE {
  UINT16 count;

  // Of the drive that the page shows; 0 or 1 each.
  UINT16 supported;
  UINT16 enabled;
  UINT16 locked;
  UINT16 frozen;
  UINT16 user_password_set;
  UINT16 master_password_set;
  UINT16 master_password_editable;

  CHAR16 user_password[32];
  CHAR16 master_password[32];
};
static_assert(sizeof(HDD_SECURITY_VARIABLE) == kHddSecuritySize &&
              offsetof(HDD_SECURITY_VARIABLE, user_password) == 16);
