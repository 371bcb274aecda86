// The graphics screen as POST uses it, before the graphical setup takes it over.
#pragma once

#include <optional>

#include "platform/pixel_image.h"
#include "platform/uefi/graphics.h"

// Null while no display device has graphics output.
inline EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;

// The first device with graphics output, or null.
EFI_HANDLE FindDisplayHandle();

// Brings gGraphicsOutput up to date.
void LocateGraphicsOutput();

void ClearGraphicsScreen();

// A copy of the whole screen, or nothing without graphics output.
std::optional<PixelImage> ReadGraphicsScreen();
void WriteGraphicsScreen(const PixelImage& copy);

// Shows the picture of the driver that has one for this boot, and lets that driver go on.
EFI_STATUS ShowProtocolBitmap();

// Fills `destination`, at the size that it has, from `source`.
void ScaleImageBilinear(const PixelImage& source, PixelImage& destination);
