// The settings-profile page over a plain page, with a USB stick and a stand-in for the component that makes and
// reads the profiles: saving, loading, the folders of the stick and the listing file.
#include "gui/profiles/profile_page.h"
#include "gui/files/directory.h"

#include "gui/dialogs/edit_box_dialog.h"
#include "gui/dialogs/message_box.h"
#include "gui/files/drives.h"
#include "tests/gui/dialogs/dialog_fixture.h"
#include "tests/gui/profiles/profiles.forms.h"
#include "tests/sim/devices/disk.h"

using namespace sim::key;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr UINT32 kPathLine = 700426;
constexpr UINT32 kFileList = 700432;
constexpr UINT32 kMessageText = 66;

Buffer Text(std::string_view text) { return ToBuffer(ElementBytes(text)); }

// What the component gives and what it was given.
struct Component {
  Buffer exported = Text("profile bytes");
  INT64 import_result = 0;
  std::vector<Buffer> imported;
};
Component gComponent;

INT64 EFIAPI ProfileCallback(UINT64 mode, UINTN* size, void** buffer) {
  if (mode == 0) {
    gComponent.imported.push_back(ToBuffer(BytesAt(*buffer, *size)));
    return gComponent.import_result;
  }
  // The export comes from the pool, as the page frees it there; an empty export gives nothing at all.
  *buffer = gComponent.exported.empty() ? nullptr : CopyToPool<void>(gComponent.exported).release();
  *size = gComponent.exported.size();
  return 0;
}

class ProfilePageTest : public DialogTest {
 protected:
  ProfilePageTest() {
    gComponent = {};
    machine.hii.Add(profiles_forms::kPackageList, nullptr);
    EXPECT_EQ(InitHiiSetupData(), EFI_SUCCESS);
    EXPECT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
    EXPECT_EQ(BuildVariableCache(), EFI_SUCCESS);
  }

  void Launch() {
    Run([this] { launched = LaunchSettingsProfiles(ProfileCallback); });
    ASSERT_TRUE(Until([] { return gProfilePage && gShownPage == gProfilePage; }));
    Settle();
  }

  // The text of the box that the last key brought up; Enter answers it.
  std::string Answer() {
    EXPECT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
    Settle();
    const std::string text = Shown(gMessageBoxPage, kMessageText);
    machine.keyboard->Press(kEnter);
    Settle();
    return text;
  }

  void TypeName(sim::Key key, std::u16string_view name) {
    machine.keyboard->Press(key);
    ASSERT_TRUE(Until([] { return gShownPage == gEditBoxPage; }));
    Settle();
    machine.keyboard->TypeSlowly(name);
    ASSERT_TRUE(Until([this] { return machine.keyboard->Pending() == 0; }));
    Settle();
    machine.keyboard->Press(kEnter);
  }

  // Tab goes from the drive list to the folder's list, which keeps the focus after each choice there.
  void ChooseFile(size_t row) {
    if (!Node(gProfilePage, kFileList)->widget->IsFocused()) {
      machine.keyboard->Press(kTab);
      Settle();
    }
    for (size_t i = 0; i < row; ++i) machine.keyboard->Press(kDown);
    Settle();
    machine.keyboard->Press(kEnter);
  }

  std::vector<std::u16string> FileLines() {
    MENU_NODE* list = Node(gProfilePage, kFileList);
    return list->item->DataAs<LIST_ITEM_DATA>()->texts;
  }

  std::optional<Buffer> File(std::u16string_view path) { return stick.Files().Content(path); }

  std::optional<EFI_STATUS> launched;
  sim::Disk stick{{.bus = sim::Bus::Usb}};
};

