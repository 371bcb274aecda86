# Compiles string sets: folders with one text file for each language (see tools/strings.py).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/tools.cmake)

# add_string_set(<target> SOURCES <folder> GUID <package list's GUID> HEADER <file> PACKAGE_LIST <file>
#                [NAMESPACE <name>] [BYTES_HEADER <file>] [LANGUAGES <code>...])
#
# HEADER names the ids. BYTES_HEADER holds the package list as the array kPackageList, for code that does not get it
# from a resource of its image. Without LANGUAGES all nine are required.
function(add_string_set target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCES;GUID;HEADER;PACKAGE_LIST;NAMESPACE;BYTES_HEADER" "LANGUAGES")
  set(options --guid ${arg_GUID} --header ${arg_HEADER} --package-list ${arg_PACKAGE_LIST})
  append_tool_option(options --namespace ${arg_NAMESPACE})
  append_tool_option(options --bytes-header ${arg_BYTES_HEADER})
  append_tool_option(options --languages ${arg_LANGUAGES})
  file(GLOB sources CONFIGURE_DEPENDS ${arg_SOURCES}/*.txt)
  set(outputs ${arg_PACKAGE_LIST} ${arg_HEADER} ${arg_BYTES_HEADER})
  add_tool_command(OUTPUT ${outputs} DEPENDS ${sources} ARGUMENTS strings ${arg_SOURCES} ${options})
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()

# The driver's own texts, as the target product_strings.
function(add_product_strings)
  set(folder ${CMAKE_BINARY_DIR}/generated/resources)
  add_string_set(product_strings
    SOURCES ${PROJECT_SOURCE_DIR}/resources/strings
    GUID 5C0F7A2E-93B4-4D61-8E27-B1A46F3D90C8
    HEADER ${folder}/string_ids.h
    BYTES_HEADER ${folder}/string_package.h
    PACKAGE_LIST ${folder}/strings.hii)
endfunction()
