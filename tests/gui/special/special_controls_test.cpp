// Templates shown once for each item of their lists, pages opened again after the lists changed, and form sets merged
// under pages that are built.
#include "engine/forms/question_options.h"
#include "engine/host.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/special/special_rows.h"
#include "platform/variables/item_counts.h"
#include "tests/gui/dialogs/dialogs.forms.h"
#include "tests/gui/special/special_fixture.h"

namespace q = special_forms::question;
using testing::ElementsAre;

namespace {

constexpr char kFirstBoot[] = "Boot %s %n #1 100%";
constexpr char kSecondBoot[] = "Boot %s %n #2 100%";
constexpr char kThirdBoot[] = "Boot %s %n #3 100%";

// The prompts of the rows, then those of the four hidden counters, which have none.
std::vector<std::string> ThenCounters(std::vector<std::string> prompts) {
  prompts.insert(prompts.end(), 4, "");
  return prompts;
}

std::vector<UINT16> ComparedValues(const std::vector<MENU_NODE*>& rows) {
  std::vector<UINT16> values;
  for (const MENU_NODE* row : rows) values.push_back(GetSpecialConditionValue(*row->item->control));
  return values;
}

}  // namespace

TEST_F(SpecialTest, ATemplateGetsARowForEachItemThatIsShownAndNumbersTheRowsOfAList) {
  BuildMainPage();
  EXPECT_EQ(Prompts(), ThenCounters({"Above", kFirstBoot, kSecondBoot, kThirdBoot, "Between", "Language", "HealthLimit",
                                     "HealthLimit", "Level", "When", "First", "Second", "Fourth"}));

  // The hidden third option has no row; the rows edit the first three places of the order.
  const std::vector<MENU_NODE*> rows = Rows();
  const std::vector<MENU_NODE*> boot(rows.begin() + 1, rows.begin() + 4);
  EXPECT_THAT(ComparedValues(boot), ElementsAre(0, 1, 2));
  std::vector<UINT16> offsets;
  for (const MENU_NODE* row : boot) offsets.push_back(GetIfrVarOffset(*row->item->control));
  EXPECT_THAT(offsets, ElementsAre(0, 2, 4));
  EXPECT_EQ(GetSpecialConditionValue(*Question(q::kBootOption)), kEachItem);

  // Each row is a whole row of its own copy: prompt, value and the row itself.
  for (const MENU_NODE* row : boot) {
    EXPECT_TRUE(IsSpecialRow(*row));
    EXPECT_EQ(row->first_child->item->control, row->item->control);
    EXPECT_EQ(row->first_child->next->item->control, row->item->control);
    EXPECT_EQ(row->widget_kind, WidgetKind::RowContainer);
  }
  EXPECT_FALSE(IsSpecialRow(*rows[0]));
}

TEST_F(SpecialTest, ALinkTemplateNamesEachRowAfterItsItemAndLeavesOutDisabledAndHiddenOnes) {
  // The second option is taken out of the edited order; the third is hidden.
  const UINT16 order[] = {1, 3, 4, 0xFFFF};
  ASSERT_EQ(gVariableCache.Write(var::kBootOrder, 0, ElementBytes(order)), EFI_SUCCESS);
  BuildMainPage();
  const std::vector<std::string> prompts = Prompts();
  EXPECT_THAT(std::vector(prompts.begin() + 10, prompts.end() - 4), ElementsAre("First", "Fourth"));

  const MENU_NODE& link = *Rows()[11];
  EXPECT_EQ(GetSpecialConditionValue(*link.item->control), 3);
  EXPECT_EQ(link.first_child->widget_kind, WidgetKind::Button);
  EXPECT_TRUE(link.first_child->interactive);
  EXPECT_EQ(link.first_child->next, nullptr);  // A link shows no value.
}

