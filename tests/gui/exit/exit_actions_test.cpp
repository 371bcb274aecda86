// Leaving and saving the setup as a user does: change questions, press F10 or answer a confirmation on the message box
// with its keys, then look at the box, NVRAM, the change list and the event log.
#include <gmock/gmock.h>

#include "board/settings/variable_table.h"
#include "board/setup_forms/setup.forms.h"
#include "engine/forms/ifr_access.h"
#include "engine/host.h"
#include "engine/setup_data.h"
#include "engine/text/language.h"
#include "engine/values/save.h"
#include "engine/variables/defaults.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/easy/easy_state.h"
#include "gui/events/menu_events.h"
#include "gui/exit/change_log.h"
#include "gui/exit/exit_actions.h"
#include "gui/exit/setting_texts.h"
#include "gui/favorites/favorites.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "gui/pages/front_pages.h"
#include "gui/session/session.h"
#include "platform/text.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "tests/gui/dialogs/dialog_fixture.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"
#include "toolkit/core/application.h"
#include "toolkit/core/input_router.h"
#include "toolkit/core/root_control.h"
#include "toolkit/widgets/drop_down_list.h"
#include "toolkit/widgets/widget.h"

// Of boot/options/option_list.h, whose OptionList is not the one of the widgets.
void BuildBootOptionLists();

namespace {

using namespace board::forms;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using namespace sim::key;

constexpr EFI_GUID kSetupGuid = Guid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");

class ExitActions : public testing::Test {
 protected:
  void SetUp() override {
    // Two options that boot and one that does not.
    for (const UINT16 number : {1, 2}) StoreBootOption(number, MakeOption());
    StoreBootOption(3, MakeOption(DevicePath().AppendFilePath(u"\\off.efi"), 0));
    StoreOrder({1, 2, 3});
    machine.PowerOn();
    BuildBootOptionLists();
    machine.Post().ShowPostMessageBox = [](const CHAR16* title, const CHAR16* text, UINT8, UINT8*) EFIAPI {
      messages.push_back(std::u16string(title) + u": " + text);
      return EFI_SUCCESS;
    };
    ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);
    // What the first entry into the graphical setup keeps, and the pages it shows.
    gSessionStartValues.clear();
    for (VariableIndex index = 0; index < VariableCount(); ++index) {
      gSessionStartValues.push_back(GetVariableCachedOrRead(index));
    }
    // The screen, with the dialog pages over the page layer.
    ASSERT_TRUE(CRootControl::GetInstance().UseDisplay(*machine.screen->Protocol()));
    CView& root = *CRootControl::GetInstance().GetView();
    layer = CView::Create(&root);
    layer->SetBounds(0, 0, root.GetWidth(), root.GetHeight());
    gPageLayer = layer.Get();
    BuildDialogPages();
    ASSERT_NE(gMessageBoxPage, nullptr);
    gAdvancedFrame = gCurrentPage = &frame;
    ShowPage(&frame, static_cast<MENU_ITEM*>(nullptr));
    machine.firmware.VariableWrites().clear();
  }

  void TearDown() override { FreeDialogPages(); }

  // The setup's loop, which reads the keys; it ends when an exit action quits.
  void StartLoop() {
    machine.firmware.Start([] { CApplication::GetInstance().Run(); });
    Settle();
  }
  // Runs `call` inside the loop, as a key's handler would.
  void InLoop(std::function<void()> call) {
    shots_.push_back(std::make_unique<OneShot>(std::move(call)));
    shots_.back()->Start();
  }
  bool Until(const std::function<bool()>& condition) {
    return machine.firmware.RunUntil(condition, std::chrono::seconds(5));
  }
  void Settle() { machine.firmware.RunFor(std::chrono::milliseconds(200)); }

  // Shows a confirmation from inside the loop and waits until the box is on the screen with `title`.
  void Ask(void (*confirm)(), const std::string& title) {
    InLoop(confirm);
    ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
    Settle();
    EXPECT_EQ(BoxShows(kBoxTitle), title);
  }

