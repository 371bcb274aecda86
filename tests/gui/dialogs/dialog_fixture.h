// The dialog pages on a simulated board at the design resolution, over a plain page that the user works on, with the
// form set of this folder published by a driver.
#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "engine/forms/ifr_access.h"
#include "engine/forms/merge.h"
#include "engine/setup_data.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/text.h"
#include "tests/gui/dialogs/dialogs.forms.h"
#include "tests/support/one_shot.h"
#include "tests/support/sim_board.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/timer_service.h"
#include "toolkit/widgets/widget.h"

// The screen of the next fixture; the dialogs are laid out for it as the setup would scale them.
inline sim::Resolution gDialogScreen = {1024, 768};

class DialogTest : public testing::Test, public CPointerSource {
 protected:
  DialogTest();
  ~DialogTest() override;

  // Runs `call` in the product's loop, as a handler would.
  void Run(std::function<void()> call);
  // Lets the product run until `condition` holds.
  bool Until(const std::function<bool()>& condition) {
    return machine.firmware.RunUntil(condition, std::chrono::seconds(5));
  }
  void Settle() { machine.firmware.RunFor(std::chrono::milliseconds(200)); }

  // The node of a dialog page by its own id, and what its widget shows.
  static MENU_NODE* Node(MENU_NODE* page, UINT32 own_id);
  static std::string Shown(MENU_NODE* page, UINT32 own_id);
  static bool Visible(MENU_NODE* page, UINT32 own_id);
  // The middle of a node's widget on the screen.
  static sim::Position Middle(MENU_NODE* page, UINT32 own_id);
  static sim::Position Middle(const CView* view);
  void Click(MENU_NODE* page, UINT32 own_id);

  std::string SavePng(const std::string& name);

  const ControlPtr& Question(EFI_QUESTION_ID id) const;

  struct Machine : SimBoard {
    Machine() : SimBoard({}, {gDialogScreen}) {
      AnnounceConsoles();
      LoadProduct();
    }
  };

  Machine machine;
  CApplication& application = CApplication::GetInstance();
  EFI_HII_HANDLE forms = nullptr;
  Ref<CView> layer;
  Ref<CView> cursor;

  // The page under the dialogs.
  std::vector<MENU_NODE> home_nodes;
  MENU_NODE* home = nullptr;

 private:
  EFI_STATUS Poll(POINTER_STATE& state) override;
  void OnLoopPass() override { driver_->OnLoopPass(this); }

  std::vector<std::unique_ptr<OneShot>> shots_;  // A step may outlast the call that started it.
  POINTER_DRIVER_PROTOCOL* driver_ = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  std::tuple<INT32, INT32, PointerButtons> last_report_;
};
