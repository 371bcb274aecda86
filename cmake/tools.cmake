# How the build calls the Python package in tools/.
include_guard(GLOBAL)

set(PYTHON /usr/bin/python3 CACHE FILEPATH "The interpreter that sees Debian's Python packages")

# add_tool_command(OUTPUT <file>... DEPENDS <file or target>... ARGUMENTS <word>...)
function(add_tool_command)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "OUTPUT;DEPENDS;ARGUMENTS")
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH root)
  file(GLOB_RECURSE tool_sources CONFIGURE_DEPENDS ${root}/tools/*.py)
  add_custom_command(
    OUTPUT ${arg_OUTPUT}
    COMMAND ${PYTHON} -m tools ${arg_ARGUMENTS}
    DEPENDS ${arg_DEPENDS} ${tool_sources}
    WORKING_DIRECTORY ${root}
    VERBATIM)
endfunction()

# append_tool_option(<list> <option> [<value>...]) appends the option and its values, unless there are no values.
function(append_tool_option list option)
  if(ARGC GREATER 2)
    set(${list} ${${list}} ${option} ${ARGN} PARENT_SCOPE)
  endif()
endfunction()
