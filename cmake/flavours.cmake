# The ways in which a source is compiled. Each is an interface library that a target links to take on its flags.

option(FUZZING "Instrument the host flavour for libFuzzer" OFF)

add_library(our_code INTERFACE)
target_link_libraries(our_code INTERFACE library_headers)
target_include_directories(our_code INTERFACE ${PROJECT_SOURCE_DIR} ${GENERATED_DIR})
target_compile_options(our_code INTERFACE
  -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
  -gline-tables-only -gdwarf-4 -fno-strict-aliasing)

add_library(sanitized INTERFACE)
set(SANITIZERS -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
target_compile_options(sanitized INTERFACE
  ${SANITIZERS} -fno-omit-frame-pointer $<$<BOOL:${FUZZING}>:-fsanitize=fuzzer-no-link>)
target_compile_definitions(sanitized INTERFACE _GLIBCXX_ASSERTIONS)
target_link_options(sanitized INTERFACE ${SANITIZERS} -fuse-ld=lld-16 -Wl,--gc-sections)

# Product and board code, wherever it runs. A driver stays loaded for good, so its globals are never destroyed.
set(DRIVER_FLAGS -fno-exceptions -fno-rtti -fno-c++-static-destructors -fno-threadsafe-statics)

# The same code in a UEFI image.
add_library(firmware_flavour INTERFACE)
target_link_libraries(firmware_flavour INTERFACE our_code)
target_compile_options(firmware_flavour INTERFACE -Os ${FIRMWARE_FLAGS} ${DRIVER_FLAGS} -fno-asynchronous-unwind-tables)
target_include_directories(firmware_flavour SYSTEM INTERFACE ${FIRMWARE_SYSTEM_HEADERS})

# The same code on the simulated firmware.
add_library(host_flavour INTERFACE)
target_link_libraries(host_flavour INTERFACE our_code sanitized)
target_compile_options(host_flavour INTERFACE -O1 ${DRIVER_FLAGS} -ffunction-sections -fdata-sections)

# Tests and the simulated firmware, where compile time counts for more than speed.
add_library(test_flavour INTERFACE)
target_link_libraries(test_flavour INTERFACE our_code sanitized)
target_compile_options(test_flavour INTERFACE -O0 -fno-rtti -fno-c++-static-destructors)

# Lists the .cpp files under the given folders of the project, and notices when that list changes.
function(glob_sources result)
  list(TRANSFORM ARGN REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/\\1/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# A static library of the given flavour. A folder that has only headers gives an empty one.
function(add_flavoured_library name flavour)
  file(CONFIGURE OUTPUT ${GENERATED_DIR}/empty.cpp CONTENT "")
  set(sources ${ARGN})
  if(NOT sources)
    set(sources ${GENERATED_DIR}/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PRIVATE ${flavour})
  add_dependencies(${name} generated_headers)
endfunction()
