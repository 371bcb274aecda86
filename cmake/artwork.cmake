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
add_tool_command(OUTPUT ${IMAGE_PACKAGE} DEPENDS ${drawings} ARGUMENTS image-package ${IMAGE_PACKAGE} ${drawings})

add_custom_target(artwork DEPENDS ${SETUP_FONT} ${font_header} ${IMAGE_PACKAGE})
add_dependencies(resources artwork)
add_dependencies(resources_firmware artwork)
