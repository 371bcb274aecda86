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

# The update servers that the Internet update asks, by host name, under the reserved .example domain unless a release
# sets its own. "FTMActiveFlag" picks one of the two profiles; the index server is the resolver's built-in name.
set(UPDATE_SERVER_HOST "update.velk.example" CACHE STRING "Host name of the update server of the first profile")
set(SECOND_UPDATE_SERVER_HOST "update2.velk.example" CACHE STRING "Host name of the update server of the second profile")
set(INDEX_SERVER_HOST "index.velk.example" CACHE STRING "Host name of the index server, three labels")

foreach(host UPDATE_SERVER_HOST SECOND_UPDATE_SERVER_HOST INDEX_SERVER_HOST)
  string(LENGTH "${${host}}" length)
  if(length GREATER 100 OR NOT "${${host}}" MATCHES "^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$")
    message(FATAL_ERROR "${host} must be a host name of letters, digits, hyphens and dots, at most 100 characters")
  endif()
endforeach()
if(NOT INDEX_SERVER_HOST MATCHES "^[^.]+\\.[^.]+\\.[^.]+$")
  message(FATAL_ERROR "INDEX_SERVER_HOST must have three labels")
endif()

file(CONFIGURE OUTPUT ${GENERATED_DIR}/update/net/server_hosts.h CONTENT
"// Made by cmake/update.cmake from the build settings UPDATE_SERVER_HOST, SECOND_UPDATE_SERVER_HOST and
// INDEX_SERVER_HOST.
#pragma once

inline constexpr char kUpdateServerHost[] = \"@UPDATE_SERVER_HOST@\";
inline constexpr char kSecondUpdateServerHost[] = \"@SECOND_UPDATE_SERVER_HOST@\";
inline constexpr char kIndexServerHost[] = \"@INDEX_SERVER_HOST@\";
" @ONLY)