// The mend of F2: the export comes first; without bytes the older profile stays as it was.
TEST_F(ProfilePageTest, F2ReplacesAProfileOnlyWithTheBytesOfANewExport) {
  stick.Files().AddFile(u"\\SAVED.REZ", Text("an older and longer profile"));
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  Launch();

  TypeName(F(2), u"saved");
  EXPECT_EQ(Answer(), "BIOS settings saved: fs0:\\saved.REZ");
  EXPECT_EQ(File(u"\\SAVED.REZ"), Text("profile bytes")) << "the older file is replaced, its tail too";

  gComponent.exported.clear();
  TypeName(F(2), u"saved");
  EXPECT_EQ(Answer(), "V.A. Riruriv failed to save the profile.");
  EXPECT_EQ(File(u"\\SAVED.REZ"), Text("profile bytes"));

  // A drive that fills up keeps the older profile too, and no temporary file is left.
  gComponent.exported = Buffer(80 << 20, 1);
  TypeName(F(2), u"saved");
  EXPECT_EQ(Answer(), "V.A. Riruriv failed to save the profile.");
  EXPECT_EQ(File(u"\\SAVED.REZ"), Text("profile bytes"));
  EXPECT_EQ(File(u"\\saved.$$$"), std::nullopt);

  stick.Files().write_protected = true;
  gComponent.exported = Text("new");
  TypeName(F(2), u"saved");
  EXPECT_EQ(Answer(), "USB flash drive with NTFS format is not supported.");
  EXPECT_EQ(File(u"\\SAVED.REZ"), Text("profile bytes"));
}

// The mend of Ctrl+F2: a listing replaces an older, longer one whole.
TEST_F(ProfilePageTest, CtrlF2ReplacesAnOlderListingWhole) {
  stick.Files().AddFile(u"\\now_setting.txt", Buffer(16 << 10, '#'));
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  Launch();
  TypeName(Control(F(2)), u"now");
  EXPECT_EQ(Answer(), "BIOS settings saved: fs0:\\now_setting.txt");
  const Buffer listing = *File(u"\\now_setting.txt");
  ASSERT_GE(listing.size(), 2u);
  EXPECT_EQ(ReadAt<char16_t>(listing), u'\xFEFF');
  const std::vector<char16_t> characters = ReadArray<char16_t>(listing);
  const std::u16string text(characters.begin() + 1, characters.end());
  EXPECT_EQ(text.find(u'\x2323'), text.npos) << "no old tail";
  // The time stamp and one line for each setting that is shown, with the chosen option's text.
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find(u"\r\n", start)) != text.npos; start = end + 2) {
    lines.push_back(Narrow(text.substr(start, end - start)));
  }
  ASSERT_EQ(Narrow(text.substr(text.size() - 2)), "\r\n");
  EXPECT_THAT(lines[0], testing::MatchesRegex(R"(\[2024/03/15 1[0-9]:[0-9]{2}:[0-9]{2}\])"));
  // Every line holds a prompt and its value; the choices of one page are listed in their order, a hidden one left out
  // and a greyed one kept.
  for (const std::string& line : std::vector(lines.begin() + 1, lines.end())) {
    EXPECT_THAT(line, testing::MatchesRegex(R"(.+ \[.*\])"));
  }
  const auto first = std::ranges::find(lines, "First [Quiet]");
  ASSERT_NE(first, lines.end()) << Narrow(text);
  ASSERT_GE(lines.end() - first, 4);
  EXPECT_THAT(std::vector(first, first + 4),
              ElementsAre("First [Quiet]", "Second [Slow]", "Third [Off]", "Greyed [Locked]"));
  EXPECT_EQ(std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("Hidden"); }),
            lines.end());
}

TEST_F(ProfilePageTest, FoldersAreEnteredAndLeftAndOnlyProfilesAndFoldersAreListed) {
  for (const std::u16string_view name : {u"\\one\\two\\B.REZ", u"\\one\\two\\c.rez", u"\\one\\two\\D.TXT"}) {
    stick.Files().AddFile(name, Text("1234"));
  }
  stick.Files().AddDirectory(u"\\one\\two\\three");
  stick.Files().AddFile(u"\\A.REZ", Text("12345"));
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  Launch();
  EXPECT_EQ(Shown(gProfilePage, kPathLine), "File Path: fs0:\\");
  const auto names = [this] {
    std::vector<std::string> shown;
    for (const std::u16string& line : FileLines()) shown.push_back(Narrow(line.substr(line.find_last_of(u' ') + 1)));
    return shown;
  };
  EXPECT_THAT(names(), ElementsAre("one", "A.REZ"));
  EXPECT_THAT(Narrow(FileLines()[1]),
              testing::MatchesRegex(R"([0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2} +5 +A\.REZ)"));
  EXPECT_THAT(Narrow(FileLines()[0]), HasSubstr("<DIR>"));

  ChooseFile(0);
  ASSERT_TRUE(Until([] { return gProfilePath == u"fs0:\\one\\"; }))
      << Narrow(gProfilePath) << Narrow(FileLines()[0]) << Node(gProfilePage, kFileList)->widget->IsFocused();
  Settle();
  ChooseFile(1);  // Below "..".
  ASSERT_TRUE(Until([] { return gProfilePath == u"fs0:\\one\\two\\"; }));
  Settle();
  EXPECT_THAT(names(), ElementsAre("..", "B.REZ", "c.rez", "three"));
  EXPECT_EQ(Shown(gProfilePage, kPathLine), "File Path: fs0:\\one\\two\\");
  ChooseFile(0);
  ASSERT_TRUE(Until([] { return gProfilePath == u"fs0:\\one\\"; }));
  EXPECT_EQ(ParentFolder(u"fs0:\\"), u"fs0:\\");
}

