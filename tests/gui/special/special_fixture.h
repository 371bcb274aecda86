// A simulated board with four boot options, the third of them hidden, on which a driver has published the form set of
// this folder; and an engine page of that form set built into rows the way the advanced frame builds them.
#pragma once

#include "engine/forms/ifr_access.h"
#include "engine/forms/merge.h"
#include "engine/setup_data.h"
#include "engine/values/special_controls.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "gui/menu/binding.h"
#include "gui/menu/item_values.h"
#include "gui/menu/page_display.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "tests/gui/special/special.forms.h"
#include "tests/support/stored_options.h"
#include "tests/toolkit/toolkit_fixture.h"

// Of boot/options/option_list.h, whose list type has the name of the widgets' option lists.
void BuildBootOptionLists();

class SpecialTest : public ToolkitTest {
 protected:
  void SetUp() override {
    const char16_t* const names[] = {u"First", u"Second", u"Third", u"Fourth"};
    for (UINT16 number = 1; number <= 4; ++number) {
      const UINT32 hidden = number == 3 ? LOAD_OPTION_HIDDEN : 0;
      LoadOption option = MakeOption(DevicePath().AppendFilePath(u"\\option.efi"), LOAD_OPTION_ACTIVE | hidden);
      option.description = names[number - 1];
      StoreBootOption(number, option);
    }
    StoreOrder({1, 2, 3, 4});
    forms = machine.hii.Add(special_forms::kPackageList, nullptr);
    ASSERT_EQ(InitHiiSetupData(), EFI_SUCCESS);
    ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    BuildBootOptionLists();
    SetCount(special_forms::question::kBootOptionCount, 4);
    SetCount(special_forms::question::kHealthDriverCount, 2);
    SetCount(special_forms::question::kBootItemCount, 4);
  }

  void TearDown() override {
    if (page.widget.Get()) DestroyNodeWidgets(page);
    gPageLayer = nullptr;
    FreeSpecialRows();
    gAdvancedFrame = nullptr;
    gCurrentPage = nullptr;
  }

  const PAGE_INFO& MainPage() const {
    for (const PAGE_INFO& page : gSetupData.pages) {
      if (page.hii_handle == forms && page.form_id == special_forms::form::kMain) return page;
    }
    throw std::runtime_error("no main form");
  }

  const ControlPtr& Question(EFI_QUESTION_ID id) const {
    for (const ControlPtr& control : MainPage().controls) {
      if (control->IsQuestion(id)) return control;
    }
    throw std::runtime_error("no such question");
  }

  void SetCount(EFI_QUESTION_ID counter, UINT16 count) {
    ASSERT_EQ(gVariableCache.Write(Question(counter)->variable, 0, BytesOf(count)), EFI_SUCCESS);
  }

  // The page's node, body list and a row for each control, as the advanced frame builds them: a row of prompt and
  // value for a plain control, the rows of its items for a template.
  void BuildMainPage() {
    const PAGE_INFO& info = MainPage();
    page_item = {
        .category = ItemCategory::Engine, .subtype = engine_item::kPage, .page_id = info.id, .form_id = info.form_id};
    body_item = {.category = ItemCategory::Engine,
                 .subtype = engine_item::kPageBody,
                 .page_id = info.id,
                 .form_id = info.form_id};
    page.item = &page_item;
    body.item = &body_item;
    page.widget_kind = WidgetKind::PageContainer;
    body.widget_kind = WidgetKind::VerticalList;
    AppendChildNode(page, body);
    for (const ControlPtr& control : info.controls) {
      if (GetSpecialConditionValue(*control) == kEachItem) {
        ExpandSpecialControl(body, control);
      } else {
        MENU_NODE& row = NewNode(body, engine_item::kControlRow, control);
        row.widget_kind = WidgetKind::RowContainer;
        MENU_NODE& prompt = NewNode(row, engine_item::kPrompt, control);
        prompt.widget_kind = WidgetKind::Label;
        prompt.value_type = ValueType::Text;
        NewNode(row, engine_item::kValue, control);
      }
    }
  }

  MENU_NODE& NewNode(MENU_NODE& parent, ItemSubtype subtype, const ControlPtr& control,
                     std::unique_ptr<ITEM_DATA> data = nullptr) {
    MENU_ITEM& item = *items.emplace_back(std::make_unique<MENU_ITEM>(
        MENU_ITEM{.category = ItemCategory::Engine, .subtype = subtype, .control = control, .data = std::move(data)}));
    MENU_NODE& node = *nodes.emplace_back(std::make_unique<MENU_NODE>());
    node.item = &item;
    AppendChildNode(parent, node);
    return node;
  }

  // A template of the form that holds templates apart from the main page.
  ControlPtr ApartQuestion(EFI_QUESTION_ID id) const {
    for (const PAGE_INFO& each : gSetupData.pages) {
      if (each.hii_handle != forms || each.form_id != special_forms::form::kApart) continue;
      for (const ControlPtr& control : each.controls) {
        if (control->IsQuestion(id)) return control;
      }
    }
    throw std::runtime_error("no such question");
  }

  // The rows of that template alone, under the body list.
  std::vector<MENU_NODE*> ExpandApart(const ControlPtr& control) {
    body_item = {.category = ItemCategory::Engine, .subtype = engine_item::kPageBody};
    body.item = &body_item;
    ExpandSpecialControl(body, control);
    return Rows();
  }

  std::vector<MENU_NODE*> Rows() {
    std::vector<MENU_NODE*> rows;
    for (MENU_NODE* row = body.first_child; row; row = row->next) rows.push_back(row);
    return rows;
  }

  // The page's widgets on a page layer of the screen's size.
  void ShowMainPage() {
    layer = CView::Create(&Root());
    layer->SetBounds(0, 0, Root().GetWidth(), Root().GetHeight());
    gPageLayer = layer.Get();
    CreateNodeWidgets(page);
    InitNodeWidgets(page, InitPass::Bind);
    InitNodeWidgets(page, InitPass::Fill);
    ApplyDirtyLevel(page);
  }

  // What the rows' prompts say, top down.
  std::vector<std::string> Prompts() {
    std::vector<std::string> prompts;
    for (MENU_NODE* row : Rows()) {
      const Value prompt = GetItemValue(*row->first_child->item);
      const auto* text = std::get_if<std::u16string>(&prompt);
      prompts.push_back(text ? Narrow(*text) : "<no text>");
    }
    return prompts;
  }

  EFI_HII_HANDLE forms = nullptr;
  Ref<CView> layer;
  MENU_ITEM page_item, body_item;
  MENU_NODE page, body;
  std::vector<std::unique_ptr<MENU_NODE>> nodes;
  std::vector<std::unique_ptr<MENU_ITEM>> items;
};