TEST_F(SpecialTest, ACopyHoldsExactlyItsQuestionAndTheConditionsInFrontOfIt) {
  BuildMainPage();
  const CONTROL_INFO& source = *Question(q::kHealthLimit);
  const CONTROL_INFO& copy = *Rows()[6]->item->control;
  ASSERT_NE(copy.ifr, source.ifr);
  EXPECT_EQ(GetSpecialConditionValue(copy), 0);
  EXPECT_EQ(GetSpecialConditionValue(*Rows()[7]->item->control), 1);

  const Bytes question = WithScope(source.Opcode());
  EXPECT_TRUE(SameBytes(copy.Opcode(), question));
  EXPECT_EQ(copy.Condition().size(), source.opcode_offset - source.condition_offset + question.size());
  EXPECT_EQ(GetIfrVarOffset(copy), GetIfrVarOffset(source));
}

TEST_F(SpecialTest, APromptIsNeverUsedAsAFormat) {
  struct Case {
    std::u16string_view prompt;
    size_t number;
    std::u16string_view shown;
  };
  const Case cases[] = {
      {u"Boot %s %n #%d 100%", 2, u"Boot %s %n #2 100%"},
      {u"%d of %d", 1, u"1 of %d"},
      {u"%u%%", 12, u"12%%"},
      {u"Plain", 3, u"Plain"},
      {u"%", 1, u"%"},
      {u"%x %i", 7, u"%x 7"},
  };
  for (const Case& each : cases) EXPECT_EQ(NumberedPrompt(each.prompt, each.number), each.shown) << Narrow(each.prompt);
}

TEST_F(SpecialTest, OpeningAPageAgainRemakesOnlyTheRowsOfItsTemplates) {
  // A text next to a template shares its control key, as scopeless neighbours may.
  BuildMainPage();
  const PAGE_INFO& info = MainPage();
  info.controls[2]->key = Question(q::kBootOption)->key;
  MENU_NODE* const between = Rows()[4];
  MENU_NODE* const level = Rows()[8];

  // Option 4 goes; the list then shows two options.
  EXPECT_EQ(WriteVariable(u"Boot0004", kGlobalVariableGuid, kStoredRuntime, {}), EFI_SUCCESS);
  StoreOrder({1, 2, 3});
  BuildBootOptionLists();
  SetCount(q::kBootOptionCount, 3);
  SetCount(q::kHealthDriverCount, 1);
  SetCount(q::kBootItemCount, 3);
  RebindPageNode(page, info);

  EXPECT_EQ(Prompts(), ThenCounters({"Above", kFirstBoot, kSecondBoot, "Between", "Language", "HealthLimit", "Level",
                                     "When", "First", "Second"}));
  EXPECT_EQ(Rows()[3], between);
  EXPECT_EQ(between->item->control, info.controls[2]);
  EXPECT_EQ(Rows()[6], level);
  EXPECT_TRUE(gSpecialRowsRebuilt);
  // Without widgets yet, the page gets them from these rows when shown: there is nothing to make again.
  EXPECT_NE(page.dirty, dirty::kRebuild);
  for (MENU_NODE* row : Rows()) EXPECT_EQ(row->parent, &body);

  // Once more with nothing changed, on the screen: the same rows in the same places keep their widgets, and the
  // templates' rows take fresh copies.
  ShowMainPage();
  const std::vector<MENU_NODE*> shown = Rows();
  std::vector<CWidget*> widgets;
  for (MENU_NODE* row : shown) widgets.push_back(row->widget.Get());
  const ControlPtr old_copy = shown[1]->item->control;
  RebindPageNode(page, info);
  ApplyDirtyLevel(page);
  EXPECT_EQ(Rows(), shown);
  EXPECT_EQ(Prompts(), ThenCounters({"Above", kFirstBoot, kSecondBoot, "Between", "Language", "HealthLimit", "Level",
                                     "When", "First", "Second"}));
  std::vector<CWidget*> kept;
  for (MENU_NODE* row : Rows()) kept.push_back(row->widget.Get());
  EXPECT_EQ(kept, widgets);
  EXPECT_THAT(kept, testing::Not(testing::Contains(nullptr)));
  EXPECT_NE(shown[1]->item->control, old_copy);
  EXPECT_EQ(shown[1]->first_child->item->control, shown[1]->item->control);
  // The page still looks for its return-focus row among them.
  EXPECT_TRUE(gSpecialRowsRebuilt);
}

