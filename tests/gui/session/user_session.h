// A whole session of the setup on the simulated board, and what a user does in it and sees of it: keys, clicks on rows
// and tabs, and the texts of the rows of the shown engine page.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "gui/events/menu_events.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/tabs.h"
#include "gui/menu/tree.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "tests/support/sim_board.h"
#include "toolkit/core/application.h"
#include "toolkit/core/input_router.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/widget.h"

class UserSession : public testing::Test {
 protected:
  void Settle() { machine.firmware.RunFor(300ms); }

  // Powers on with Delete held, as a user enters the setup, and lets the first page come up.
  void EnterByDelete() {
    machine.PowerOn();
    machine.keyboard->Press(sim::key::kDelete);
    machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
    machine.firmware.RunFor(1s);
  }

  void Press(sim::Key pressed) {
    machine.keyboard->Press(pressed);
    Settle();
  }

  // The driver shows its own forms, as from its setup entry.
  void SendForm(EFI_HII_HANDLE handle) {
    machine.firmware.Start([this, handle] {
      auto* const browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
      EFI_HII_HANDLE handles[] = {handle};
      results.push_back(browser->SendForm(browser, handles, 1, nullptr, 0, nullptr, nullptr));
    });
    Settle();
  }

  void Leave() {
    CApplication::GetInstance().Quit();
    Settle();
  }

  static std::string TextOf(const MENU_NODE* node) {
    const CWidget* widget = node ? node->widget.Get() : nullptr;
    if (!widget) return {};
    if (const auto* number = std::get_if<uint64_t>(&widget->GetDisplayValue())) return std::to_string(*number);
    const auto* text = std::get_if<std::u16string>(&widget->GetDisplayValue());
    return text ? Narrow(*text) : std::string();
  }

  // The control rows of the shown engine page; back rows and hidden counters are left out.
  static std::vector<MENU_NODE*> ShownRows() {
    std::vector<MENU_NODE*> rows;
    MENU_NODE* body = FindPageContainer(gShownEnginePage);
    for (MENU_NODE* row = body ? body->first_child : nullptr; row; row = row->next) {
      if (row->HasItem() && row->item->IsEngine(engine_item::kControlRow) && row->View() && row->View()->IsVisible()) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  // What a value shows: a one-of its option's name, a number or text what its box holds.
  static std::string ValueText(const MENU_NODE& value) {
    const CWidget* widget = value.widget.Get();
    if (!widget) return {};
    if (value.widget_kind == WidgetKind::ComboBox) return Narrow(static_cast<const CComboBox*>(widget)->GetFaceText());
    if (value.widget_kind == WidgetKind::EditBox) {
      return Narrow(static_cast<const CEditBox*>(widget)->GetText().value_or(std::u16string()));
    }
    return {};
  }

  // What those rows say on screen: the prompt, and the value in brackets.
  static std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const MENU_NODE* row : ShownRows()) {
      std::string text = TextOf(row->first_child);
      const MENU_NODE* value = row->first_child ? row->first_child->next : nullptr;
      if (value && !ValueText(*value).empty()) text += " [" + ValueText(*value) + "]";
      texts.push_back(text);
    }
    return texts;
  }

  // The shown row whose prompt says that; null when there is none.
  static MENU_NODE* ShownRow(const std::string& prompt) {
    for (MENU_NODE* row : ShownRows()) {
      if (TextOf(row->first_child) == prompt) return row;
    }
    return nullptr;
  }

  static bool HoldsFocus(const MENU_NODE& row) {
    for (const CView* view = CInputRouter::GetInstance().Focus().GetFocus(); view; view = view->GetParent()) {
      if (view == row.View()) return true;
    }
    return false;
  }

  // Clicks the shown row whose prompt says that.
  void ClickRow(const std::string& prompt) {
    for (const MENU_NODE* row : ShownRows()) {
      if (TextOf(row->first_child) != prompt) continue;
      machine.pointer->Click(MiddleOf(*row));
      machine.firmware.RunFor(1s);  // A link's page slides in.
      return;
    }
    ADD_FAILURE() << "no row " << prompt;
  }

  void ClickTab(const std::string& label) {
    for (const MENU_NODE* tab : TabNodes()) {
      if (TextOf(tab) != label) continue;
      machine.pointer->Click(MiddleOf(*tab));
      machine.firmware.RunFor(1s);  // The page slides in.
      return;
    }
    ADD_FAILURE() << "no tab " << label;
  }

  static sim::Position MiddleOf(const MENU_NODE& node) {
    const SkIRect rect = node.View()->GetRect();
    return {rect.centerX(), rect.centerY()};
  }

  // Opens the one-of of the row with a click and picks its option with the keys.
  void Pick(const MENU_NODE& row, int option) {
    machine.pointer->Click(MiddleOf(*row.first_child->next));
    Settle();
    for (int i = 0; i < option; ++i) Press(sim::key::kDown);
    Press(sim::key::kEnter);
  }

  SimBoard machine;
  std::vector<EFI_STATUS> results;
};
