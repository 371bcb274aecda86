// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/easy/easy_page.h"
#include "gui/events/menu_events.h"
#include "gui/events/outside.h"
#include "gui/exit/exit_actions.h"
#include "gui/exit/outside.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/neighbours.h"
#include "gui/menu/page_display.h"
#include "gui/menu/special/neighbours.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "gui/pages/outside.h"
#include "gui/session/outside.h"
#include "gui/session/session.h"
#include "toolkit/host.h"

// The graphical setup

void ShowPendingPage() {}

// Leaving the graphical setup

// What the menu events call on parts that are not built yet.

// The advanced frame's page trees, which hold the rows of the special controls

// What the advanced frame opens and what it hands to the special controls

// No option dialog runs, so a list tells its owner.

// What the session entry calls in the easy page, the favourites, the flash utility and the on-screen keyboard's host.
