# The key that signs update files. The flash driver accepts only files signed with it.
#
# By default each build folder makes a key of its own, once; a release names its key here instead. Either way the
# public half is compiled into the flash driver, and the private half stays outside the source tree.

set(DEFAULT_SIGNING_KEY ${PROJECT_BINARY_DIR}/signing/update_key.seed)
set(UPDATE_SIGNING_KEY ${DEFAULT_SIGNING_KEY} CACHE FILEPATH "The 32-byte Ed25519 seed that signs update files")
set(UPDATE_PUBLIC_KEY_HEADER ${GENERATED_DIR}/signing/update_public_key.h)

cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${UPDATE_SIGNING_KEY} NORMALIZE in_source_tree)
cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${UPDATE_SIGNING_KEY} NORMALIZE in_build_folder)
if(in_source_tree AND NOT in_build_folder)
  message(FATAL_ERROR "UPDATE_SIGNING_KEY must not lie in the source tree, where it could be committed")
endif()

add_executable(update_signer tools/signer/main.cpp)
target_link_libraries(update_signer PRIVATE our_code ${HOST_ARCHIVES})

if(UPDATE_SIGNING_KEY STREQUAL DEFAULT_SIGNING_KEY)
  add_custom_command(
    OUTPUT ${UPDATE_SIGNING_KEY}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/signing
    COMMAND update_signer seed ${UPDATE_SIGNING_KEY}
    DEPENDS update_signer
    VERBATIM)
elseif(NOT EXISTS ${UPDATE_SIGNING_KEY})
  message(FATAL_ERROR "UPDATE_SIGNING_KEY names ${UPDATE_SIGNING_KEY}, which is not there")
endif()

add_custom_command(
  OUTPUT ${UPDATE_PUBLIC_KEY_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_DIR}/signing
  COMMAND update_signer public ${UPDATE_SIGNING_KEY} ${UPDATE_PUBLIC_KEY_HEADER}
  DEPENDS update_signer ${UPDATE_SIGNING_KEY}
  VERBATIM)
add_custom_target(update_public_key DEPENDS ${UPDATE_PUBLIC_KEY_HEADER})
add_dependencies(generated_headers update_public_key)
