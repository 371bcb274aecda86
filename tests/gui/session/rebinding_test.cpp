// The pages on screen follow what changes under them while the setup runs: a driver replaces its forms, and the user
// deletes a boot option. Each test runs a whole session on the simulated board and acts as the driver and the user do.
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/variables/cache.h"
#include "gui/menu/special/special_rows.h"
#include "platform/device_path.h"
#include "platform/uefi/hii_config.h"
#include "tests/gui/session/card_changed.forms.h"
#include "tests/gui/session/modes.forms.h"
#include "tests/gui/session/modes_expanded.forms.h"
#include "tests/gui/session/option_deletion.forms.h"
#include "tests/gui/session/session.forms.h"
#include "tests/gui/session/user_session.h"
#include "tests/sim/bound_protocol.h"
#include "tests/sim/hii/packages.h"
#include "tests/support/stored_options.h"

// Of boot/options/option_list.h, whose list type has the name of the widgets' option lists.
void BuildBootOptionLists();

namespace {

using testing::ElementsAre;
namespace key = sim::key;

// The packages of the list other than its forms.
Buffer WithoutForms(Bytes list) {
  std::vector<Buffer> kept;
  std::vector<Buffer> packages = sim::SplitPackageList(sim::AsPackageList(list)).value();
  for (Buffer& package : packages) {
    if (sim::PackageType(package) != EFI_HII_PACKAGE_FORMS) kept.push_back(std::move(package));
  }
  return sim::MakePackageList(sim::AsPackageList(list)->PackageListGuid, kept);
}

struct Replacement {
  const char* name;
  bool removed_first;  // The driver takes its forms away, and brings the changed ones in a later pass of the loop.
};

class FormsReplaced : public UserSession, public testing::WithParamInterface<Replacement> {};

TEST_P(FormsReplaced, TheShownPageIsRebuiltWithTheNewQuestions) {
  machine.PowerOn();
  const EFI_HII_HANDLE card = machine.hii.Add(session_forms::kPackageList, nullptr);
  SendForm(card);
  ASSERT_EQ(gCurrentFormId, session_forms::form::kMain);
  EXPECT_THAT(ShownTexts(), ElementsAre("Speed", "Wiring"));
  // The user is on the first row when the driver acts.
  machine.pointer->Click(MiddleOf(*ShownRows()[0]));
  Settle();

  auto* const database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (GetParam().removed_first) {
    const Buffer bare = WithoutForms(session_forms::kPackageList);
    ASSERT_EQ(database->UpdatePackageList(database, card, sim::AsPackageList(bare)), EFI_SUCCESS);
    Settle();
  }
  ASSERT_EQ(database->UpdatePackageList(database, card, sim::AsPackageList(card_changed_forms::kPackageList)),
            EFI_SUCCESS);
  Settle();

  ASSERT_EQ(gCurrentFormId, card_changed_forms::form::kMain);
  const PAGE_INFO* shown = gShownEnginePage ? GetPageInfo(gShownEnginePage->item->page_id) : nullptr;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsLive());
  EXPECT_EQ(shown->hii_handle, card);
  EXPECT_THAT(ShownTexts(), ElementsAre("Speed", "Width", "Wiring"));
  EXPECT_TRUE(HoldsFocus(*ShownRows()[0]));

  // The new rows work: the link leads to the second form, and Esc comes back.
  machine.pointer->Click(MiddleOf(*ShownRows()[2]));
  Settle();
  EXPECT_EQ(gCurrentFormId, card_changed_forms::form::kWiring);
  EXPECT_THAT(ShownTexts(), ElementsAre("Lanes"));
  Press(key::kEscape);
  EXPECT_EQ(gCurrentFormId, card_changed_forms::form::kMain);
  EXPECT_THAT(ShownTexts(), ElementsAre("Speed", "Width", "Wiring"));
  Leave();
  EXPECT_THAT(results, ElementsAre(EFI_SUCCESS));
}