  // What a node of the message box shows on the screen, and whether it is there at all.
  static MENU_NODE* BoxNode(UINT32 own_id) {
    const auto find = [](auto& self, MENU_NODE* node, UINT32 id) -> MENU_NODE* {
      if (!node || node->record_id == id) return node;
      for (MENU_NODE* child = node->first_child; child; child = child->next) {
        if (MENU_NODE* found = self(self, child, id)) return found;
      }
      return nullptr;
    };
    return find(find, gMessageBoxPage, own_id);
  }
  static std::string BoxShows(UINT32 own_id) {
    MENU_NODE* node = BoxNode(own_id);
    CWidget* widget = node ? node->widget.Get() : nullptr;
    const auto* text = widget ? std::get_if<std::u16string>(&widget->GetDisplayValue()) : nullptr;
    return text ? Narrow(*text) : "<nothing>";
  }
  // What a node of another page shows.
  static std::string Shows(MENU_NODE* page, UINT32 node_key) {
    MENU_NODE* node = FindNodeByKey(page, node_key);
    CWidget* widget = node ? node->widget.Get() : nullptr;
    const auto* text = widget ? std::get_if<std::u16string>(&widget->GetDisplayValue()) : nullptr;
    return text ? Narrow(*text) : "<nothing>";
  }
  static SkIRect ScreenBounds(const CView& view) {
    int left = 0;
    int top = 0;
    for (const CView* at = &view; at; at = at->GetParent()) {
      left += at->GetLeft();
      top += at->GetTop();
    }
    return SkIRect::MakeXYWH(left, top, view.GetWidth(), view.GetHeight());
  }
  static bool BoxHas(UINT32 own_id) {
    MENU_NODE* node = BoxNode(own_id);
    return node && node->View() && node->View()->GetParent() && node->View()->IsVisible();
  }

  static const CONTROL_INFO& Control(EFI_QUESTION_ID id) {
    for (const PAGE_INFO& page : gSetupData.pages) {
      const auto found = std::ranges::find_if(page.controls, [=](const ControlPtr& it) { return it->IsQuestion(id); });
      if (page.id != kTopPage && found != page.controls.end()) return **found;
    }
    throw std::logic_error("no such question");
  }

  static void Set(EFI_QUESTION_ID id, Bytes value) {
    SetVariableValue(Control(id).variable, GetIfrVarOffset(Control(id)), value);
  }

  static Buffer Cached(EFI_QUESTION_ID id) {
    Buffer value(GetIfrStorageWidth(Control(id).Opcode()));
    GetVariableValue(Control(id).variable, GetIfrVarOffset(Control(id)), value);
    return value;
  }

  static UINT8 StoredSetupByte(size_t offset) {
    const auto stored = ReadVariable(u"Setup", kSetupGuid);
    return stored && offset < stored->size() ? (*stored)[offset] : 0xEE;
  }

  // What the list of the shown page says, as it asks its handler to fill it.
  static std::vector<std::u16string> ListedLines(MENU_NODE* page, UINT32 list_key) {
    MENU_NODE* list = FindNodeByKey(page, list_key);
    if (!list || !list->HasItem()) return {};
    auto* data = list->item->DataAs<LIST_ITEM_DATA>();
    data->on_list(*list->item, kFillListTexts);
    return data->texts;
  }

  std::vector<std::u16string> LogLines() const {
    const auto stored = ReadVariable(kBiosEventLogName, kSetupVendorGuid);
    return stored ? SplitEventLog(*stored) : std::vector<std::u16string>{};
  }

  bool Quitting() const { return CApplication::GetInstance().IsQuitting(); }

  // Own ids of the message box's title, text and buttons.
  static constexpr UINT32 kBoxTitle = 65;
  static constexpr UINT32 kBoxText = 66;
  static constexpr UINT32 kBoxCancel = 68;
  static constexpr UINT32 kSaveResetTitleKey = 40974;
  static constexpr UINT32 kSaveResetQuestionKey = 40976;
  static constexpr UINT32 kSaveResetListKey = 40977;
  // The band that carries the dialogs, on the 1024 x 768 screen of the tests.
  static constexpr int kBandTop = 229;
  static constexpr int kBandHeight = 410;
  static constexpr UINT32 kLastModifiedListKey = 40976;
  static constexpr UINT8 kOn = 1;

