# The setup data and the default stores. They are written by a host program, because it shares the engine's own code.

set(SETUP_DATA_BLOB ${GENERATED_DIR}/setup_data/setup_data.bin)
set(STANDARD_DEFAULTS ${GENERATED_DIR}/setup_data/standard_defaults.bin)
set(MANUFACTURING_DEFAULTS ${GENERATED_DIR}/setup_data/manufacturing_defaults.bin)

# The linker keeps only the parser and the writer of these sources, and those use no firmware service.
set(parser form_package form_page_table form_walk formset_parser ifr_access question_defaults var_stores)
list(TRANSFORM parser REPLACE "(.+)" "engine/forms/\\1.cpp")
add_executable(make_setup_data
  tools/setup_data/main.cpp ${parser} engine/setup_data_blob.cpp platform/print.cpp platform/text.cpp)
target_link_libraries(make_setup_data PRIVATE our_code)
target_compile_options(make_setup_data PRIVATE -ffunction-sections -fdata-sections)
target_link_options(make_setup_data PRIVATE -fuse-ld=lld-16 -Wl,--gc-sections)
add_dependencies(make_setup_data generated_headers)

add_custom_command(
  OUTPUT ${SETUP_DATA_BLOB} ${STANDARD_DEFAULTS} ${MANUFACTURING_DEFAULTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_DIR}/setup_data
  COMMAND make_setup_data ${SETUP_DATA_BLOB} ${STANDARD_DEFAULTS} ${MANUFACTURING_DEFAULTS}
  DEPENDS make_setup_data
  VERBATIM)
add_custom_target(setup_data DEPENDS ${SETUP_DATA_BLOB} ${STANDARD_DEFAULTS} ${MANUFACTURING_DEFAULTS})
