// The advanced mode's frame on the simulated board, with the board's own setup forms: its tabs, pages and panel as a
// user meets them by keys and pointer, and a picture of every tab for people to look at.
#include <gmock/gmock.h>

#include <string>

#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/variables/defaults.h"
#include "gui/events/menu_events.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/frame/tabs.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/system/board_profile.h"
#include "gui/system/system_info.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/pointer_driver.h"
#include "resources/images.h"
#include "resources/string_ids.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/text/font_table.h"
#include "toolkit/widgets/widget.h"

namespace {

using testing::ElementsAre;
using testing::Not;

struct Screen {
  UINT32 width;
  UINT32 height;
  const char* language = "en-US";
};

// Lossy on purpose of printing and comparing: a character outside ASCII becomes one question mark,
// so different Japanese labels of equal length look the same.
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// Brings up the whole setup on a simulated machine for one screen size and language, and serves as
// the application's pointer source itself. Input goes to the simulated keyboard and pointer, and
// nothing happens until Settle lets simulated time pass.
class FrameTest : public testing::TestWithParam<Screen>, public CPointerSource {
 protected:
  FrameTest() {
    // The layout is designed for 1024 by 768; a height of 600 gives a vertical scale of 0.78125.
    // The scales are global, so the destructor puts them back to 1 for later tests.
    gHorizontalScale = static_cast<float>(GetParam().width) / 1024;
    gVerticalScale = static_cast<float>(GetParam().height) / 768;
    EXPECT_TRUE(CRootControl::GetInstance().UseDisplay(*machine.screen->Protocol()));
    LoadGuiFonts();
    LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid);
    driver_->SetRange(driver_, 0, 0, GetParam().width, GetParam().height);
    driver_->Open(driver_, kAllPointingDevices);
    // From now on the application's loop calls this object's Poll and OnLoopPass, which forward to
    // the pointer driver opened above.
    application.SetPointerSource(this);

    CView& layer = *CView::Create(CRootControl::GetInstance().GetView());
    layer.SetBounds(0, 0, GetParam().width, GetParam().height);
    gPageLayer = &layer;
    UpdateVersionStrings();
    BuildAdvancedFrame();
    ShowPage(gAdvancedFrame, static_cast<MENU_ITEM*>(nullptr));
    // The application's loop runs inside the simulated firmware, so it advances during the Settle
    // calls. The first one lets the new frame come up before a tab is chosen, the second lets the
    // start tab's page open.
    machine.firmware.Start([this] { application.Run(); });
    Settle();
    SelectTabByFormId(frame_form::kStartTab);
    Settle();
  }
  ~FrameTest() override {
    // Runs while the machine still exists, as members are destroyed after this body.
    FreeAdvancedFrame();
    gHorizontalScale = gVerticalScale = 1;
  }

  // Simulated time, not real waiting. The default is enough for a key to take effect but shorter
  // than a page's slide, so tests that need the page at rest pass 1s.
  void Settle(sim::Duration time = 300ms) { machine.firmware.RunFor(time); }

