# Builds the recipes in third_party/, once for all build folders.

set(DEPENDENCY_DIR ${PROJECT_SOURCE_DIR}/build/dependencies CACHE PATH "Where dependencies are built and kept")

# Firmware interrupts use the running stack, hence no red zone in anything that is linked into an image.
set(FIRMWARE_FLAGS --target=x86_64-unknown-none-elf -mno-red-zone -fPIE -fvisibility=hidden -fno-stack-protector
  -nostdlibinc -ffunction-sections -fdata-sections -D_GNU_SOURCE)

# prepare_dependency(<recipe> <result> [<name>=<value>...])
#
# Runs third_party/<recipe>/build.sh in an empty folder, unless that was done before with the same recipe and the same
# environment, and sets <result> to the folder. A recipe that fails says why in its last line.
function(prepare_dependency recipe result)
  list(JOIN FIRMWARE_FLAGS " " flags)
  set(environment "FIRMWARE_FLAGS=${flags}" ${ARGN})

  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/third_party/${recipe}/*)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})
  string(REPLACE "${DEPENDENCY_DIR}" "" key "${environment}")
  foreach(input IN LISTS inputs)
    file(SHA256 ${input} hash)
    string(APPEND key ${hash})
  endforeach()
  string(SHA256 key "${key}")
  string(SUBSTRING ${key} 0 12 key)

  set(folder ${DEPENDENCY_DIR}/${recipe}-${key})
  set(${result} ${folder} PARENT_SCOPE)
  file(LOCK ${folder}.lock GUARD FUNCTION)
  if(EXISTS ${folder}/done)
    return()
  endif()

  message(NOTICE "Building third_party/${recipe}; this takes a minute or two, once.")
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS ${environment} ${PROJECT_SOURCE_DIR}/third_party/${recipe}/build.sh
    WORKING_DIRECTORY ${folder} OUTPUT_FILE ${folder}.log ERROR_FILE ${folder}.log RESULT_VARIABLE failed)
  if(failed)
    file(STRINGS ${folder}.log lines)
    list(POP_BACK lines reason)
    message(FATAL_ERROR " third_party/${recipe}: ${reason} (more in ${folder}.log)")
  endif()
  file(TOUCH ${folder}/done)
endfunction()

set(FONT_COLLECTION /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(LIBCXX_DIR /usr/lib/llvm-16/include/c++/v1)
prepare_dependency(c_library C_LIBRARY_DIR)
prepare_dependency(libraries LIBRARIES_DIR C_LIBRARY_DIR=${C_LIBRARY_DIR} LIBCXX_DIR=${LIBCXX_DIR})

set(FIRMWARE_SYSTEM_HEADERS
  ${PROJECT_SOURCE_DIR}/third_party/libraries/config/libcxx ${LIBCXX_DIR} ${C_LIBRARY_DIR}/include)
set(FIRMWARE_ARCHIVES ${LIBRARIES_DIR}/lib/libfirmware.a ${C_LIBRARY_DIR}/lib/libm.a ${C_LIBRARY_DIR}/lib/libc.a)
set(HOST_ARCHIVES ${LIBRARIES_DIR}/lib/libhost.a)

include(${PROJECT_SOURCE_DIR}/third_party/libraries/settings.cmake)
list(TRANSFORM SKIA_HEADER_FOLDERS PREPEND ${LIBRARIES_DIR}/include/skia/)
add_library(library_headers INTERFACE)
target_include_directories(library_headers SYSTEM INTERFACE ${LIBRARIES_DIR}/include ${SKIA_HEADER_FOLDERS})
target_compile_definitions(library_headers INTERFACE ${SKIA_DEFINITIONS})
