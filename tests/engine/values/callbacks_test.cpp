#include "engine/browser_data.h"
#include "engine/host.h"
#include "engine/installed_passwords.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/values/driver_calls.h"
#include "engine/values/form_browser.h"
#include "engine/values/questions.h"
#include "platform/owners.h"
#include "platform/variables.h"
#include "tests/engine/values/adapter.h"
#include "tests/engine/values/recorded_setup.h"

using namespace adapter_forms;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const EFI_FORM_BROWSER2_PROTOCOL* Browser() { return LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(); }

// The anonymous store, as a driver reads it during a callback.
std::u16string Retrieve() {
  UINTN size = 0;
  EXPECT_EQ(Browser()->BrowserCallback(Browser(), &size, nullptr, true, nullptr, nullptr), EFI_BUFFER_TOO_SMALL);
  std::vector<CHAR16> text(size / sizeof(CHAR16));
  EXPECT_EQ(Browser()->BrowserCallback(Browser(), &size, text.data(), true, nullptr, nullptr), EFI_SUCCESS);
  return text.data();
}

EFI_STATUS Set(std::u16string blocks, const EFI_GUID& guid = config_store::kGuid,
               const CHAR16* name = config_store::kName) {
  UINTN size = 0;
  return Browser()->BrowserCallback(Browser(), &size, blocks.data(), false, &guid, name);
}

using Callbacks = AdapterTest;

TEST_F(Callbacks, ChangingPassesTheNewValueWhileTheStoreShowsTheOld) {
  adapter.config[config_store::offset::kMode] = 1;
  EnterSetup();
  std::vector<std::tuple<EFI_BROWSER_ACTION, int, char16_t>> seen;
  adapter.on_callback = [&](const Adapter::Call& call) {
    EXPECT_EQ(call.type, IfrType::Uint8);
    const std::u16string store = Retrieve();
    EXPECT_TRUE(store.starts_with(u"OFFSET=0&WIDTH=1A&VALUE="));
    seen.emplace_back(call.action, call.value->u8, store.back());
    return EFI_SUCCESS;
  };
  EXPECT_EQ(Change(question::kMode, {2}), EFI_SUCCESS);
  EXPECT_THAT(seen, ElementsAre(std::tuple(EFI_BROWSER_ACTION_CHANGING, 2, u'1'),
                                std::tuple(EFI_BROWSER_ACTION_CHANGED, 2, u'2')));
  EXPECT_EQ(adapter.config[config_store::offset::kMode], 1);
  EXPECT_EQ(Set(u"OFFSET=0&WIDTH=1&VALUE=00"), EFI_UNSUPPORTED) << "outside any call";
}

TEST_F(Callbacks, TheDriversAnswerDecidesWhatIsStored) {
  EnterSetup();
  const struct {
    EFI_STATUS answer;
    UINT8 stored;
    int calls;
  } cases[] = {{EFI_ACCESS_DENIED, 0, 1}, {EFI_UNSUPPORTED, 0, 1}, {EFI_NOT_FOUND, 8, 1}, {EFI_SUCCESS, 8, 2}};
  for (const auto& row : cases) {
    SetVariableValue(Question(question::kLevel).variable, config_store::offset::kLevel, Buffer{0});
    int calls = 0;
    adapter.on_callback = [&](const Adapter::Call& call) {
      if (++calls == 1) ++call.value->u8;
      return row.answer;
    };
    EXPECT_EQ(Change(question::kLevel, {7}), row.answer);
    EXPECT_THAT(Shown(question::kLevel), ElementsAre(row.stored)) << row.answer;
    EXPECT_EQ(calls, row.calls);
  }
}

TEST_F(Callbacks, ListsAndTextsGoToTheDriverAndBack) {
  EnterSetup();
  adapter.on_callback = [&](const Adapter::Call& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    if (call.type == IfrType::Buffer) std::swap(call.value->ref.QuestionId, call.value->ref.FormId);
    if (call.type == IfrType::String) {
      const auto typed = machine.hii.String(adapter.hii_handle, call.value->string).value();
      call.value->string = NewStringAllLanguages(adapter.hii_handle, typed + u" and more");
    }
    return EFI_SUCCESS;
  };
  Change(question::kOrder, {1, 0, 2, 0, 3, 0});
  Change(question::kName, TextField(u"abc", 8));
  EXPECT_EQ(Shown(question::kName), TextField(u"abc and ", 8));
  EXPECT_THAT(Shown(question::kOrder), ElementsAre(2, 0, 1, 0, 3, 0));
}

