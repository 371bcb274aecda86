# What both Skia's own sources and the code that includes its headers must be compiled with.

set(SKIA_DEFINITIONS SK_BUILD_FOR_UNIX SK_SUPPORT_GPU=0 SK_RELEASE
  # The byte order of the graphics output protocol.
  SK_A32_SHIFT=24 SK_R32_SHIFT=16 SK_G32_SHIFT=8 SK_B32_SHIFT=0)
set(SKIA_HEADER_FOLDERS codec config core effects pathops ports private utils)
