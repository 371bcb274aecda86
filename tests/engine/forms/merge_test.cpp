#include "engine/forms/merge.h"

#include <gmock/gmock.h>

#include "engine/forms/formset_parser.h"
#include "engine/forms/links.h"
#include "engine/forms/package_changes.h"
#include "engine/setup_data_blob.h"
#include "engine/text/hii_strings.h"
#include "engine/values/form_browser.h"
#include "engine/values/questions.h"
#include "engine/values/save.h"
#include "engine/variables/defaults.h"
#include "platform/variables.h"
#include "tests/engine/forms/links.forms.h"
#include "tests/engine/forms/neighbour.forms.h"
#include "tests/engine/forms/sample.forms.h"
#include "tests/engine/forms/sample_updated.forms.h"
#include "tests/sim/hii/packages.h"
#include "tests/support/sim_board.h"

namespace {

using testing::ElementsAre;
using testing::Optional;
namespace question = sample_forms::question;

class Merge : public testing::Test {
 protected:
  // As if the build had seen both form sets. Its pages are told from parsed ones by their access class.
  void BuildIntoSetupData() {
    SETUP_DATA data = *ParseSetupData(machine.setup_data);
    for (const Bytes package : {Bytes(sample_forms::kFormPackage), Bytes(neighbour_forms::kFormPackage)}) {
      const auto parsed = ParseFormset({kPlaceholderHandle, std::make_shared<const Buffer>(ToBuffer(package))}, data);
      data.formsets.back().package_length = package.size();
      data.pages[parsed.pages[0]].controls[0]->flags |= CONTROL_FLAG_ACCESS;
    }
    machine.setup_data = SerializeSetupData(data);
  }

  void Start(Bytes sample_list = sample_forms::kPackageList) {
    machine.PowerOn();
    if (!sample_list.empty()) sample = machine.hii.Add(sample_list);
    machine.hii.Add(neighbour_forms::kPackageList);
    ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);
  }

  void UpdateSample() {
    gHiiDatabase->UpdatePackageList(gHiiDatabase, sample, sim::AsPackageList(sample_updated_forms::kPackageList));
  }

  static std::optional<PageId> SampleId(EFI_FORM_ID form) {
    return FindPageByFormsetAndForm(sample_forms::kFormsetGuid, form);
  }
  static PAGE_INFO& Sample(EFI_FORM_ID form = 1) { return gSetupData.pages.at(SampleId(form).value()); }
  static PAGE_INFO& Neighbour() {
    return gSetupData.pages.at(FindPageByFormsetAndForm(neighbour_forms::kFormsetGuid, 9).value());
  }
  static ControlPtr Question(EFI_QUESTION_ID id) {
    for (const ControlPtr& control : Sample().controls) {
      if (control->IsQuestion(id)) return control;
    }
    throw std::runtime_error("no such question");
  }
  static Buffer ValueOf(EFI_QUESTION_ID id) { return GetCachedValue(GetValuePlace(*Question(id)).value()); }
  static void Set(EFI_QUESTION_ID id, const Buffer& value) {
    const ValuePlace place = GetValuePlace(*Question(id)).value();
    ASSERT_EQ(SetVariableValue(place.variable, place.offset, value), EFI_SUCCESS);
  }

  SimBoard machine{{BoardPart::SetupForms}};
  EFI_HII_HANDLE sample = nullptr;
};

TEST_F(Merge, FormSetsThatLinkToEachOtherMakeNoCircleOfParents) {
  Start();
  EXPECT_EQ(Question(question::kAway)->destination, Neighbour().id);
  EXPECT_EQ(Neighbour().controls[1]->destination, Sample().id);
  EXPECT_EQ(Neighbour().parent_id, Sample().id);
  EXPECT_EQ(Sample().parent_id, gForeignFormsetParentPage);
  EXPECT_EQ(Sample().flags, PAGE_FLAG_FOREIGN | PAGE_FLAG_EXCLUDED);
  EXPECT_EQ(GetHiiString(sample, Sample().title_id), u"Sample");
}