TEST_F(SpecialTest, KeptRowsShowWhatTheirItemsSayNow) {
  BuildMainPage();
  ShowMainPage();
  const std::vector<MENU_NODE*> rows = Rows();
  const std::vector<MENU_NODE*> links(rows.begin() + 10, rows.begin() + 13);
  std::vector<Weak<CWidget>> widgets;
  for (MENU_NODE* row : links) widgets.push_back(row->first_child->widget);
  const auto shown = [&] {
    std::vector<std::string> texts;
    for (const Weak<CWidget>& widget : widgets) {
      if (!widget) return texts;
      const auto* text = std::get_if<std::u16string>(&widget->GetDisplayValue());
      texts.push_back(text ? Narrow(*text) : "<no text>");
    }
    return texts;
  };
  ASSERT_THAT(shown(), ElementsAre("First", "Second", "Fourth"));

  // The second option was renamed while the page was away: the list still makes as many rows.
  LoadOption renamed = MakeOption(DevicePath().AppendFilePath(u"\\option.efi"), LOAD_OPTION_ACTIVE);
  renamed.description = u"Renamed";
  StoreBootOption(2, renamed);
  BuildBootOptionLists();
  RebindPageNode(page, MainPage());
  ApplyDirtyLevel(page);

  EXPECT_EQ(Rows(), rows);
  for (size_t i = 0; i < links.size(); ++i) {
    ASSERT_NE(widgets[i].Get(), nullptr);
    EXPECT_EQ(links[i]->first_child->widget.Get(), widgets[i].Get());
  }
  const std::vector<std::string> prompts = Prompts();
  EXPECT_EQ(shown(), std::vector(prompts.begin() + 10, prompts.begin() + 13));
  EXPECT_THAT(shown(), testing::Contains("Renamed"));
  EXPECT_THAT(shown(), testing::Not(testing::Contains("Second")));
}

TEST_F(SpecialTest, OrderRowsMadeAgainOfferTheTextsOfTheTimeBefore) {
  // A changed setting lets the rows take new texts once; a package keeps every text for good, so the rows made after
  // that must take the same ones again.
  const ControlPtr& level = Question(q::kLevel);
  const UINT8 changed = 7;
  ASSERT_EQ(SetVariableValue(level->variable, GetIfrVarOffset(*level), BytesOf(changed)), EFI_SUCCESS);
  BuildMainPage();
  const auto option_texts = [&](size_t row) {
    std::vector<EFI_STRING_ID> texts;
    for (const IfrOption& option : GetIfrOptionList(*Rows()[row]->item->control).options) {
      texts.push_back(option.text_id);
    }
    texts.pop_back();  // "Disabled", which each row adds anew
    return texts;
  };
  RebindPageNode(page, MainPage());
  const std::vector<EFI_STRING_ID> made = option_texts(1);
  ASSERT_EQ(made.size(), 3u);
  for (int again = 0; again < 2; ++again) {
    RebindPageNode(page, MainPage());
    for (size_t row = 1; row <= 3; ++row) EXPECT_EQ(option_texts(row), made) << "row " << row;
  }
}

TEST_F(SpecialTest, AMergePointsEveryItemOfARowAtTheNewRecords) {
  BuildMainPage();

  // The frame's page list, which the page is found in.
  MENU_NODE frame, list;
  list.node_key = frame_key::kPageList;
  AppendChildNode(frame, list);
  AppendChildNode(list, page);
  gAdvancedFrame = &frame;

  // The level's row carries two marks in front of its value.
  MENU_NODE& level = *Rows()[8];
  MENU_NODE* const value = level.first_child->next;
  RemoveChildNode(level, *value);
  for (UINT8 mark = 0; mark < 2; ++mark) {
    auto data = std::make_unique<INDICATOR_DATA>();
    data->control = Question(q::kLevel);
    data->mark = mark;
    NewNode(level, engine_item::kIndicator, nullptr, std::move(data));
  }
  AppendChildNode(level, *value);
  const ControlPtr first_copy = Rows()[1]->item->control;

  // The engine rebuilt its records.
  for (ControlPtr& control : GetPageInfo(MainPage().id)->controls) control = std::make_shared<CONTROL_INFO>(*control);
  RebindMenuTree();

  const ControlPtr& fresh = Question(q::kLevel);
  std::vector<ControlPtr> pointed = {level.item->control, level.first_child->item->control};
  std::vector<UINT8> marks;
  for (MENU_NODE* child = level.first_child->next; child; child = child->next) {
    if (const auto* indicator = child->item->DataAs<INDICATOR_DATA>()) {
      pointed.push_back(indicator->control);
      marks.push_back(indicator->mark);
    } else {
      pointed.push_back(child->item->control);
    }
  }
  EXPECT_THAT(pointed, testing::Each(fresh));
  EXPECT_EQ(pointed.size(), 5u);
  EXPECT_THAT(marks, ElementsAre(0, 1));

  // The rows of a template get fresh copies of the new template, for the same items.
  const std::vector<MENU_NODE*> rows = Rows();
  const std::vector<MENU_NODE*> boot(rows.begin() + 1, rows.begin() + 4);
  EXPECT_NE(rows[1]->item->control, first_copy);
  EXPECT_THAT(ComparedValues(boot), ElementsAre(0, 1, 2));
  EXPECT_EQ(rows[0]->item->control, MainPage().controls[0]);
  EXPECT_EQ(Prompts(), ThenCounters({"Above", kFirstBoot, kSecondBoot, kThirdBoot, "Between", "Language", "HealthLimit",
                                     "HealthLimit", "Level", "When", "First", "Second", "Fourth"}));

  RemoveChildNode(list, page);
}

