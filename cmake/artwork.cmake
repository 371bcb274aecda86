# The graphical setup's font and its package of pictures, which the flash image and the host tests both use.
include(${CMAKE_CURRENT_LIST_DIR}/tools.cmake)

set(SETUP_FONT ${GENERATED_DIR}/resources/font.ttf)
set(font_header ${GENERATED_DIR}/resources/font_data.h)
file(GLOB_RECURSE texts CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/resources/strings/*.txt ${PROJECT_SOURCE_DIR}/board/*.txt)
add_tool_command(OUTPUT ${SETUP_FONT} ${font_header} DEPENDS ${FONT_COLLECTION} ${texts}
  ARGUMENTS outline-font ${FONT_COLLECTION} ${SETUP_FONT} ${font_header} ${texts})

set(IMAGE_PACKAGE ${GENERATED_DIR}/image_package.bin)
file(GLOB drawings CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/board/artwork/package/*.svg)

# Each animation is one drawing, <first id>_<subject>.svg, whose frames the build writes under the ids that follow.
# The product steps through this many frames of a fan (image::kFanFrameCount).
set(ANIMATION_FRAME_COUNT 28)
file(GLOB animations CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/board/artwork/animations/*.svg)
foreach(animation ${animations})
  cmake_path(GET animation STEM name)
  if(NOT name MATCHES "^([0-9]+)_(.+)$")
    message(FATAL_ERROR "${animation}: the name must begin with the id of the first frame and an underscore")
  endif()
  set(first ${CMAKE_MATCH_1})
  set(subject ${CMAKE_MATCH_2})
  set(frames)
  math(EXPR last "${ANIMATION_FRAME_COUNT} - 1")
  foreach(index RANGE ${last})
    math(EXPR id "${first} + ${index}")
    list(APPEND frames ${GENERATED_DIR}/animations/${id}_${subject}.svg)
  endforeach()
  add_tool_command(OUTPUT ${frames} DEPENDS ${animation}
    ARGUMENTS frames ${animation} ${GENERATED_DIR}/animations --count ${ANIMATION_FRAME_COUNT})
  list(APPEND drawings ${frames})
endforeach()

add_tool_command(OUTPUT ${IMAGE_PACKAGE} DEPENDS ${drawings} ARGUMENTS image-package ${IMAGE_PACKAGE} ${drawings})

add_custom_target(artwork DEPENDS ${SETUP_FONT} ${font_header} ${IMAGE_PACKAGE})
add_dependencies(resources artwork)
add_dependencies(resources_firmware artwork)