TEST_F(Merge, APageHangsUnderALinkOnlyWhileThatExistsAndClosesNoCircle) {
  Start();
  const PageId inner = Neighbour().controls[0]->destination;
  gForeignFormsetParentPage = inner;
  gHiiDatabase->UpdatePackageList(gHiiDatabase, sample, sim::AsPackageList(sample_forms::kPackageList));
  ApplyHiiChanges();
  EXPECT_EQ(Neighbour().parent_id, kTopPage);

  gForeignFormsetParentPage = kTopPage;
  ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);
  ASSERT_EQ(Neighbour().parent_id, Sample().id);
  gHiiDatabase->RemovePackageList(gHiiDatabase, sample);
  ApplyHiiChanges();
  EXPECT_EQ(Neighbour().parent_id, kTopPage);
}

TEST_F(Merge, ALinkFollowsItsDevicePathThenItsFormSetAndElseStaysOnItsPage) {
  Start({});
  static constexpr UINT8 kPciRoot[] = {2, 1, 12, 0, 0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0, 0x7F, 0xFF, 4, 0};
  EFI_HANDLE driver = nullptr;
  gBS->InstallProtocolInterface(&driver, &EFI_DEVICE_PATH_PROTOCOL::kGuid, EFI_NATIVE_INTERFACE,
                                const_cast<UINT8*>(kPciRoot));
  machine.hii.Add(links_forms::kPackageList);
  machine.hii.Add(sample_forms::kPackageList, driver);
  ApplyHiiChanges();

  const PAGE_INFO& page = gSetupData.pages[FindPageByFormsetAndForm(links_forms::kFormsetGuid, 1).value()];
  std::vector<PageId> destinations;
  for (const ControlPtr& link : page.controls) destinations.push_back(link->destination);
  EXPECT_THAT(destinations,
              ElementsAre(Sample().id, Neighbour().controls[0]->destination, page.id, page.id, Sample(2).id));
}

TEST_F(Merge, SendFormMergesOnlyItsHandlesAndOffersOnlyTheFormSetThatItNames) {
  Start();
  const EFI_HII_HANDLE neighbour = Neighbour().hii_handle;
  gSendFormHandles = {sample};
  ASSERT_EQ(InitHiiSetupData(), EFI_SUCCESS);
  EXPECT_EQ(Sample().flags, 0u);
  EXPECT_EQ(FindPageByFormsetAndForm(neighbour_forms::kFormsetGuid, 9), std::nullopt);

  gSendFormHandles = {sample, neighbour};
  gSendFormFormsetGuid = neighbour_forms::kFormsetGuid;
  ASSERT_EQ(InitHiiSetupData(), EFI_SUCCESS);
  EXPECT_EQ(Sample().flags, PAGE_FLAG_EXCLUDED);
  EXPECT_EQ(Neighbour().flags, 0u);
}

TEST_F(Merge, QuestionsWithoutAStoreKeepValuesThatAreNeverSaved) {
  Start();
  const Buffer setup = ReadVariableByIndex(var::kSetup);
  EXPECT_THAT(ValueOf(question::kLoose), ElementsAre(0x34, 0x12));
  Set(question::kAlsoLoose, {1});
  EXPECT_THAT(ValueOf(question::kAlsoLoose), ElementsAre(1));
  EXPECT_THAT(ValueOf(question::kLoose), ElementsAre(0x34, 0x12));
  SaveAllValues();
  EXPECT_EQ(ReadVariableByIndex(var::kSetup), setup);
  EXPECT_FALSE(ReadVariable(u"Scratch", sample_forms::kFormsetGuid));
}

TEST_F(Merge, ARefreshEventReloadsItsQuestionUntilTheFormsClose) {
  Start();
  const VARIABLE_INFO store = *GetVariableInfo(Question(question::kCount)->variable);
  const auto store_and_signal = [&store](UINT8 fill) {
    WriteVariable(store.name, store.guid, store.attributes, Buffer(store.size, fill));
    SignalEventGroup(Guid("5A3C0001-0000-4000-8000-0000000000FF"));
  };
  store_and_signal(1);
  EXPECT_THAT(ValueOf(question::kCount), ElementsAre(1, 1));
  CloseForms();
  store_and_signal(2);
  EXPECT_THAT(ValueOf(question::kCount), ElementsAre(1, 1));
}

TEST_F(Merge, AnUnchangedFormSetKeepsItsBuildTimePages) {
  BuildIntoSetupData();
  Start();
  EXPECT_EQ(gSetupData.pages.size(), BuildTimeSetupData().pages.size());
  EXPECT_EQ(Sample().controls[0]->AccessClass(), 3);
  EXPECT_EQ(Sample().flags, 0u);
  EXPECT_THAT(ValueOf(question::kCount), ElementsAre(7, 0));
  EXPECT_EQ(GetVariableInfo(Question(question::kFlag)->variable)->hii_handle, sample);
}

