// What the menu events asked of the pages and dialogs around them, as a test sees it. The calls still go on to the
// functions themselves.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gui/dialogs/message_box.h"
#include "gui/menu/menu_types.h"

struct RecordedCalls {
  std::vector<std::string> hot_keys;  // The handlers' names, in the order called.
  std::vector<PageId> opened_pages;   // OpenSetupPage
  struct Confirmation {
    const MESSAGE_DESCRIPTOR* message;
    UINT32 result;
  };
  std::vector<Confirmation> confirmations;  // FillMessageBoxPage
  std::vector<std::pair<VariableIndex, UINT16>> deletions;
  std::vector<std::pair<MENU_NODE*, PageId>> rebinds;  // RebindPageNode
  std::map<PageId, MENU_NODE*> page_nodes;             // What FindPageNode finds, before the frame's own.
};

inline RecordedCalls gRecorded;
