// Telling the operating system of the logo on the screen. engine/graphics/boot_logo_table.h keeps the table afterwards.
#pragma once

#include "boot/logo/post_images.h"

// Publishes what the screen shows within `bounds`. Does nothing on a board without ACPI tables.
void InstallBootLogoTable(ScreenRectangle bounds);