  static inline std::vector<std::u16string> messages;
  SimBoard machine;
  Ref<CView> layer;
  std::vector<std::unique_ptr<OneShot>> shots_;
  MENU_ITEM frame_item{.category = ItemCategory::Graphical};
  MENU_NODE frame{.item = &frame_item};
  MENU_ITEM front_item{.category = ItemCategory::Graphical};
  MENU_NODE front{.item = &front_item};
};

TEST_F(ExitActions, F10ListsTheChangesAndOkSavesThemLogsThemAndResets) {
  const UINT8 fast_boot_before = Cached(question::kFastBoot)[0];
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  Set(question::kPostDelay, BytesOf(UINT16{3}));

  OnSaveAndResetHotKey();
  ASSERT_EQ(gShownPage, gSaveResetPage);
  const auto lines = ListedLines(gSaveResetPage, kSaveResetListKey);
  EXPECT_THAT(lines, ElementsAre(u"Fast Boot [Disabled]->[Enabled]", u"POST Delay Time [10]->[3]"));
  EXPECT_EQ(fast_boot_before, 0);
  // Until the user says Ok nothing reaches NVRAM.
  EXPECT_THAT(machine.firmware.VariableWrites(), IsEmpty());

  MENU_NODE* ok = FindNodeByKey(gSaveResetPage, kSaveResetOkKey);
  ASSERT_NE(ok, nullptr);
  ok->item->data->on_activate(*ok->item, nullptr);
  EXPECT_EQ(StoredSetupByte(setup_store::offset::kFastBoot), kOn);
  EXPECT_EQ(ReadVariableAs<UINT16>(u"Timeout", kGlobalVariableGuid), 3);
  const auto log = LogLines();
  ASSERT_THAT(log, SizeIs(3));
  const std::string stamp(log[0].begin(), log[0].end());
  EXPECT_THAT(stamp,
              testing::MatchesRegex(R"(\[20[0-9][0-9]/[01][0-9]/[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\])"));
  EXPECT_THAT(std::vector(log.begin() + 1, log.end()), ElementsAre(lines[0], lines[1]));
  EXPECT_TRUE(Quitting());
  EXPECT_TRUE(gResetRequired);

  // "Last Modified" shows the block that was logged.
  OnLastModifiedButton(frame_item, nullptr);
  EXPECT_EQ(ListedLines(gLastModifiedPage, kLastModifiedListKey), log);
}

TEST_F(ExitActions, TheSaveAndResetPageShowsItsListOnScreenWithTheFocusOnOk) {
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  OnSaveAndResetHotKey();
  MENU_NODE* list = FindNodeByKey(gSaveResetPage, kSaveResetListKey);
  ASSERT_TRUE(list && list->widget);
  const auto& rows = static_cast<CDropDownList&>(*list->widget.Get());
  ASSERT_EQ(rows.Count(), 1u);
  EXPECT_EQ(rows.RowAt(0)->GetText(), u"Fast Boot [Disabled]->[Enabled]");
  MENU_NODE* ok = FindNodeByKey(gSaveResetPage, kSaveResetOkKey);
  EXPECT_EQ(CInputRouter::GetInstance().Focus().GetFocus(), ok->View());
  // It asks its question in words, with named buttons, on the band of the dialogs and inside it.
  const std::pair<UINT32, std::string> texts[] = {{kSaveResetTitleKey, "Save & reset"},
                                                  {kSaveResetQuestionKey, "Save configuration and reset?"},
                                                  {kSaveResetOkKey, "Ok"},
                                                  {kSaveResetOkKey + 1, "Cancel"}};
  for (const auto& [node_key, text] : texts) {
    EXPECT_EQ(Shows(gSaveResetPage, node_key), text) << node_key;
    const CView* view = FindNodeByKey(gSaveResetPage, node_key)->View();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->GetHeight(), 0) << node_key;
    const SkIRect bounds = ScreenBounds(*view);
    EXPECT_TRUE(SkIRect::MakeXYWH(0, kBandTop, 1024, kBandHeight).contains(bounds)) << node_key;
  }
  EXPECT_TRUE(SkIRect::MakeXYWH(0, kBandTop, 1024, kBandHeight).contains(ScreenBounds(*list->View())));

  // Cancelled, the change undone and opened again: the page is made afresh and says so.
  MENU_NODE* cancel = FindNodeByKey(gSaveResetPage, kSaveResetOkKey + 1);
  cancel->item->data->on_activate(*cancel->item, nullptr);
  EXPECT_EQ(gShownPage, &frame);
  Set(question::kFastBoot, BytesOf(UINT8{0}));
  OnSaveAndResetHotKey();
  list = FindNodeByKey(gSaveResetPage, kSaveResetListKey);
  ASSERT_TRUE(list && list->widget);
  const auto& again = static_cast<CDropDownList&>(*list->widget.Get());
  ASSERT_EQ(again.Count(), 1u);
  EXPECT_EQ(again.RowAt(0)->GetText(), u"You have not made any changes to the BIOS settings.");
}

