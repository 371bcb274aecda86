# Links UEFI images: a static, position-independent ELF file first, then its PE form.

set(RUNTIME_DIR ${PROJECT_SOURCE_DIR}/platform/runtime)

# add_uefi_image(<name> ENTRY <function> [SOURCES <file>...] [APPLICATION] [HII <package list>] [OUTPUT <file>])
#
# The target <name>_efi writes images/<name>.elf and images/<name>.efi, or OUTPUT. Every layer is on the link line, and
# only what the entry reaches is kept.
function(add_uefi_image name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "APPLICATION" "ENTRY;HII;OUTPUT" "SOURCES")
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
  add_flavoured_library(${name}_image firmware_flavour ${stem}_start.cpp ${arg_SOURCES})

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
