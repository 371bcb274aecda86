# Compiles form sets into headers (see tools/forms/__init__.py).

# add_form_set(<source> NAMESPACE <name> [STRINGS <folder>] [DEPENDS <included source>...])
#
# The source a/b.forms becomes the header "a/b.forms.h".
function(add_form_set source)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAMESPACE;STRINGS" "DEPENDS")
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
  set(header ${GENERATED_DIR}/${name}.h)
  set(options --namespace ${arg_NAMESPACE})
  if(arg_STRINGS)
    list(APPEND options --strings ${arg_STRINGS})
    file(GLOB texts CONFIGURE_DEPENDS ${arg_STRINGS}/*.txt)
  endif()
  add_tool_command(OUTPUT ${header} DEPENDS ${source} ${arg_DEPENDS} ${texts}
    ARGUMENTS forms ${source} ${header} ${options})
  string(MAKE_C_IDENTIFIER ${name} target)
  add_custom_target(${target} DEPENDS ${header})
  add_dependencies(generated_headers ${target})
endfunction()

set(folder ${PROJECT_SOURCE_DIR}/board/setup_forms)
file(GLOB_RECURSE board_forms CONFIGURE_DEPENDS ${folder}/*.forms)
add_form_set(${folder}/setup.forms NAMESPACE board::forms STRINGS ${folder}/strings DEPENDS ${board_forms})

# Each form set of the tests gets the namespace <its name>_forms.
file(GLOB_RECURSE test_forms CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.forms)
foreach(source IN LISTS test_forms)
  cmake_path(GET source STEM name)
  add_form_set(${source} NAMESPACE ${name}_forms)
endforeach()
