# Links UEFI images: a static, position-independent ELF file first, then its PE form.

set(RUNTIME_DIR ${PROJECT_SOURCE_DIR}/platform/runtime)

# What the firmware is. The update image is the same firmware under its own version and date.
set(FIRMWARE_MODEL "TERNA K9Z0M-V" CACHE STRING "The board's model, as the firmware and its updates name it")
set(FIRMWARE_VERSION 4008 CACHE STRING "The firmware's version: four digits")
set(FIRMWARE_DATE 04/13/2018 CACHE STRING "The firmware's release date, MM/DD/YYYY")
set(UPDATE_VERSION 4009 CACHE STRING "The version of the update image that the build writes")
set(UPDATE_DATE 06/21/2018 CACHE STRING "Its release date, MM/DD/YYYY")

# firmware_identity_source(<result> <version> <date>): a source that defines gFirmwareIdentity.
function(firmware_identity_source result version date)
  if(NOT version MATCHES "^[0-9][0-9][0-9][0-9]$" OR NOT date MATCHES "^[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]$")
    message(FATAL_ERROR "A firmware version is four digits and its date MM/DD/YYYY, not ${version} and ${date}")
  endif()
  string(SUBSTRING ${version} 0 2 major)
  string(SUBSTRING ${version} 2 2 minor)
  string(REPLACE "/" "" day ${date})
  set(source ${GENERATED_DIR}/identity/${version}_${day}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT [[#include "platform/firmware_identity.h"

const FirmwareIdentity gFirmwareIdentity = {"@FIRMWARE_MODEL@", "@major@", "@minor@", "@date@"};
]] @ONLY)
  set(${result} ${source} PARENT_SCOPE)
endfunction()
firmware_identity_source(FIRMWARE_IDENTITY_SOURCE ${FIRMWARE_VERSION} ${FIRMWARE_DATE})
firmware_identity_source(UPDATE_IDENTITY_SOURCE ${UPDATE_VERSION} ${UPDATE_DATE})

# add_uefi_image(<name> ENTRY <function> [SOURCES <file>...] [APPLICATION] [HII <package list>] [OUTPUT <file>]
#                [IDENTITY <source>])
#
# The target <name>_efi writes images/<name>.elf and images/<name>.efi, or OUTPUT. Every layer is on the link line, and
# only what the entry reaches is kept. The image is the firmware of FIRMWARE_VERSION unless IDENTITY names another
# source from firmware_identity_source.
function(add_uefi_image name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "APPLICATION" "ENTRY;HII;OUTPUT;IDENTITY" "SOURCES")
  if(NOT arg_IDENTITY)
    set(arg_IDENTITY ${FIRMWARE_IDENTITY_SOURCE})
  endif()
  set(stem ${PROJECT_BINARY_DIR}/images/${name})
  if(NOT arg_OUTPUT)
    set(arg_OUTPUT ${stem}.efi)
  endif()

  if(arg_ENTRY MATCHES "(.+)::(.+)")
    set(entry_declaration "namespace ${CMAKE_MATCH_1} { ImageEntry ${CMAKE_MATCH_2}; }")
  else()
    set(entry_declaration "ImageEntry ${arg_ENTRY};")
  endif()
  configure_file(${RUNTIME_DIR}/start.cpp.in ${stem}_start.cpp @ONLY)
  add_flavoured_library(${name}_image firmware_flavour ${stem}_start.cpp ${arg_IDENTITY} ${arg_SOURCES})

  list(TRANSFORM LAYERS APPEND _firmware OUTPUT_VARIABLE libraries)
  list(PREPEND libraries ${name}_image)
  list(TRANSFORM libraries REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE archives)
  add_custom_command(
    OUTPUT ${stem}.elf
    COMMAND ld.lld-16 -static -pie --no-dynamic-linker --gc-sections -z norelro --fatal-warnings
      -z dead-reloc-in-nonalloc=.debug_*=0xffffffffffffffff  # Or discarded functions would claim real addresses.
      -T ${RUNTIME_DIR}/image.ld -o ${stem}.elf ${archives} ${FIRMWARE_ARCHIVES}
    DEPENDS ${libraries} ${FIRMWARE_ARCHIVES} ${RUNTIME_DIR}/image.ld
    VERBATIM)

  set(kind "")
  if(arg_APPLICATION)
    set(kind APPLICATION)
  endif()
  add_pe_image(${arg_OUTPUT} ELF ${stem}.elf ${kind} HII ${arg_HII})
  add_custom_target(${name}_efi DEPENDS ${arg_OUTPUT})
endfunction()