// The mend of the folder choice: a name of the drive's that would overrun the path is refused.
TEST_F(ProfilePageTest, ANameThatDoesNotFitThePathIsRefused) {
  std::u16string deep = u"\\";
  while (deep.size() + 5 + 120 < kProfilePathCapacity) deep += std::u16string(120, u'd') + u"\\";
  stick.Files().AddDirectory(deep + std::u16string(120, u'e'));
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  Launch();
  gProfilePath = u"fs0:" + deep;
  ListProfileFiles();
  Settle();
  ChooseFile(1);
  EXPECT_EQ(Answer(), "V.A. Riruriv cannot open this entry: its path is too long.");
  EXPECT_EQ(gProfilePath, u"fs0:" + deep);
  EXPECT_LT(gProfilePath.size(), kProfilePathCapacity);
}

TEST_F(ProfilePageTest, ALoadedProfileGoesToTheComponentAndItsAnswerIsShown) {
  stick.Files().AddFile(u"\\A.REZ", Text("the profile"));
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  Launch();
  const std::pair<INT64, std::string> cases[] = {
      {0, "BIOS settings loaded successfully!"},
      {-1, "V.A. Riruriv failed to load the profile. \n(File has been damaged)"},
      {-2, "V.A. Riruriv failed to load the profile. \n(File is not for this platform)"},
      {-3, "V.A. Riruriv failed to load the profile. \n(File is not for this CPU family)"},
      {7, "V.A. Riruriv failed to load the profile."},
  };
  for (const auto& [result, text] : cases) {
    SCOPED_TRACE(result);
    gComponent.import_result = result;
    ChooseFile(0);
    EXPECT_EQ(Answer(), "Do you want to load the BIOS settings?");
    EXPECT_EQ(Answer(), text);
    EXPECT_EQ(gComponent.imported.back(), Text("the profile"));
  }
  // No keeps the settings as they are.
  const size_t loads = gComponent.imported.size();
  ChooseFile(0);
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  Settle();
  machine.keyboard->Press(kRight);
  Settle();
  machine.keyboard->Press(kEnter);
  Settle();
  EXPECT_EQ(gComponent.imported.size(), loads);
}

TEST_F(ProfilePageTest, NoToTheExitQuestionKeepsThePageAndYesLeavesIt) {
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  Launch();
  machine.keyboard->Press(kEscape);
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  Settle();
  machine.keyboard->Press(kRight);
  Settle();
  machine.keyboard->Press(kEnter);
  Settle();
  EXPECT_EQ(gShownPage, gProfilePage);
  EXPECT_FALSE(launched);

  machine.keyboard->Press(kEscape);
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  Settle();
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([this] { return launched.has_value(); }));
  EXPECT_EQ(*launched, EFI_SUCCESS);
  Settle();
  EXPECT_EQ(gShownPage, home);
}

TEST_F(ProfilePageTest, WithoutAUsbDriveThePageDoesNotOpen) {
  stick.Unplug();
  sim::Disk disk;
  Run([this] { launched = LaunchSettingsProfiles(ProfileCallback); });
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  Settle();
  EXPECT_THAT(Shown(gMessageBoxPage, kMessageText), HasSubstr("Please ensure that USB flash drive"));
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([this] { return launched.has_value(); }));
  EXPECT_EQ(*launched, EFI_LOAD_ERROR);
}

}  // namespace

namespace {

// Without the graphical setup there is no screen for the page, whose loop would then never end.
TEST(ProfilePage, DoesNotOpenOutsideTheGraphicalSetup) {
  sim::Firmware firmware;
  sim::Disk stick{{.bus = sim::Bus::Usb}};
  ASSERT_FALSE(gPageLayer);
  EXPECT_EQ(LaunchSettingsProfiles(ProfileCallback), EFI_NOT_READY);
}

}  // namespace
