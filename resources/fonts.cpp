/*
 * Serves the built-in typeface straight from linked-in data, reading no firmware file.
 */
#include "resources/fonts.h"

#include "resources/font_data.h"

Bytes BuiltInFont() { return kFontData; }
