// Handing POST's popups, progress bar and password prompt over to another driver, when there is one for them.
#pragma once

#include "platform/protocols/post_ui_provider.h"

// Null until a provider has been found.
inline POST_UI_PROVIDER_PROTOCOL* gPostUiProvider = nullptr;

// Readies the provider for a call. Null when the front end has to do the work itself.
POST_UI_PROVIDER_PROTOCOL* BindPostUiProvider();
