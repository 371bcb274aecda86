// The toolkit on a simulated board on which a driver has published the form set of this folder, with an empty page
// layer for the pages of a test.
#pragma once

#include "engine/forms/ifr_access.h"
#include "engine/forms/merge.h"
#include "engine/setup_data.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/text.h"
#include "tests/gui/menu.forms.h"
#include "tests/toolkit/toolkit_fixture.h"

// What a widget or an item shows, for messages that can be read.
inline std::string TextIn(const Value& value) {
  const auto* text = std::get_if<std::u16string>(&value);
  return text ? Narrow(*text) : "<no text>";
}
inline std::optional<uint64_t> NumberIn(const Value& value) {
  const auto* number = std::get_if<uint64_t>(&value);
  return number ? std::optional(*number) : std::nullopt;
}

class MenuTest : public ToolkitTest {
 protected:
  void SetUp() override {
    forms = machine.hii.Add(menu_forms::kPackageList, nullptr);
    ASSERT_EQ(InitHiiSetupData(), EFI_SUCCESS);
    ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    layer = CView::Create(&Root());
    layer->SetBounds(0, 0, Root().GetWidth(), Root().GetHeight());
    gPageLayer = layer.Get();
  }

  void TearDown() override {
    gShownPage = nullptr;
    gShownPageItem = nullptr;
    gCurrentPage = nullptr;
    gPageTimerStarted = false;
    gPageTimer = TimerHandle::None;
  }

  const ControlPtr& Question(EFI_QUESTION_ID id) const {
    for (const PAGE_INFO& page : gSetupData.pages) {
      for (const ControlPtr& control : page.controls) {
        if (page.hii_handle == forms && control->IsQuestion(id)) return control;
      }
    }
    throw std::runtime_error("no such question");
  }

  const PAGE_INFO& Page(EFI_FORM_ID form) const {
    for (const PAGE_INFO& page : gSetupData.pages) {
      if (page.hii_handle == forms && page.form_id == form) return page;
    }
    throw std::runtime_error("no such form");
  }

  // The first control of the main form of that type.
  const ControlPtr& Statement(CONTROL_TYPE type) const {
    for (const ControlPtr& control : Page(menu_forms::form::kMain).controls) {
      if (control->type == type) return control;
    }
    throw std::runtime_error("no such statement");
  }

  static MENU_ITEM EngineItem(ItemSubtype subtype, ControlPtr control) {
    return {.category = ItemCategory::Engine, .subtype = subtype, .control = std::move(control)};
  }

  void Store(EFI_QUESTION_ID id, Bytes value) {
    const CONTROL_INFO& control = *Question(id);
    ASSERT_EQ(gVariableCache.Write(control.variable, GetIfrVarOffset(control), value), EFI_SUCCESS);
  }

  template <PlainData T>
  T Stored(EFI_QUESTION_ID id) {
    const CONTROL_INFO& control = *Question(id);
    T value{};
    EXPECT_EQ(GetVariableValue(control.variable, GetIfrVarOffset(control), MutableBytesOf(value)), EFI_SUCCESS);
    return value;
  }

  EFI_HII_HANDLE forms = nullptr;
  Ref<CView> layer;

 private:
  static UINT32 GetOffset(const CONTROL_INFO& control);
};