TEST_F(ExitActions, OnlyWhatIsStillChangedAtTheConfirmationIsLogged) {
  const auto open_and_cancel = [] {
    OnSaveAndResetHotKey();
    const auto lines = ListedLines(gSaveResetPage, kSaveResetListKey);
    MENU_NODE* cancel = FindNodeByKey(gSaveResetPage, kSaveResetOkKey + 1);
    cancel->item->data->on_activate(*cancel->item, nullptr);
    return lines;
  };

  // Looked at twice, then saved: one block.
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  EXPECT_THAT(open_and_cancel(), SizeIs(1));
  OnSaveAndResetHotKey();
  ListedLines(gSaveResetPage, kSaveResetListKey);
  SaveAndResetConfirmed(frame_item, nullptr);
  EXPECT_THAT(LogLines(), SizeIs(2));
}

TEST_F(ExitActions, AChangeUndoneBeforeTheSaveIsNotLogged) {
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  OnSaveAndResetHotKey();
  EXPECT_THAT(ListedLines(gSaveResetPage, kSaveResetListKey), SizeIs(1));
  MENU_NODE* cancel = FindNodeByKey(gSaveResetPage, kSaveResetOkKey + 1);
  cancel->item->data->on_activate(*cancel->item, nullptr);

  Set(question::kFastBoot, BytesOf(UINT8{0}));
  OnSaveAndResetHotKey();
  EXPECT_THAT(ListedLines(gSaveResetPage, kSaveResetListKey),
              ElementsAre(u"You have not made any changes to the BIOS settings."));
  SaveAndResetConfirmed(frame_item, nullptr);
  EXPECT_FALSE(ReadVariable(kBiosEventLogName, kSetupVendorGuid));
  EXPECT_TRUE(Quitting());
}

TEST_F(ExitActions, AValueThatIsNoneOfTheOptionsIsListedAsTheFirst) {
  const CONTROL_INFO& fast_boot = Control(question::kFastBoot);
  gSessionStartValues[fast_boot.variable][GetIfrVarOffset(fast_boot)] = kOn;
  Set(question::kFastBoot, BytesOf(UINT8{7}));
  OnSaveAndResetHotKey();
  EXPECT_THAT(ListedLines(gSaveResetPage, kSaveResetListKey), ElementsAre(u"Fast Boot [Enabled]->[Disabled]"));
}

TEST_F(ExitActions, CancelAndEscapeWriteNothing) {
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  StartLoop();
  // F10's page, left by its Cancel button.
  InLoop(OnSaveAndResetHotKey);
  ASSERT_TRUE(Until([] { return gSaveResetPage && gShownPage == gSaveResetPage; }));
  Settle();
  machine.keyboard->PressSlowly({kRight, kEnter});
  ASSERT_TRUE(Until([this] { return gShownPage == &frame; }));

  // Cancel on the box, and Esc on it, go back to the page without a write.
  const std::vector<std::pair<const char*, std::vector<sim::Key>>> refusals = {{"Cancel", {kRight, kEnter}},
                                                                               {"Esc", {kEscape}}};
  for (const auto& [name, keys] : refusals) {
    SCOPED_TRACE(name);
    Ask(ConfirmSaveAndExit, "Save & Exit Setup");
    EXPECT_EQ(BoxShows(kBoxText), "Save configuration and exit?");
    machine.keyboard->PressSlowly(keys);
    ASSERT_TRUE(Until([this] { return gShownPage == &frame; }));
    EXPECT_THAT(machine.firmware.VariableWrites(), IsEmpty());
    EXPECT_FALSE(Quitting());
  }

  // Esc on the frame asks first; Ok discards and goes to the front page with no setting written.
  gFrontPage = &front;
  Ask(OnEscapeHotKey, "Exit Without Saving");
  EXPECT_EQ(BoxShows(kBoxText), "Quit without saving?");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([this] { return gShownPage == &front; }));
  EXPECT_EQ(Cached(question::kFastBoot)[0], 0);
  EXPECT_EQ(StoredSetupByte(setup_store::offset::kFastBoot), 0);
  for (const sim::Variable& write : machine.firmware.VariableWrites()) EXPECT_NE(write.name, u"Setup");
}