TEST_F(SpecialTest, APageOnScreenIsBuiltAgainWithTheNewRows) {
  BuildMainPage();
  ShowMainPage();
  MENU_NODE& old_row = *Rows()[3];
  ASSERT_NE(old_row.widget.Get(), nullptr);
  const Weak<CWidget> old_widget = old_row.widget;

  SetCount(q::kBootOptionCount, 2);
  RebindPageNode(page, MainPage());
  EXPECT_EQ(old_widget.Get(), nullptr);
  ApplyDirtyLevel(page);
  for (MENU_NODE* row : Rows()) {
    ASSERT_NE(row->widget.Get(), nullptr);
    EXPECT_EQ(row->widget->GetView()->GetParent(), body.widget->GetContentView());
  }
  EXPECT_EQ(Prompts()[2], kSecondBoot);
  EXPECT_EQ(Prompts()[3], "Between");
}

TEST_F(SpecialTest, ANotifiedItemTakesAPackageOnlyWhenTheDatabaseHoldsIt) {
  // Another driver's package, whose texts a notified item may show.
  const EFI_HII_HANDLE other = machine.hii.Add(dialogs_forms::kPackageList, nullptr);
  const EFI_STRING_ID named = Question(q::kHealthLimit)->prompt_id;
  const auto entry = [named](UINT64 package) { return NOTIFY_ITEM_ENTRY{package, named, named}; };
  const Buffer list = ByteWriter()
                          .U16(3)
                          .Write(entry(reinterpret_cast<UINT64>(other)))
                          .Write(entry(0x5A5A5A5A0000))  // No package list of the database.
                          .Write(entry(0))
                          .Finish();
  ASSERT_EQ(WriteVariable(special_forms::notify_items_store::kName, special_forms::notify_items_store::kGuid,
                          EFI_VARIABLE_BOOTSERVICE_ACCESS, list),
            EFI_SUCCESS);

  const ControlPtr source = ApartQuestion(q::kNotifiedItem);
  const std::vector<MENU_NODE*> rows = ExpandApart(source);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->item->control->hii_handle, other);
  EXPECT_EQ(rows[0]->item->control->prompt_id, named);
  for (const MENU_NODE* row : {rows[1], rows[2]}) {
    EXPECT_EQ(row->item->control->hii_handle, forms);
    EXPECT_EQ(row->item->control->prompt_id, source->prompt_id);
  }
}

TEST_F(SpecialTest, AOneOfOfTheBootItemsNumbersTheRowsShownAndComparesEachItsOwnItem) {
  // The third boot item is hidden: it has no row, and the fourth is the third row shown.
  const std::vector<MENU_NODE*> rows = ExpandApart(ApartQuestion(q::kItemChoice));
  EXPECT_THAT(ComparedValues(rows), ElementsAre(0, 1, 3));
  EXPECT_THAT(Prompts(), ElementsAre("Item 1", "Item 2", "Item 3"));
}