TEST_F(Callbacks, APasswordIsPassedAsTypedAndEncodedOnce) {
  EnterSetup();
  EFI_STRING_ID passed = 0;
  std::u16string text;
  adapter.on_callback = [&](const Adapter::Call& call) {
    passed = call.value->string;
    text = machine.hii.String(adapter.hii_handle, passed).value();
    return EFI_SUCCESS;
  };
  const CONTROL_INFO& control = Question(question::kPassword);
  Buffer encoded = DuplicateEncodedPassword(u"secret", 40);
  SaveControlOldString(control, u"secret");
  Change(question::kPassword, encoded);
  EXPECT_EQ(text, u"secret");
  EXPECT_EQ(machine.hii.String(adapter.hii_handle, passed), u"");
  EXPECT_EQ(Shown(question::kPassword), encoded);

  // An encoded password may hold what looks like a terminator.
  encoded[2] = encoded[3] = 0;
  SetVariableValue(var::kEngineSettings, 0, encoded);
  CallControlCallback(control, question::kPassword, CALLBACK_ACTION_RETRIEVE);
  EXPECT_EQ(Shown(question::kPassword), encoded);
}

TEST_F(Callbacks, AReloadTakesANewValueOrElseAsksTheDriver) {
  EnterSetup();
  std::vector<EFI_BROWSER_ACTION> actions;
  adapter.on_callback = [&](const Adapter::Call& call) {
    actions.push_back(call.action);
    return EFI_UNSUPPORTED;
  };
  adapter.config[config_store::offset::kLevel] = 4;
  EXPECT_EQ(ReloadControlValue(Question(question::kLevel)), EFI_SUCCESS);
  EXPECT_THAT(actions, IsEmpty());

  // The note of a change that never happened must not be taken for this question's.
  SaveControlOldValue(&Question(question::kMode));
  ReloadControlValue(Question(question::kLevel));
  EXPECT_THAT(actions, ElementsAre(EFI_BROWSER_ACTION_RETRIEVE));
  EXPECT_THAT(Shown(question::kLevel), ElementsAre(4));
}

TEST_F(Callbacks, RequestsReachTheSetupOrTheShownPageAndThoseItLinksTo) {
  WriteVariable(limits_store::kName, limits_store::kGuid, kStoredRuntime, Buffer{0, 0});
  EnterSetup();
  gCurrentPageId = Question(question::kMode).page_id;
  const struct {
    EFI_BROWSER_ACTION_REQUEST request;
    bool stored, shown;
    std::string setup_call;
  } cases[] = {{EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, true, true, ""},
               {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, false, false, ""},
               {EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT, true, true, "leave page"},
               {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, false, false, "leave page"},
               {EFI_BROWSER_ACTION_REQUEST_RESET, false, true, "confirm reset"},
               {EFI_BROWSER_ACTION_REQUEST_SUBMIT, false, true, "confirm save"},
               {EFI_BROWSER_ACTION_REQUEST_EXIT, false, true, "confirm exit"},
               {EFI_BROWSER_ACTION_REQUEST_RECONNECT, false, true, ""}};
  UINT8 value = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.request);
    ++value;
    adapter.on_callback = [&](const Adapter::Call& call) {
      if (call.action == EFI_BROWSER_ACTION_CHANGING) *call.request = row.request;
      return EFI_SUCCESS;
    };
    for (const auto id : {question::kDeep, question::kLow, question::kLevel}) Change(id, {value});
    EXPECT_EQ(std::exchange(gRecordedSetup.calls, ""), row.setup_call);
    EXPECT_EQ(adapter.config[config_store::offset::kDeep] == value, row.stored);
    EXPECT_EQ(Shown(question::kDeep)[0] == value, row.shown);
    EXPECT_EQ(Shown(question::kLevel)[0] == value, row.shown);
    EXPECT_THAT(Shown(question::kLow), ElementsAre(value));
    EXPECT_THAT(*ReadVariable(limits_store::kName, limits_store::kGuid), ElementsAre(0, 0));
  }
}

TEST_F(Callbacks, FormRequestsCopeWithAnAbsentOrShortVariable) {
  EnterSetup();
  gCurrentPageId = Question(question::kMode).page_id;
  const auto request = [&](EFI_BROWSER_ACTION_REQUEST request) {
    adapter.on_callback = [=](const Adapter::Call& call) { return *call.request = request, EFI_SUCCESS; };
    CallControlCallback(Question(question::kGo), question::kGo, CALLBACK_ACTION_CHANGE);
  };
  Change(question::kHigh, {7});
  request(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD);
  request(EFI_BROWSER_ACTION_REQUEST_FORM_APPLY);
  EXPECT_EQ(ReadVariable(limits_store::kName, limits_store::kGuid), (Buffer{0, 7}));

  WriteVariable(limits_store::kName, limits_store::kGuid, kStoredRuntime, Buffer{1});
  request(EFI_BROWSER_ACTION_REQUEST_FORM_APPLY);
  request(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD);
  EXPECT_EQ(ReadVariable(limits_store::kName, limits_store::kGuid), Buffer{1});
  EXPECT_THAT(Shown(question::kHigh), ElementsAre(7));
}