TEST_F(ExitActions, EachConfirmationDoesWhatItSays) {
  StartLoop();
  const auto answer = [this](void (*confirm)(), const std::string& title) {
    Ask(confirm, title);
    machine.keyboard->Press(kEnter);
    EXPECT_TRUE(Until([this] { return gShownPage != gMessageBoxPage || Quitting(); }));
  };

  // Save values and stay, then a change that "Exit Without Saving" throws away; the reset of the save stays pending.
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  gResetRequired = true;
  answer(ConfirmSaveSetupValues, "Save Setup Values");
  EXPECT_EQ(StoredSetupByte(setup_store::offset::kFastBoot), kOn);
  // Only "Save & reset" keeps a log of what it saved.
  EXPECT_FALSE(ReadVariable(kBiosEventLogName, kSetupVendorGuid));
  EXPECT_TRUE(gValuesSaved);
  EXPECT_FALSE(Quitting());
  EXPECT_EQ(gShownPage, &frame);

  // Previous values: back to what was saved.
  Set(question::kPostDelay, BytesOf(UINT16{4}));
  answer(ConfirmLoadPreviousValues, "Load Previous Values");
  EXPECT_EQ(Cached(question::kPostDelay), (Buffer{10, 0}));
  EXPECT_FALSE(Quitting());

  // User defaults: saved as they are, restored after another change.
  Set(question::kPostDelay, BytesOf(UINT16{7}));
  answer(ConfirmSaveUserDefaults, "Save Values as User Defaults");
  Set(question::kPostDelay, BytesOf(UINT16{8}));
  answer(ConfirmRestoreUserDefaults, "Restore User Defaults");
  EXPECT_EQ(Cached(question::kPostDelay), (Buffer{7, 0}));

  // Optimized defaults: the forms' own.
  answer(ConfirmLoadOptimizedDefaults, "Load Optimized Defaults");
  EXPECT_EQ(Cached(question::kPostDelay), (Buffer{10, 0}));
  EXPECT_EQ(Cached(question::kFastBoot)[0], 0);

  answer(ConfirmExitWithoutSaving, "Exit Without Saving");
  EXPECT_EQ(Cached(question::kFastBoot)[0], kOn);
  EXPECT_TRUE(gResetRequired);
  EXPECT_FALSE(gValuesSaved);
  EXPECT_TRUE(Quitting());
}

// Without a save earlier in this run, a reset that an unsaved change asked for goes with the change. Each way of
// leaving ends the setup's loop, so each has a power-on of its own.
class LeavingWithoutSaving : public ExitActions, public testing::WithParamInterface<void (*)()> {};

TEST_P(LeavingWithoutSaving, KeepsAResetOnlyAfterASave) {
  gFrontPage = &front;
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  gResetRequired = true;
  StartLoop();
  Ask(GetParam(), "Exit Without Saving");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([this] { return gShownPage == &front || Quitting(); }));
  EXPECT_FALSE(gResetRequired);
  EXPECT_EQ(Cached(question::kFastBoot)[0], 0);
  for (const sim::Variable& write : machine.firmware.VariableWrites()) EXPECT_NE(write.name, u"Setup");
}

INSTANTIATE_TEST_SUITE_P(ByMenuAndByEscape, LeavingWithoutSaving,
                         testing::Values(ConfirmExitWithoutSaving, OnEscapeHotKey));

TEST_F(ExitActions, ResetWithoutSavingWritesNothing) {
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  StartLoop();
  Ask(ConfirmResetWithoutSaving, "Reset Without Saving");
  EXPECT_EQ(BoxShows(kBoxText), "Reset without saving?");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([this] { return Quitting(); }));
  EXPECT_TRUE(gResetRequired);
  EXPECT_THAT(machine.firmware.VariableWrites(), IsEmpty());
}

