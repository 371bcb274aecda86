# Build settings of the flash utility.
#
# While the flash is written, and until the reset after it, the console keyboard is locked with this password, so that
# nothing typed meanwhile reaches a program. It is never traced or shown.
set(CONSOLE_LOCK_PASSWORD "Qy3FlashLck" CACHE STRING "The 11 characters that lock the console keyboard during a flash write")

string(LENGTH "${CONSOLE_LOCK_PASSWORD}" length)
if(NOT length EQUAL 11 OR NOT CONSOLE_LOCK_PASSWORD MATCHES "^[!-~]+$" OR CONSOLE_LOCK_PASSWORD MATCHES "[\"\\\\]")
  message(FATAL_ERROR "CONSOLE_LOCK_PASSWORD must be 11 printable ASCII characters without a quote or a backslash")
endif()

file(CONFIGURE OUTPUT ${GENERATED_DIR}/update/console_lock.h CONTENT
"// Made by cmake/update.cmake from the build setting CONSOLE_LOCK_PASSWORD.
#pragma once

inline constexpr char16_t kConsoleLockPassword[] = u\"@CONSOLE_LOCK_PASSWORD@\";
" @ONLY)