  void Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
  }

  // Uses the rectangle at the time of the call, so a node that is still sliding gives a position
  // that is soon out of date.
  static sim::Position MiddleOf(const MENU_NODE& node) {
    const SkIRect rect = node.View()->GetRect();
    return {rect.centerX(), rect.centerY()};
  }

  // A node without a widget, or one whose value is not text, gives an empty string.
  static std::u16string TextOf(const MENU_NODE& node) {
    const CWidget* widget = node.widget.Get();
    const auto* text = widget ? std::get_if<std::u16string>(&widget->GetDisplayValue()) : nullptr;
    return text ? *text : std::u16string();
  }

  static std::vector<std::string> TabLabels() {
    std::vector<std::string> labels;
    for (MENU_NODE* tab : TabNodes()) labels.push_back(Narrow(TextOf(*tab)));
    return labels;
  }

  static MENU_NODE& HelpLine() { return *FindNodeByKey(gAdvancedFrame, frame_key::kHelpLine); }

  static const PAGE_INFO& PageOfForm(EFI_FORM_ID form_id) { return *FindPageByFormId(form_id); }

  // The rows of an engine page's body, by their first child's key.
  static std::vector<UINT32> RowKeys(MENU_NODE& page) {
    std::vector<UINT32> keys;
    for (MENU_NODE* row = FindPageContainer(&page)->first_child; row; row = row->next) keys.push_back(row->node_key);
    return keys;
  }

  const CView* Focused() const { return CInputRouter::GetInstance().Focus().GetFocus(); }

  // The control behind the row that holds the focus.
  const CONTROL_INFO* FocusedControl() const {
    // Null when no page is shown, when the page has no body, when the focus lies outside its rows,
    // or when the focused row has no item behind it.
    MENU_NODE* body = FindPageContainer(gShownEnginePage);
    for (MENU_NODE* row = body ? body->first_child : nullptr; row; row = row->next) {
      // The focus may sit on a view deep inside the row, so the search climbs from it through its
      // parents until it meets the row's own view.
      for (const CView* view = Focused(); view; view = view->GetParent()) {
        if (view == row->View()) return row->HasItem() ? row->item->control.get() : nullptr;
      }
    }
    return nullptr;
  }

  // The language is stored before the product and its setup data are loaded. The stored size
  // includes the terminator: 6 bytes for "en-US".
  struct Machine : SimBoard {
    Machine() : SimBoard({}, {{GetParam().width, GetParam().height}}) {
      StoreGlobal(u"PlatformLang", Bytes(reinterpret_cast<const UINT8*>(GetParam().language),
                                         std::char_traits<char>::length(GetParam().language) + 1));
      AnnounceConsoles();
      LoadProduct();
      EXPECT_EQ(ReloadSetupData(), EFI_SUCCESS);
    }
  };

  // Must stay ahead of driver_, whose initializer looks up a protocol that needs the running
  // machine.
  Machine machine;
  CApplication& application = CApplication::GetInstance();

 private:
  // Gives the application a state when position or buttons differ from the last report, and
  // EFI_NOT_READY otherwise. Wheel movement is fetched but does not count as a change.
  EFI_STATUS Poll(POINTER_STATE& state) override {
    INT32 wheel = 0;
    PointerButtons buttons{};
    driver_->Update(driver_);
    driver_->GetPosition(driver_, &state.x, &state.y, &wheel);
    driver_->GetButtons(driver_, &buttons);
    const std::tuple report(state.x, state.y, buttons);
    // The exchange stores the new report and compares the old one in a single step. The first
    // comparison is against zeros and the default button value.
    if (std::exchange(last_report_, report) == report) return EFI_NOT_READY;
    // Any button value other than the held primary button counts as released.
    state.left = buttons == PointerButtons::PrimaryHeld;
    return EFI_SUCCESS;
  }
  void OnLoopPass() override { driver_->OnLoopPass(this); }

  POINTER_DRIVER_PROTOCOL* driver_ = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  std::tuple<INT32, INT32, PointerButtons> last_report_;
};

// A suite of its own, so that the screens given to it do not multiply with the languages of
// FrameScreens.
class Frame : public FrameTest {};

TEST_P(Frame, ShowsATabForEachTopPageAndOpensTheStartTab) {
  EXPECT_THAT(TabLabels(),
              ElementsAre("My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"));
  EXPECT_EQ(gCurrentFormId, frame_form::kStartTab);
  ASSERT_TRUE(gShownEnginePage);
  EXPECT_TRUE(gShownEnginePage->View()->IsVisible());
  // A tab's page lies directly below the root, so it has no back row.
  EXPECT_NE(RowKeys(*gShownEnginePage).front(), page_key::kBackRow);
}

TEST_P(Frame, ArrowsAndThePointerSwitchTabs) {
  const std::vector<MENU_NODE*> tabs = TabNodes();
  ASSERT_GE(tabs.size(), 5u);
  const auto form_of = [](MENU_NODE* tab) { return TabDataOf(*tab->item)->form_id; };
  std::string& traces = machine.firmware.Machine().traces;
  // Counts the page openings traced since the last call and clears the trace, so each call covers
  // just the steps before it.
  const auto pages_shown = [&] {
    const std::string_view shown = "graphical setup: shows page";
    size_t count = 0;
    for (size_t at = traces.find(shown); at != std::string::npos; at = traces.find(shown, at + 1)) ++count;
    traces.clear();
    return count;
  };

  traces.clear();
  Press(sim::key::kRight);
  // The start tab, Main, has index 1, so one step to the right reaches index 2.
  EXPECT_EQ(gCurrentFormId, form_of(tabs[2]));
  // The tab that takes the focus opens its page once.
  EXPECT_EQ(pages_shown(), 1u);
  Press(sim::key::kLeft);
  EXPECT_EQ(gCurrentFormId, form_of(tabs[1]));
  // Keys typed while a page slides in each move one tab.
  machine.keyboard->Press(sim::key::kRight);
  machine.keyboard->Press(sim::key::kRight);
  Settle();
  EXPECT_EQ(gCurrentFormId, form_of(tabs[3]));
  // One page for the step to the left and two for the two steps to the right; the count was last
  // cleared before them.
  EXPECT_EQ(pages_shown(), 3u);

  machine.pointer->Click(MiddleOf(*tabs[4]));
  Settle(1s);  // The page before has faded out.
  EXPECT_EQ(gCurrentFormId, form_of(tabs[4]));
  EXPECT_EQ(FindPageNodeByFormId(form_of(tabs[4])), gShownEnginePage);
  // Only the shown page is visible.
  for (MENU_NODE* page = FindNodeByKey(gAdvancedFrame, frame_key::kPageList)->first_child; page; page = page->next) {
    // Entries without a view cannot be seen and are passed over.
    if (page->View()) EXPECT_EQ(page->View()->IsVisible(), page == gShownEnginePage);
  }
}