TEST_F(ExitActions, HotKeysActOnlyWhereTheyBelong) {
  MENU_ITEM other_item{.category = ItemCategory::Graphical};
  MENU_NODE other{.item = &other_item};
  ShowPage(&other, static_cast<MENU_ITEM*>(nullptr));
  for (void (*key)() : {OnGeneralHelpHotKey, OnPreviousValuesHotKey, OnOptimizedDefaultsHotKey, OnSaveAndResetHotKey}) {
    key();
    EXPECT_EQ(gShownPage, &other);
  }
  // Esc elsewhere goes back to the current page without asking.
  OnEscapeHotKey();
  EXPECT_EQ(gShownPage, &frame);

  // On the easy page F1 and F2 do nothing; F5 asks for the optimized defaults and F10 lists the changes.
  gEasyPage = &other;
  ShowPage(&other, static_cast<MENU_ITEM*>(nullptr));
  OnGeneralHelpHotKey();
  OnPreviousValuesHotKey();
  EXPECT_EQ(gShownPage, &other);
  OnOptimizedDefaultsHotKey();
  EXPECT_EQ(gShownPage, gMessageBoxPage);
  ShowPage(&other, static_cast<MENU_ITEM*>(nullptr));
  OnSaveAndResetHotKey();
  EXPECT_EQ(gShownPage, gSaveResetPage);
  gEasyPage = nullptr;

  EXPECT_EQ(FindExitAction(0x109), &ShowSaveAndResetPage);
  EXPECT_EQ(FindExitAction(8), nullptr);
}

TEST_F(ExitActions, ASaveThatAFormForbidsKeepsTheUserAndTheChanges) {
  Set(question::kPublishAssetTag, BytesOf(UINT8{kOn}));
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  messages.clear();
  for (const auto result : {MessageResult::SaveAndExit, MessageResult::SaveAndReset, MessageResult::SaveSetupValues}) {
    gResetRequired = false;
    CarryOutMessageOk(result);
    EXPECT_FALSE(Quitting());
    EXPECT_FALSE(gValuesSaved);
    EXPECT_FALSE(gResetRequired);
    EXPECT_EQ(gShownPage, &frame);
  }
  OnSaveAndResetHotKey();
  ListedLines(gSaveResetPage, kSaveResetListKey);
  SaveAndResetConfirmed(frame_item, nullptr);
  EXPECT_FALSE(Quitting());
  EXPECT_FALSE(ReadVariable(kBiosEventLogName, kSetupVendorGuid));
  EXPECT_EQ(Cached(question::kFastBoot)[0], kOn);
  EXPECT_THAT(machine.firmware.VariableWrites(), IsEmpty());
  // The form told the user why, once for each attempt; the setup adds no box of its own.
  EXPECT_THAT(messages, SizeIs(4));
  for (const std::u16string& message : messages) EXPECT_TRUE(message.starts_with(u"Submit error"));
}