using FormBrowser = AdapterTest;

TEST_F(FormBrowser, ADriverSetsBlocksOfTheWorkingCopy) {
  adapter.config[config_store::offset::kMode] = 1;
  EnterSetup();
  adapter.on_callback = [&](const Adapter::Call& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    EXPECT_EQ(Set(u"OFFSET=19&WIDTH=1&VALUE=7&OFFSET=0001&WIDTH=0001&VALUE=01"), EFI_SUCCESS);
    EXPECT_EQ(Set(u"OFFSET=0&WIDTH=1&VALUE=09&OFFSET=19&WIDTH=2&VALUE=0000"), EFI_INVALID_PARAMETER);
    EXPECT_EQ(SetBrowserData(Buffer{0x34, 0x12}, port_store::kGuid, port_store::kName), EFI_SUCCESS);
    EXPECT_EQ(Set(u"OFFSET=0&WIDTH=1&VALUE=01", limits_store::kGuid, limits_store::kName), EFI_NOT_FOUND);
    return EFI_SUCCESS;
  };
  const Buffer stored = adapter.config;
  CallControlCallback(Question(question::kGo), question::kGo, CALLBACK_ACTION_CHANGE);
  EXPECT_THAT(Shown(question::kMode), ElementsAre(1));
  EXPECT_THAT(Shown(question::kFlag), ElementsAre(1));
  EXPECT_THAT(Shown(question::kDeep), ElementsAre(7));
  EXPECT_THAT(Shown(question::kPort), ElementsAre(0x34, 0x12));
  EXPECT_EQ(adapter.config, stored);
  EXPECT_FALSE(gCallbackActive || gInBrowserCall);
}

TEST_F(FormBrowser, AWholeOrderIsSetAsItIs) {
  EnterSetup();
  const Buffer order = {2, 0, 0, 0, 6, 0, 1, 0, 0, 0};
  const ScopedValue in_callback(gCallbackActive, true);
  for (const VariableIndex index : {var::kBootOrder, var::kLegacyOrder, var::kDriverOrder}) {
    // As on a board whose forms declare the order as a buffer store.
    VARIABLE_INFO& info = *GetVariableInfo(index);
    info.flags &= ~VARIABLE_FLAG_PLAIN;
    info.hii_handle = adapter.hii_handle;
    gVariableCache.Assign(index, Buffer(order.size()));
    gValuesChanged = false;
    EXPECT_EQ(Set(u"OFFSET=0&WIDTH=A&VALUE=00000001000600000002", info.guid, info.name), EFI_SUCCESS);
    EXPECT_EQ(GetCachedVariable(index), order) << index;
    EXPECT_TRUE(gValuesChanged);
  }
}

TEST_F(FormBrowser, ReplacesAnEarlierOneAndSendsOnlyFormsOutsideTheSetup) {
  EFI_HANDLE other = nullptr;
  EFI_FORM_BROWSER2_PROTOCOL earlier{};
  InstallProtocol(other, &earlier);
  EnterSetup();
  EXPECT_EQ(HandlesWith(EFI_FORM_BROWSER2_PROTOCOL::kGuid), HandlesWith(POST_SERVICES_PROTOCOL::kGuid));

  const auto send = [](const EFI_HII_HANDLE* handles) {
    return Browser()->SendForm(Browser(), handles, 1, nullptr, 0, nullptr, nullptr);
  };
  EXPECT_EQ(send(nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(send(&gEngineHiiHandle), EFI_NOT_FOUND);
  {
    gRecordedSetup.run = [&] {
      EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
      EXPECT_THAT(gSendFormHandles, ElementsAre(adapter.hii_handle));
      return EFI_ABORTED;
    };
    const RaisedTpl caller(TPL_CALLBACK);
    EXPECT_EQ(send(&adapter.hii_handle), EFI_ABORTED);
    EXPECT_THAT(gSendFormHandles, IsEmpty());
    EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
  }
  EXPECT_THAT(messages, IsEmpty());

  gInGraphicalSetup = true;
  EXPECT_EQ(send(&adapter.hii_handle), EFI_UNSUPPORTED);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with(u"SendForm Unsupported: "));
}

}  // namespace
