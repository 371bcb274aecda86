# One static library for each layer. Layers call upwards through their host.h; lld resolves that in any order.

set(LAYERS driver update gui toolkit boot engine codec resources platform board)

foreach(layer IN LISTS LAYERS)
  glob_sources(sources ${layer})
  add_flavoured_library(${layer}_firmware firmware_flavour ${sources})
  list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/platform/runtime/")
  add_flavoured_library(${layer} host_flavour ${sources})
endforeach()
