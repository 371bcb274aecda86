// The setup's side of toolkit/host.h during the toolkit's tests: it notes the calls, and a test may act in them as the
// setup would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/host.h"

struct RecordedHost {
  std::vector<std::string> calls;
  MENU_NODE* shown_page = nullptr;
  ONSCREEN_KEYBOARD_PROTOCOL* keyboard = nullptr;
  bool takes_password = false;
  std::function<void()> in_message_box;  // Runs inside ShowMessageBox, as its modal loop would.
  std::function<void()> after_call;      // Runs after each call has been noted, as a page change might.
};

// Each test runs in a process of its own, so it starts afresh.
inline RecordedHost gRecordedHost;
