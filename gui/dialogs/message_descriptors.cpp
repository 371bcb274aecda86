// The standard messages of the setup, in its own texts.

#include "gui/dialogs/edit_box_dialog.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/dialogs/progress_dialog.h"
