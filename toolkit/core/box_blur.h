// The frosted glass behind a dialog.
#pragma once

class SkBitmap;

// Averages each pixel with the ten on either side, across and then down. The result is opaque.
void BoxBlur(SkBitmap& bitmap);
