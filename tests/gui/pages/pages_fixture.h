// The setup's own pages on a simulated board of 1024 x 768 with boot options on a disk: the loop draws what a test
// shows, the options' programs note that they started, and each page can be looked at as a picture.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "engine/forms/merge.h"
#include "engine/setup_data.h"
#include "engine/text/language.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "gui/events/menu_events.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/protocols/image_resource.h"
#include "platform/services.h"
#include "platform/text.h"
#include "resources/images.h"
#include "tests/gui/menu.forms.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"
#include "toolkit/core/application.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/widgets/widget.h"

// Of the boot options' own header, whose list type has the name of the widgets' list of options.
void BuildBootOptionLists();

inline std::string TextOf(const Value& value) {
  const auto* text = std::get_if<std::u16string>(&value);
  return text ? Narrow(*text) : "<no text>";
}

// On a screen of that size, which the layouts are scaled to as the setup does.
template <size_t Width, size_t Height>
class PagesTestOn : public testing::Test {
 protected:
  struct Machine : SimBoard {
    Machine() : SimBoard({}, {{Width, Height}}) {
      AnnounceConsoles();
      LoadProduct();
    }
  };

  void SetUp() override {
    gHorizontalScale = Width / 1024.0f;
    gVerticalScale = Height / 768.0f;
    ASSERT_TRUE(CRootControl::GetInstance().UseDisplay(*machine.screen->Protocol()));
    ASSERT_EQ(LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid), EFI_SUCCESS);
    machine.hii.Add(menu_forms::kPackageList, nullptr);
    ASSERT_EQ(InitHiiSetupData(), EFI_SUCCESS);
    ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    if (gLanguageList.empty()) InitializeLanguageList();
    CView& root = *CRootControl::GetInstance().GetView();
    layer = CView::Create(&root);
    layer->SetBounds(0, 0, root.GetWidth(), root.GetHeight());
    gPageLayer = layer.Get();
  }

  void TearDown() override {
    gHorizontalScale = 1;
    gVerticalScale = 1;
    gShownPage = nullptr;
    gShownPageItem = nullptr;
    gCurrentPage = nullptr;
    gCurrentItem = nullptr;
    gPageTimerStarted = false;
    gPageTimer = TimerHandle::None;
  }

  // A program on the disk that notes its start under `name` and comes back.
  LoadOption Program(const std::u16string& name, UINT32 attributes = LOAD_OPTION_ACTIVE) {
    const std::u16string file = u"\\" + name + u".efi";
    disk.Files().AddFile(file, machine.firmware.MakeApplication(Narrow(name), [](auto...) { return EFI_ABORTED; }));
    LoadOption option = MakeOption(disk.ShortPathTo(file), attributes);
    option.description = name;
    return option;
  }

  // The programs started since the last call.
  std::vector<std::string> Started() {
    const auto& starts = machine.firmware.ImageStarts();
    std::vector<std::string> names;
    for (size_t i = starts_seen_; i < starts.size(); ++i) names.push_back(starts[i].name);
    starts_seen_ = starts.size();
    return names;
  }

  // Shows the page, lets the loop draw it and keeps the picture as build/screens/<name>.png.
  void Look(MENU_NODE* page, const std::string& name) {
    ShowPage(page, static_cast<MENU_ITEM*>(nullptr));
    Draw();
    machine.screen->SavePng(name);
  }

  void Draw() {
    if (!started_) {
      machine.firmware.Start([] { CApplication::GetInstance().Run(); });
      started_ = true;
    }
    machine.firmware.RunFor(100ms);
  }

  // The children of a node, as their nodes.
  static std::vector<MENU_NODE*> Children(MENU_NODE& node) {
    std::vector<MENU_NODE*> children;
    for (MENU_NODE* child = node.first_child; child; child = child->next) children.push_back(child);
    return children;
  }

  // What a click on the node's button or Enter on it makes the widget tell the menu tree.
  static void Activate(MENU_NODE& node) {
    WIDGET_EVENT event{WidgetEventType::Activated, {}};
    OnMenuItemEvent(reinterpret_cast<uintptr_t>(node.item), event);
  }

  static std::string Shown(const MENU_NODE& node) {
    const CWidget* widget = node.widget.Get();
    return widget ? TextOf(widget->GetDisplayValue()) : "<no widget>";
  }

  Machine machine;
  sim::Disk disk;
  Ref<CView> layer;

 private:
  bool started_ = false;
  size_t starts_seen_ = 0;
};

using PagesTest = PagesTestOn<1024, 768>;