// The arrow opens the next tab once: opened a second time, its page would stop sliding as soon as it began.
TEST_P(Frame, AnArrowSlidesTheNextTabsPageIn) {
  Press(sim::key::kRight);
  CWidget* page = gShownEnginePage->widget.Get();
  // Both classes are accepted as page containers, and this check has to come before the cast,
  // which verifies nothing itself.
  ASSERT_TRUE(page && (page->IsKindOf(&kPageContainerClass) || page->IsKindOf(&kSetupPageContainerClass)));
  // Press has let 300 ms pass, so this looks at the middle of the slide. A page opened twice would
  // already stand still here.
  EXPECT_TRUE(static_cast<CPageContainer*>(page)->IsSliding());
  Settle(1s);
  EXPECT_FALSE(static_cast<CPageContainer*>(page)->IsSliding());
}

TEST_P(Frame, ASubPageHasABackRowAndItsTabReopensIt) {
  // The form must be present in the board's setup data, as the result is dereferenced without a
  // check. Pages that are not live are skipped, since they may carry the same form id.
  const PAGE_INFO& security = *std::ranges::find_if(
      gSetupData.pages, [](const PAGE_INFO& page) { return page.IsLive() && page.form_id == 10100; });
  OpenSetupPage(security.id);
  Settle();
  ASSERT_EQ(gCurrentFormId, 10100);
  // The engine's form actions act on the page the user is on.
  EXPECT_EQ(gCurrentPageId, security.id);
  ASSERT_EQ(RowKeys(*gShownEnginePage).front(), page_key::kBackRow);
  MENU_NODE& back = *FindNodeByKey(gShownEnginePage, frame_key::kBackButton);
  // The back row names the page it leads to, here the tab's own page.
  EXPECT_THAT(Narrow(TextOf(back)), testing::HasSubstr("Main"));

  // Away to another tab and back: the tab opens the page last opened under it.
  machine.pointer->Click(MiddleOf(*TabNodes()[4]));
  Settle(1s);  // The page slides in.
  EXPECT_NE(gCurrentFormId, 10100);
  EXPECT_EQ(gCurrentPageId, gShownEnginePage->item->page_id);
  machine.pointer->Click(MiddleOf(*FindTabByFormId(frame_form::kStartTab)));
  Settle(1s);
  EXPECT_EQ(gCurrentFormId, 10100);

  // Looked up again on the page now shown, because two tab switches lie between this and the
  // earlier lookup.
  MENU_NODE& back_button = *FindNodeByKey(gShownEnginePage, frame_key::kBackButton);
  machine.pointer->Click(MiddleOf(back_button));
  Settle();
  EXPECT_EQ(gCurrentFormId, frame_form::kStartTab);
  // Going back moves the engine's current page too, not just the frame's form.
  EXPECT_EQ(gCurrentPageId, security.parent_id);
}

