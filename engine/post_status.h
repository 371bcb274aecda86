// The state of this power-on that every layer above the engine shares.
#pragma once

#include "platform/protocols/post_services.h"
#include "platform/protocols/post_ui_provider.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/engine_settings.h"

// The driver's own image.
inline EFI_HANDLE gImageHandle = nullptr;

inline PostStatus gPostStatus = PostStatus::DriverStarted;

// A POST user-interface provider reads and writes these too.
inline ENGINE_FLAGS gEngineFlags = {};

// A hot key or a boot flow asked for setup.
inline bool gEnterSetup = false;
// When the hot key that asked for setup was read, in time-stamp-counter ticks; 0 when nothing pressed one. The setup's
// first frame is traced against it.
inline uint64_t gSetupKeyTicks = 0;

// The graphical setup has the screen.
inline bool gInGraphicalSetup = false;

// What was asked for during this power-on.
inline BootFlow gBootFlow = BootFlow::Normal;

// The mode of the engine settings while the logo is on the screen; Text once POST has left it.
inline LogoMode gLogoMode = LogoMode::Text;

inline bool IsLogoShown() { return gLogoMode != LogoMode::Text; }

// What the password that was entered grants. Restricted is the first password while a second one is installed.
enum class AccessLevel : UINT32 { None = 0, Restricted = 1, Full = 2 };
inline AccessLevel gSystemAccessLevel = AccessLevel::None;
