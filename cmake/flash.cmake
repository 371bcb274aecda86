# From linked programs to the flash image: PE images, firmware files, code.fd and vars.fd. Paths are absolute.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/tools.cmake)

set(STOCK_CODE_FLASH /usr/share/OVMF/OVMF_CODE_4M.fd CACHE FILEPATH "The firmware that the board is made from")
set(STOCK_VARIABLE_FLASH /usr/share/OVMF/OVMF_VARS_4M.fd CACHE FILEPATH "Its empty variable store")

# add_pe_image(<output> ELF <file> [APPLICATION] [HII <package list>])
function(add_pe_image output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "APPLICATION" "ELF;HII" "")
  set(options "")
  append_tool_option(options --hii ${arg_HII})
  if(arg_APPLICATION)
    list(APPEND options --application)
  endif()
  add_tool_command(OUTPUT ${output} DEPENDS ${arg_ELF} ${arg_HII} ARGUMENTS pe ${arg_ELF} ${output} ${options})
endfunction()

# add_firmware_file(<output> GUID <guid> [NAME <name>] [PE32 <image> [APPLICATION | DEPEX <guid>... | DEPEX ARCH]]
#                   [RAW <file>...] [FREEFORM <guid>=<file>...])
#
# A driver is dispatched at once, or when the protocols under DEPEX are there; ARCH stands for all architectural
# protocols, the boot manager's included. Without PE32 the file holds only data.
function(add_firmware_file output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "APPLICATION" "GUID;NAME;PE32" "DEPEX;RAW;FREEFORM")
  set(options --guid ${arg_GUID})
  append_tool_option(options --name ${arg_NAME})
  append_tool_option(options --pe32 ${arg_PE32})
  append_tool_option(options --raw ${arg_RAW})
  append_tool_option(options --freeform ${arg_FREEFORM})
  if(arg_APPLICATION)
    list(APPEND options --application)
  elseif("${arg_DEPEX}" STREQUAL "ARCH")
    list(APPEND options --after-architecture)
  else()
    append_tool_option(options --depex ${arg_DEPEX})
  endif()
  list(TRANSFORM arg_FREEFORM REPLACE "^[-0-9A-Fa-f]+=" "" OUTPUT_VARIABLE freeform_files)
  add_tool_command(
    OUTPUT ${output}
    DEPENDS ${arg_PE32} ${arg_RAW} ${freeform_files}
    ARGUMENTS file ${output} ${options})
endfunction()

# add_flash_image(<target> CODE <output> [VARS <output>] FILES <firmware file>... [QUICK])
#
# The stock firmware without the drivers in board/removed_drivers.txt and with FILES. QUICK packs loosely.
function(add_flash_image target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QUICK" "CODE;VARS" "FILES")
  set(removed ${PROJECT_SOURCE_DIR}/board/removed_drivers.txt)
  set(options --remove ${removed} --add ${arg_FILES})
  if(arg_QUICK)
    list(APPEND options --quick)
  endif()
  add_tool_command(
    OUTPUT ${arg_CODE}
    DEPENDS ${STOCK_CODE_FLASH} ${removed} ${arg_FILES}
    ARGUMENTS flash ${STOCK_CODE_FLASH} ${arg_CODE} ${options})
  if(arg_VARS)
    add_custom_command(
      OUTPUT ${arg_VARS}
      COMMAND ${CMAKE_COMMAND} -E copy ${STOCK_VARIABLE_FLASH} ${arg_VARS}
      DEPENDS ${STOCK_VARIABLE_FLASH}
      VERBATIM)
  endif()
  add_custom_target(${target} ALL DEPENDS ${arg_CODE} ${arg_VARS})
endfunction()

# add_update_file(<target> CODE <code flash> OUTPUT <file> VERSION <version> DATE <date> [SIGNER <target> KEY <seed>])
#
# The update file of a code flash image for FIRMWARE_MODEL, signed by the program SIGNER with the key whose seed is KEY.
function(add_update_file target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CODE;OUTPUT;VERSION;DATE;SIGNER;KEY" "")
  set(options --model ${FIRMWARE_MODEL} --version ${arg_VERSION} --date ${arg_DATE})
  set(signing "")
  if(arg_SIGNER)
    list(APPEND options --signer $<TARGET_FILE:${arg_SIGNER}> --key ${arg_KEY})
    set(signing ${arg_SIGNER} ${arg_KEY})
  endif()
  add_tool_command(
    OUTPUT ${arg_OUTPUT}
    DEPENDS ${arg_CODE} ${signing}
    ARGUMENTS update ${arg_CODE} ${arg_OUTPUT} ${options})
  add_custom_target(${target} DEPENDS ${arg_OUTPUT})
endfunction()