TEST_P(Frame, ARetiredPageIsFoundNeitherByIdNorByForm) {
  const PAGE_INFO& tool = PageOfForm(frame_form::kTool);
  // Makes sure that the page has a node, so that the failed lookups below result from the
  // retirement and not from a page that was never built.
  BuildSetupPageTree(tool);
  ASSERT_TRUE(FindPageNodeByFormId(frame_form::kTool));
  RetireSetupPage(tool);
  EXPECT_EQ(FindPageNode(tool.id), nullptr);
  EXPECT_EQ(FindPageNodeByFormId(frame_form::kTool), nullptr);
  // Setup entered again builds new nodes, which must not be taken for the retired one.
  FreeAdvancedFrame();
  // The retired node is remembered until the frame is freed, and the list must end with it. The
  // fixture's destructor frees the frame once more, so FreeAdvancedFrame has to bear a second
  // call.
  EXPECT_THAT(gRemovedPageNodes, testing::IsEmpty());
}

// The expected text comes from the focused control's own help string, so the test does not depend
// on which rows the board's forms begin with.
TEST_P(Frame, TheHelpLineFollowsTheFocus) {
  std::vector<const CONTROL_INFO*> visited;
  for (int step = 0; step < 2; ++step) {
    const CONTROL_INFO* control = FocusedControl();
    ASSERT_TRUE(control) << "step " << step;
    const std::u16string help = GetHiiString(control->hii_handle, control->help_id).value_or(u"");
    EXPECT_FALSE(help.empty());
    EXPECT_EQ(TextOf(HelpLine()), help) << "step " << step;
    visited.push_back(control);
    Press(sim::key::kDown);
  }
  // Without this the test would also pass if the down key left the focus where it was.
  EXPECT_NE(visited[0], visited[1]);
}

TEST_P(Frame, TextRowsOfDashesAreLinesWithoutValues) {
  MENU_NODE& main = *FindPageNodeByFormId(frame_form::kStartTab);
  int separators = 0;
  for (MENU_NODE* row = FindPageContainer(&main)->first_child; row; row = row->next) {
    if (!row->first_child || row->first_child->node_key != page_key::kSeparator) continue;
    ++separators;
    EXPECT_EQ(row->first_child->widget_kind, WidgetKind::Separator);
    // An ordinary row has its value beside the prompt; a line must have no second child.
    EXPECT_EQ(row->first_child->next, nullptr);
  }
  // The number comes from the start tab's form in the board's setup data and changes with it.
  EXPECT_EQ(separators, 2);
}

TEST_P(Frame, ThePanelHasTwoReadingsToALineAndRefreshesOneAtATime) {
  MENU_NODE& column = *FindNodeByKey(gAdvancedFrame, frame_key::kMonitorColumn);
  std::vector<UINT32> keys;
  for (MENU_NODE* row = column.first_child; row; row = row->next) keys.push_back(row->node_key);
  using namespace panel_key;
  EXPECT_THAT(keys,
              ElementsAre(kTitleRow, kTitleRow, kHalfRow, kHalfRow, kHalfRow, kHalfRow, kFullRow, kSeparator, kTitleRow,
                          kHalfRow, kHalfRow, kFullRow, kSeparator, kTitleRow, kHalfRow, kHalfRow, kFullRow));

  // A board whose readings name what was asked for; the voltage of the processor cannot be had.
  const BOARD_PROFILE board = gBoardProfile;
  // Each reading becomes a letter from its number: 2 gives "reading C", 13 gives "reading N". For
  // the core voltage the function reports success but leaves the text alone, and the panel must
  // then show N/A.
  gBoardProfile.get_system_info_text = [](UINT32 info, CHAR16** text, UINT64*) {
    if (info != kInfoCoreVoltage) ReplaceText(text, u"reading " + std::u16string(1, u'A' + info));
    return EFI_SUCCESS;
  };
  EXPECT_EQ(EngineText(str::kCpuFrequencyReading), u"N/A");
  MENU_ITEM& panel = *FindNodeByKey(gAdvancedFrame, frame_key::kMonitorPanel)->item;
  // Starts the cycle at its first row, whatever ticks the running frame has already made.
  gMonitorRefreshPosition = 0;
  RefreshHardwareMonitorRow(panel, nullptr);
  // One tick fetches one row: the processor's frequency is new while the 3.3 V reading, further
  // down the cycle, is still N/A.
  EXPECT_EQ(EngineText(str::kCpuFrequencyReading), u"reading C");
  EXPECT_EQ(EngineText(str::kReading3V3), u"N/A");
  for (int tick = 1; tick < kMonitorRefreshRows; ++tick) RefreshHardwareMonitorRow(panel, nullptr);
  EXPECT_EQ(EngineText(str::kReading3V3), u"reading N");
  EXPECT_EQ(EngineText(str::kCoreVoltageReading), u"N/A");
  // After the last row the position rests at the end of the cycle; it is the following tick that
  // wraps it.
  EXPECT_EQ(gMonitorRefreshPosition, kMonitorRefreshRows);

  // The twelfth tick draws the panel again with the new texts, and starts over.
  RefreshHardwareMonitorRow(panel, nullptr);
  // That tick has also fetched the first row of the new cycle, hence 1 and not 0.
  EXPECT_EQ(gMonitorRefreshPosition, 1);
  Settle();
  // The search stops at the first full-width value, which belongs to the panel's first section.
  const MENU_NODE* reading = FindNodeByKey(gAdvancedFrame, panel_key::kFullValue);
  EXPECT_EQ(TextOf(*reading), u"N/A");  // The processor's core voltage.
  const MENU_NODE* voltage = nullptr;
  for (const MENU_NODE* row = FindNodeByKey(gAdvancedFrame, frame_key::kMonitorColumn)->first_child; row;
       row = row->next) {
    // Overwritten by each full-width row in turn, so the loop ends with the last one. Its first
    // child is the label and the next one the value.
    if (row->node_key == kFullRow) voltage = row->first_child->next;
  }
  EXPECT_EQ(TextOf(*voltage), u"reading N");
  // The profile is global and would carry the fake function into later tests. The checks since the
  // copy are all EXPECT, so a failed one does not skip this line.
  gBoardProfile = board;
}

