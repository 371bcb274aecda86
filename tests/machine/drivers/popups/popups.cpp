// A notice service whose notice is every kind of POST popup, one after the other. It traces each result, and in the end
// asks for nothing.
#include "platform/debug.h"
#include "platform/protocols/post_notice.h"
#include "platform/protocols/post_services.h"
#include "platform/services.h"
#include "platform/uefi/global_variables.h"
#include "platform/uefi/text_console.h"
#include "platform/variables.h"
#include "popup_texts/ids.h"
#include "popup_texts/package.h"
#include "resources/string_ids.h"

namespace {

// Registers its own string package when the notice is asked, then runs six popup functions in a
// fixed order, each of which calls the POST services and traces the outcome. The functions share
// gTexts, either by passing it to the service along with string IDs or by resolving the IDs to
// text first. That makes the registration in Ask a precondition for all of them.
EFI_HII_HANDLE gTexts = nullptr;

std::u16string Text(EFI_STRING_ID id) {
  const auto language = ReadVariable(u"PlatformLang", kGlobalVariableGuid);
  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  // Starts as zeros, so a lookup that writes nothing gives an empty string. GetString takes the
  // size in bytes, here 256 for 128 characters including the terminator.
  CHAR16 text[128] = {};
  UINTN size = sizeof(text);
  strings->GetString(strings, reinterpret_cast<const char*>(language->data()), gTexts, id, text, &size, nullptr);
  return text;
}

void ShowMenu(const POST_SERVICES_PROTOCOL& post) {
  POST_MENU_ITEM items[] = {{text::kDisk},
                            {.text = text::kNetwork, .kind = PostMenuItemKind::Disabled},
                            {POST_MENU_ITEM::kSeparator},
                            {text::kDrive}};
  // The count of 4 passed below includes the disabled entry and the separator. A menu that writes
  // no selection is traced as 0.
  UINT16 selection = 0;
  const EFI_STATUS status = post.ShowPostMenu(gTexts, text::kMenuTitle, text::kMenuHelp, items, 4, &selection);
  Trace("popups: menu %r %d\n", status, selection);
}

void ShowForm(const POST_SERVICES_PROTOCOL& post) {
  // Each array is one longer than the limit given in its item, 12 and 8 characters, to leave room
  // for the terminator. Raise both together. The items point at these arrays, and the trace reads
  // them after the form returns.
  CHAR16 name[13] = u"disk";
  CHAR16 password[9] = u"";
  POST_TEXT_ENTRY_ITEM items[] = {{text::kName, 12, CharacterClass::Any, false, name},
                                  {text::kPassword, 8, CharacterClass::Digits, true, password}};
  const EFI_STATUS status = post.ShowPostTextEntryForm(gTexts, text::kFormTitle, items, 2, nullptr);
  Trace("popups: form %r %s %s\n", status, name, password);
}

void ShowTimedBox(const POST_SERVICES_PROTOCOL& post) {
  EFI_EVENT timer = nullptr;
  const EFI_STATUS status =
      post.ShowPostTimedMessageBox(Text(text::kTimedTitle).c_str(), Text(text::kTimedText).c_str(), 1, &timer);
  // Stall counts microseconds, so this waits 1.1 seconds before the keyboard is read.
  gBS->Stall(1'100'000);
  // Spins until a key can be read. Reading takes the key out of the queue, so it is not left over
  // for the next popup. The status traced afterwards is the one from opening the box.
  for (EFI_INPUT_KEY key; EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key));) continue;
  Trace("popups: timed %r\n", status);
}

void ShowInfoBox(const POST_SERVICES_PROTOCOL& post) {
  // One box runs through three calls: Open receives the address of this pointer, and Update and
  // Close are given the same address.
  void* box = nullptr;
  // Zeroed because the update loop runs until scan_code is no longer 0. A key reported with scan
  // code 0 therefore does not end it.
  POST_HOT_KEY key{};
  post.ShowPostInfoBox(InfoBoxOperation::Open, Text(text::kInfoTitle).c_str(), Text(text::kInfoText).c_str(),
                       Text(text::kInfoFooter).c_str(), 0, &box, nullptr);
  while (key.scan_code == 0) post.ShowPostInfoBox(InfoBoxOperation::Update, nullptr, nullptr, nullptr, 60, &box, &key);
  const EFI_STATUS status = post.ShowPostInfoBox(InfoBoxOperation::Close, nullptr, nullptr, nullptr, 0, &box, nullptr);
  Trace("popups: info %r %x\n", status, key.scan_code);
}

void ShowQuestion(const POST_SERVICES_PROTOCOL& post) {
  UINT8 answer = 0;
  const EFI_STATUS status = post.ShowPostMessageBox(Text(text::kQuestionTitle).c_str(), Text(text::kQuestion).c_str(),
                                                    kMessageBoxYesNo, &answer);
  Trace("popups: question %r %d\n", status, answer);
}

void ShowAlert(const POST_SERVICES_PROTOCOL& post) {
  // The captions stay string IDs, while the title and the text are resolved by Text before the
  // call. The 3 passed as the count must match the entries here.
  constexpr EFI_STRING_ID kButtons[] = {str::kYes, str::kNo, str::kCancel};
  UINT8 answer = 0;
  const EFI_STATUS status =
      post.ShowPostMessageBoxEx(Text(text::kAlertTitle).c_str(), Text(text::kAlert).c_str(), nullptr,
                                kMessageStyleAlert | kMessageStyleClearScreen, kMessageBoxCallerButtons, kButtons, 3,
                                nullptr, 0, &answer, nullptr);
  Trace("popups: alert %r %d\n", status, answer);
}

EFI_STATUS EFIAPI Ask(UINT8*) {
  // The package list has to be in the database before the first popup, since gTexts is null until
  // then. The results of the popups do not affect the status returned.
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(text::kPackageList), nullptr,
                           &gTexts);
  const auto& post = *LocateProtocol<POST_SERVICES_PROTOCOL>();
  // The last four stay on the screen, so each is larger than the one before or clears it.
  for (const auto show : {ShowMenu, ShowForm, ShowTimedBox, ShowInfoBox, ShowQuestion, ShowAlert}) show(post);
  return EFI_SUCCESS;
}

POST_NOTICE_PROTOCOL gNotice = {.PendingAlways = 1, .Ask = Ask, .Show = []() EFIAPI {}};
POST_NOTICE_CHECK_PROTOCOL gCheck = {[](POST_NOTICE_PROTOCOL*) EFIAPI { return EFI_SUCCESS; }};

}  // namespace

EFI_STATUS PopupsEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  InstallProtocol(image, &gNotice);
  return InstallProtocol(image, &gCheck);
}