INSTANTIATE_TEST_SUITE_P(, FormsReplaced,
                         testing::Values(Replacement{"InOnePass", false}, Replacement{"RemovedThenAdded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the whole setup a driver's forms are reached from a link on the Advanced tab. The page on screen follows a
// replacement, and so does the link.
TEST_F(UserSession, ADriversPagesInTheFrameFollowItsNewForms) {
  machine.PowerOn();
  const EFI_HII_HANDLE card = machine.hii.Add(session_forms::kPackageList, nullptr);
  machine.keyboard->Press(key::kDelete);
  machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
  machine.firmware.RunFor(1s);
  ASSERT_TRUE(gInGraphicalSetup);
  ClickTab("Advanced");
  ClickRow("Card");
  EXPECT_THAT(ShownTexts(), ElementsAre("Speed", "Wiring"));

  auto* const database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto replace = [&](Bytes list) {
    ASSERT_EQ(database->UpdatePackageList(database, card, sim::AsPackageList(list)), EFI_SUCCESS);
    Settle();
  };
  replace(card_changed_forms::kPackageList);
  EXPECT_THAT(ShownTexts(), ElementsAre("Speed", "Width", "Wiring"));
  Press(key::kEscape);
  EXPECT_THAT(ShownTexts(), testing::Contains("Card"));

  replace(session_forms::kPackageList);
  ClickRow("Card");
  EXPECT_THAT(ShownTexts(), ElementsAre("Speed", "Wiring"));

  // The driver goes: the user is back on the tab, which links to it no more.
  ASSERT_EQ(database->RemovePackageList(database, card), EFI_SUCCESS);
  Settle();
  EXPECT_THAT(ShownTexts(), testing::Contains("Devices and Drivers"));
  EXPECT_THAT(ShownTexts(), testing::Not(testing::Contains("Card")));
  Leave();
}

// The language row is one of a template, whose rows carry texts of their own: a new language makes them afresh.
TEST_F(UserSession, ALanguageChosenOnItsRowShowsThePageInThatLanguage) {
  machine.PowerOn();
  machine.keyboard->Press(key::kDelete);
  machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
  machine.firmware.RunFor(1s);
  ASSERT_TRUE(gInGraphicalSetup);
  ASSERT_THAT(ShownTexts(), testing::Contains("System Language [English]"));
  Press(u'+');  // The language row has the focus when the tab opens.
  EXPECT_THAT(ShownTexts(), testing::Contains(testing::StartsWith("Langue du syst")));
  EXPECT_THAT(ShownTexts(), testing::Not(testing::Contains(testing::StartsWith("System Language"))));
  EXPECT_TRUE(HoldsFocus(*ShownRows()[4]));
  Leave();
}

// When nothing has the focus, as once a handler has made the rows afresh, a click on a row's control still gives
// it the keys that follow: here they pick another language.
TEST_F(UserSession, AClickedControlTakesTheKeysThoughNothingHadTheFocus) {
  machine.PowerOn();
  machine.keyboard->Press(key::kDelete);
  machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
  machine.firmware.RunFor(1s);
  ASSERT_TRUE(gInGraphicalSetup);
  const std::vector<std::string> before = ShownTexts();
  const auto language = std::find(before.begin(), before.end(), "System Language [English]");
  ASSERT_NE(language, before.end());
  CFocusManager& focus = CInputRouter::GetInstance().Focus();
  ASSERT_NE(focus.GetFocus(), nullptr);
  focus.KillFocus(*focus.GetFocus());

  Pick(*ShownRows()[language - before.begin()], 1);
  EXPECT_THAT(ShownTexts(), testing::Not(testing::Contains(testing::StartsWith("System Language"))));
  Leave();
}

// A driver that replaces its forms from the callback of its button, each time with the other of its two form sets.
class ModesDriver {
 public:
  explicit ModesDriver(sim::Hii& hii) {
    access_.ExtractConfig = sim::Method<&ModesDriver::ExtractConfig>::Call;
    access_.RouteConfig = sim::Method<&ModesDriver::RouteConfig>::Call;
    access_.Callback = sim::Method<&ModesDriver::Callback>::Call;
    path_.AppendNode(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(modes_forms::kFormsetGuid));
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, path_.Get());
    InstallProtocol(handle, access_.Interface());
    hii_handle = hii.Add(modes_forms::kPackageList, handle);
  }

  EFI_HII_HANDLE hii_handle = nullptr;
  int replacements = 0;

 private:
  EFI_STATUS ExtractConfig(const CHAR16*, const CHAR16**, CHAR16**) { return EFI_NOT_FOUND; }
  EFI_STATUS RouteConfig(const CHAR16*, const CHAR16**) { return EFI_NOT_FOUND; }
  EFI_STATUS Callback(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, IfrType, EFI_IFR_TYPE_VALUE*,
                      EFI_BROWSER_ACTION_REQUEST*) {
    if (question != modes_forms::question::kExpand) return EFI_UNSUPPORTED;
    if (action == EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
    const Bytes next =
        ++replacements % 2 ? Bytes(modes_expanded_forms::kPackageList) : Bytes(modes_forms::kPackageList);
    auto* const database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    return database->UpdatePackageList(database, hii_handle, sim::AsPackageList(next));
  }

  DevicePath path_;
  sim::Bound<EFI_HII_CONFIG_ACCESS_PROTOCOL, ModesDriver> access_{this};
};

// The button's handler runs on while its own page goes.
TEST_F(UserSession, ADriverThatReplacesItsFormsFromItsCallbackGetsThemShown) {
  machine.PowerOn();
  ModesDriver driver(machine.hii);
  SendForm(driver.hii_handle);
  EXPECT_THAT(ShownTexts(), ElementsAre("Expand", "Basic"));

  ClickRow("Expand");
  EXPECT_EQ(driver.replacements, 1);
  EXPECT_THAT(ShownTexts(), ElementsAre("Expand", "Basic", "Extra"));
  EXPECT_TRUE(HoldsFocus(*ShownRows()[0]));
  ClickRow("Expand");
  EXPECT_EQ(driver.replacements, 2);
  EXPECT_THAT(ShownTexts(), ElementsAre("Expand", "Basic"));
  Leave();
  EXPECT_THAT(results, ElementsAre(EFI_SUCCESS));
}

class OptionDeletion : public UserSession {
 protected:
  void SetUp() override {
    const char16_t* const names[] = {u"First", u"Second", u"Third", u"Fourth"};
    for (UINT16 number = 1; number <= 4; ++number) {
      LoadOption option = MakeOption(DevicePath().AppendFilePath(u"\\option.efi"));
      option.description = names[number - 1];
      StoreBootOption(number, option);
    }
    StoreOrder({1, 2, 3, 4});
    machine.PowerOn();
    // As the POST flow has done before any driver shows its forms.
    BuildBootOptionLists();
  }

  // Into the setup by Delete at power-on, and on to the board's page of boot option priorities.
  void OpenBootOptionPriorities() {
    machine.keyboard->Press(key::kDelete);
    machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
    Settle();
    ASSERT_TRUE(gInGraphicalSetup);
    ClickTab("Boot");
    ClickRow("Boot Option Priorities");
  }
};

// Each row deletes the option that it picks: committing a row's choice takes that very row away while its handler
// runs, and the rows that stay are numbered afresh.
TEST_F(OptionDeletion, RowsAreRenumberedAndTheFocusStaysInPlace) {
  const EFI_HII_HANDLE options = machine.hii.Add(option_deletion_forms::kPackageList, nullptr);
  SendForm(options);
  ASSERT_EQ(gCurrentFormId, option_deletion_forms::form::kMain);
  EXPECT_THAT(ShownTexts(),
              ElementsAre("Option 1 [Keep]", "Option 2 [Keep]", "Option 3 [Keep]", "Option 4 [Keep]", "Below"));

  Pick(*ShownRows()[1], 2);  // "Delete Boot0002"
  Press(key::kEnter);        // The message that says that it went.
  EXPECT_THAT(ShownTexts(), ElementsAre("Option 1 [Keep]", "Option 2 [Keep]", "Option 3 [Keep]", "Below"));
  EXPECT_THAT(ReadArray<UINT16>(gVariableCache.Value(var::kBootOrder)), ElementsAre(1, 3, 4));
  EXPECT_THAT(StoredOrder(), ElementsAre(1, 2, 3, 4)) << "storage follows only when the user saves";
  EXPECT_TRUE(HoldsFocus(*ShownRows()[1]));

  // The keys go on where the user was: '+' on the focused row steps its choice to "Delete Boot0001".
  Press(u'+');
  Press(key::kEnter);
  EXPECT_THAT(ShownTexts(), ElementsAre("Option 1 [Keep]", "Option 2 [Keep]", "Below"));
  EXPECT_THAT(ReadArray<UINT16>(gVariableCache.Value(var::kBootOrder)), ElementsAre(3, 4));
  EXPECT_TRUE(HoldsFocus(*ShownRows()[1]));

  // The last row goes: the focus takes the row before it.
  Pick(*ShownRows()[1], 4);  // "Delete Boot0004"
  Press(key::kEnter);
  EXPECT_THAT(ShownTexts(), ElementsAre("Option 1 [Keep]", "Below"));
  EXPECT_THAT(ReadArray<UINT16>(gVariableCache.Value(var::kBootOrder)), ElementsAre(3));
  EXPECT_TRUE(HoldsFocus(*ShownRows()[0]));
  Leave();
  EXPECT_THAT(results, ElementsAre(EFI_SUCCESS));
}

// The board's own pages: the deletion page takes an option away, and the pages that list the options number what is
// left when the user comes back to them.
TEST_F(OptionDeletion, TheBoardsPagesListOnlyTheOptionsThatAreLeft) {
  OpenBootOptionPriorities();
  EXPECT_THAT(ShownTexts(), ElementsAre("Boot Option #1 [First]", "Boot Option #2 [Second]", "Boot Option #3 [Third]",
                                        "Boot Option #4 [Fourth]", "Delete Boot Option"));

  ClickRow("Delete Boot Option");
  EXPECT_THAT(ShownTexts(), ElementsAre("Delete Boot Option [None]"));
  Pick(*ShownRows()[0], 2);  // Boot0002, "Second"
  Press(key::kEnter);        // The message that says that it went.
  EXPECT_TRUE(HoldsFocus(*ShownRows()[0]));
  EXPECT_THAT(ReadArray<UINT16>(gVariableCache.Value(var::kBootOrder)), ElementsAre(1, 3, 4));

  Press(key::kEscape);
  EXPECT_THAT(ShownTexts(), ElementsAre("Boot Option #1 [First]", "Boot Option #2 [Third]", "Boot Option #3 [Fourth]",
                                        "Delete Boot Option"));
  Press(key::kEscape);
  EXPECT_THAT(ShownTexts(), testing::IsSupersetOf({"First", "Third", "Fourth"}));
  EXPECT_THAT(ShownTexts(), testing::Not(testing::Contains("Second")));
  Leave();
}

// The rows made for the boot options, and the copies of the template that they show, go when the setup ends.
TEST_F(OptionDeletion, TheRowsOfTheBoardsOptionsGoWithTheSetup) {
  OpenBootOptionPriorities();
  std::vector<std::weak_ptr<CONTROL_INFO>> copies;
  for (MENU_NODE* row : ShownRows()) {
    if (const SPECIAL_ROW* special = FindSpecialRow(row)) copies.emplace_back(special->row_item.control);
  }
  ASSERT_EQ(copies.size(), 4U);

  Leave();
  for (const auto& copy : copies) EXPECT_TRUE(copy.expired());
}

}  // namespace