// The text is formatted once and stored for all languages, not just the current one: "%03d" pads
// 12 to "012".
TEST_P(Frame, SetHiiStringPrintfStoresTheTextInEveryLanguage) {
  ASSERT_EQ(SetHiiStringPrintf(gEngineHiiHandle, str::kReading5V, u"%d.%03d V", 5, 12), EFI_SUCCESS);
  for (const char* language : {"en-US", "de-DE", "ja-JP", "ko-KR"}) {
    EXPECT_EQ(GetHiiString(gEngineHiiHandle, str::kReading5V, language), u"5.012 V") << language;
  }
}

// The same tests at full height and on a lower screen, where the vertical scale is below 1.
INSTANTIATE_TEST_SUITE_P(Screens, Frame, testing::Values(Screen{1024, 768}, Screen{1024, 600}), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

// Every tab as it looks, for people to compare with the rest of the setup.
class FrameScreens : public FrameTest {};

// Saves a picture of each tab and checks along the way that the tab opens its form and that its
// label fits, which translated labels put to the test.
TEST_P(FrameScreens, EveryTabIsSaved) {
  const std::vector<MENU_NODE*> tabs = TabNodes();
  for (size_t i = 0; i < tabs.size(); ++i) {
    machine.pointer->Click(MiddleOf(*tabs[i]));
    Settle(600ms);
    // The favourites tab is the favourites page's own.
    const EFI_FORM_ID form_id = TabDataOf(*tabs[i]->item)->form_id;
    if (form_id != frame_form::kFavorites) EXPECT_EQ(gCurrentFormId, form_id);
    // Nothing of the tab bar reaches past its end.
    const SkIRect bar = FindNodeByKey(gAdvancedFrame, frame_key::kTabBar)->View()->GetRect();
    // The tab's right edge is compared with the bar's own, so a bar too narrow for its tabs fails
    // for the first tab that sticks out, with its label in the message.
    EXPECT_LE(tabs[i]->View()->GetRect().right(), bar.right()) << Narrow(TextOf(*tabs[i]));
    machine.screen->SavePng("frame_" + std::string(GetParam().language) + "_" + std::to_string(GetParam().width) + "x" +
                            std::to_string(GetParam().height) + "_tab" + std::to_string(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FrameScreens,
                         testing::Values(Screen{1024, 600}, Screen{1024, 768}, Screen{1024, 768, "fr-FR"},
                                         Screen{1024, 768, "zh-cht"}, Screen{1024, 768, "chs"},
                                         Screen{1024, 768, "ja-JP"}, Screen{1024, 768, "de-DE"},
                                         Screen{1024, 768, "es-ES"}, Screen{1024, 768, "ru-RU"},
                                         Screen{1024, 768, "ko-KR"}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.language) + "_" +
                                              std::to_string(info.param.width) + "x" +
                                              std::to_string(info.param.height);
                           // Test names may hold letters, digits and underscores but no hyphens,
                           // so "zh-cht" becomes "zhcht". Language and size together keep the
                           // names unique, as the same size occurs with many languages.
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
