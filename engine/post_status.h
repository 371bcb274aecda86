// The state of this power-on that every layer above the engine shares.
#pragma once

#include "platform/protocols/post_services.h"
#include "platform/variables/engine_settings.h"

// The driver's own image.
inline EFI_HANDLE gImageHandle = nullptr;

inline PostStatus gPostStatus = PostStatus::DriverStarted;

// A hot key or a boot flow asked for setup.
inline bool gEnterSetup = false;

// The mode of the engine settings while the logo is on the screen; Text once POST has left it.
inline LogoMode gLogoMode = LogoMode::Text;

inline bool IsLogoShown() { return gLogoMode != LogoMode::Text; }