TEST_F(Merge, AChangedFormSetIsParsedAfreshAndNoBuildTimePageMoves) {
  BuildIntoSetupData();
  Start(sample_updated_forms::kPackageList);
  const size_t built = BuildTimeSetupData().pages.size();
  EXPECT_THAT(ValueOf(sample_updated_forms::question::kLevel), ElementsAre(5));
  EXPECT_EQ(Sample().id, built - 7);
  EXPECT_EQ(SampleId(2), std::nullopt);
  EXPECT_EQ(Sample(3).id, built - 5);
  EXPECT_EQ(Sample(6).id, built);
  EXPECT_EQ(Neighbour().id, built - 2);
  EXPECT_EQ(Neighbour().controls[0]->AccessClass(), 3);
  EXPECT_EQ(gSetupData.pages[Neighbour().controls[0]->destination].form_id, 10);
}

TEST_F(Merge, ADriverAddsUpdatesAndRemovesItsForms) {
  Start({});
  const PageId neighbour = Neighbour().id;
  const auto count = [] { return GetVariableValueAs<UINT64>(var::kDynamicPageCount); };

  sample = machine.hii.Add(sample_forms::kPackageList);
  EXPECT_EQ(SampleId(1), std::nullopt);
  ApplyHiiChanges();
  const PageId main = Sample().id, third = Sample(3).id;
  EXPECT_THAT(count(), Optional(1));
  EXPECT_THAT(ValueOf(question::kCount), ElementsAre(7, 0));
  Set(question::kLoose, {5, 6});

  const ControlPtr held = Question(question::kCount);
  UpdateSample();
  UpdateSample();
  ApplyHiiChanges();
  EXPECT_EQ(Sample().id, main);
  EXPECT_EQ(Sample(3).id, third);
  EXPECT_EQ(Question(sample_updated_forms::question::kAdded)->destination, Sample(6).id);
  EXPECT_EQ(SampleId(2), std::nullopt);
  EXPECT_THAT(ValueOf(sample_updated_forms::question::kLevel), ElementsAre(5));
  EXPECT_THAT(ValueOf(question::kLoose), ElementsAre(5, 6));
  EXPECT_THAT(count(), Optional(1));
  EXPECT_EQ(held->hii_handle, nullptr);
  EXPECT_EQ(OpcodeAt(held->Opcode())->kind, IfrOp::Numeric);

  gHiiDatabase->RemovePackageList(gHiiDatabase, sample);
  ApplyHiiChanges();
  EXPECT_EQ(SampleId(1), std::nullopt);
  EXPECT_THAT(count(), Optional(0));
  EXPECT_EQ(Neighbour().id, neighbour);
  EXPECT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
}

TEST_F(Merge, ChangesBetweenTwoLooksAddUpToTheLatestState) {
  Start({});
  gHiiDatabase->RemovePackageList(gHiiDatabase, machine.hii.Add(sample_forms::kPackageList));
  ApplyHiiChanges();
  EXPECT_EQ(SampleId(1), std::nullopt);

  sample = machine.hii.Add(sample_forms::kPackageList);
  UpdateSample();
  ApplyHiiChanges();
  EXPECT_TRUE(SampleId(6));
  EXPECT_EQ(SampleId(2), std::nullopt);
}

TEST(BoardMerge, ItsFormsParsedAfreshHaveThePagesAndVariablesOfTheBuild) {
  SimBoard machine;
  SETUP_DATA built = *ParseSetupData(machine.setup_data);
  ++built.formsets.back().package_length;
  machine.setup_data = SerializeSetupData(built);
  machine.PowerOn();
  ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);

  ASSERT_EQ(gSetupData.pages.size(), built.pages.size());
  EXPECT_EQ(gSetupData.variables.size(), built.variables.size());
  const auto targets = [](const PAGE_INFO& page) {
    std::vector<std::pair<VariableIndex, PageId>> all;
    for (const ControlPtr& control : page.controls) all.emplace_back(control->variable, control->destination);
    return all;
  };
  for (size_t id = kTopPage + 1; id < built.pages.size(); ++id) {
    EXPECT_TRUE(gSetupData.pages[id].IsLive());
    EXPECT_EQ(targets(gSetupData.pages[id]), targets(built.pages[id])) << "page " << id;
  }
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
}

}  // namespace