TEST_F(ExitActions, AFailedWriteShowsAnErrorAndStays) {
  Set(question::kFastBoot, BytesOf(UINT8{kOn}));
  machine.firmware.FilterWrites(
      [](const sim::Variable& variable) { return variable.name == u"Setup" ? EFI_DEVICE_ERROR : EFI_SUCCESS; });
  messages.clear();
  StartLoop();
  // The error box comes over the page, with one Ok that leads back to it.
  const auto error_then_back = [this] {
    ASSERT_TRUE(Until([] { return BoxShows(kBoxTitle) == "ERROR"; }));
    Settle();
    EXPECT_EQ(gShownPage, gMessageBoxPage);
    EXPECT_EQ(BoxShows(kBoxText), "The settings could not be saved (Device Error). Setup stays open.");
    EXPECT_FALSE(BoxHas(kBoxCancel));
    machine.keyboard->Press(kEnter);
    ASSERT_TRUE(Until([this] { return gShownPage == &frame; }));
    EXPECT_FALSE(Quitting());
  };

  Ask(ConfirmSaveAndExit, "Save & Exit Setup");
  machine.keyboard->Press(kEnter);
  error_then_back();

  // The same from F10's page, whose Ok has the focus: nothing logged, no reset.
  const auto f10_then_error = [&] {
    InLoop(OnSaveAndResetHotKey);
    ASSERT_TRUE(Until([] { return gSaveResetPage && gShownPage == gSaveResetPage; }));
    Settle();
    machine.keyboard->Press(kEnter);
    error_then_back();
    EXPECT_FALSE(gResetRequired);
  };
  f10_then_error();
  EXPECT_FALSE(ReadVariable(kBiosEventLogName, kSetupVendorGuid));

  // The settings saved but the change log not: that is told too, and no reset follows.
  machine.firmware.FilterWrites([](const sim::Variable& variable) {
    return variable.name == kBiosEventLogName ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  });
  f10_then_error();

  // A copy of the settings too large for the store is not kept in silence either.
  machine.firmware.FilterWrites([](const sim::Variable& variable) {
    return variable.name == u"UserDefaults" ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
  });
  Ask(ConfirmSaveUserDefaults, "Save Values as User Defaults");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([] { return BoxShows(kBoxTitle) == "ERROR"; }));
  Settle();
  EXPECT_EQ(BoxShows(kBoxText), "The settings could not be saved (Out of Resources). Setup stays open.");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([this] { return gShownPage == &frame; }));
  EXPECT_FALSE(ReadVariable(u"UserDefaults", board::kSetupStateGuid));
  // The box is the setup's own, not the one that serves the POST.
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(ExitActions, TheBootOrderPageWritesOptionNumbersAndTheCacheFollows) {
  const UINT16 disabled = SummarizeBootOptions().disabled_number;
  ASSERT_EQ(ReadArray<UINT16>(GetCachedVariable(var::kBootOrder)), (Numbers{1, 2, disabled}));
  EditedBootOrder() = {2, 1, disabled};
  gFrontPage = &front;
  // The boot-order page's back button asks first; Ok writes the order.
  StartLoop();
  Ask(
      [] {
        MENU_ITEM back{.category = ItemCategory::Graphical};
        ConfirmBootOrderLeave(back, nullptr);
      },
      "Save & Exit Setup");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([this] { return gShownPage == &front; }));
  EXPECT_EQ(StoredOrder(), (Numbers{2, 1, 3}));
  EXPECT_EQ(ReadArray<UINT16>(GetCachedVariable(var::kBootOrder)), (Numbers{2, 1, disabled}));
  EXPECT_THAT(EditedBootOrder(), IsEmpty());

  // A later save keeps that order.
  SaveAllValues();
  EXPECT_EQ(StoredOrder(), (Numbers{2, 1, 3}));
}

TEST_F(ExitActions, PreviousValuesTakeTheStoredLanguageAsLongAsItIs) {
  gStoredLanguageValue = {'f', 'r', '-', 'F', 'R', 0};
  CarryOutMessageOk(MessageResult::LoadPreviousValues);
  EXPECT_EQ(gPlatformLangCache, "fr-FR");
}

TEST(EventLog, AValueFromOutsideIsReadOnlyAsFarAsItGoes) {
  const auto bytes = [](std::u16string_view text) { return ToBuffer(ElementBytes(text)); };
  const std::pair<Buffer, std::vector<std::u16string>> cases[] = {
      {{}, {}},
      {bytes(std::u16string_view(u"[t]\0a [1]->[2]\0", 15)), {u"[t]", u"a [1]->[2]"}},
      {bytes(u"no terminator"), {u"no terminator"}},
      {Buffer{'a', 0, 'b'}, {u"a"}},  // Half a character at the end.
      {bytes(std::u16string_view(u"\0\0", 2)), {u"", u""}},
  };
  for (const auto& [stored, lines] : cases) EXPECT_EQ(SplitEventLog(stored), lines);
}

TEST(ChangeLog, NumbersAndBlanks) {
  EXPECT_EQ(FormatNumericValue(16, 0x1F), u"1F");
  EXPECT_EQ(FormatNumericValue(10, 1000), u"1000");
  std::u16string text = u"   Fast Boot";
  TrimLeadingBlanks(text);
  EXPECT_EQ(text, u"Fast Boot");
}

}  // namespace
