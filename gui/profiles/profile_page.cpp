#include "gui/profiles/profile_page.h"

#include <array>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/edit_box_dialog.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/files/directory.h"
#include "gui/files/replace_file.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "gui/pages/page_looks.h"
#include "gui/profiles/settings_listing.h"
#include "gui/session/session.h"
#include "gui/system/system_info.h"
#include "platform/firmware_identity.h"
#include "platform/owners.h"
#include "platform/print.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/input_router.h"

namespace {

using enum WidgetKind;

namespace own {
constexpr UINT32 kRoot = 700416;
constexpr UINT32 kBackground = 700417;
constexpr UINT32 kDescription = 700418;
constexpr UINT32 kLogo = 700419;
constexpr UINT32 kTitle = 700420;
constexpr UINT32 kIcon = 700421;
constexpr UINT32 kFlash = 700422;
constexpr UINT32 kModel = 700423;
constexpr UINT32 kVersion = 700424;
constexpr UINT32 kDate = 700425;
constexpr UINT32 kPath = 700426;
constexpr UINT32 kDriveCaption = 700427;
constexpr UINT32 kFolderCaption = 700428;
constexpr UINT32 kDrivePanel = 700429;
constexpr UINT32 kFolderPanel = 700430;
constexpr UINT32 kDriveList = 700431;
constexpr UINT32 kFileList = 700432;
constexpr UINT32 kHelpPanel = 700433;
constexpr UINT32 kHelpIcon = 700434;
constexpr UINT32 kHelpCaption = 700435;
constexpr UINT32 kKeyHelp = 700436;
constexpr UINT32 kExitPanel = 700437;
constexpr UINT32 kExit = 700438;
}  // namespace own

namespace key {
constexpr UINT32 kRoot = 702464;
constexpr UINT32 kBackground = 702465;
constexpr UINT32 kDescription = 702466;
constexpr UINT32 kLogo = 702467;
constexpr UINT32 kTitle = 702468;
constexpr UINT32 kIcon = 702469;
constexpr UINT32 kFlash = 702470;
constexpr UINT32 kModel = 702471;
constexpr UINT32 kVersion = 702472;
constexpr UINT32 kDate = 702473;
constexpr UINT32 kPath = 702474;
constexpr UINT32 kDriveCaption = 702475;
constexpr UINT32 kFolderCaption = 702476;
constexpr UINT32 kDrivePanel = 702477;
constexpr UINT32 kFolderPanel = 702478;
constexpr UINT32 kDriveList = 702479;
constexpr UINT32 kFileList = 702480;
constexpr UINT32 kHelpPanel = 702481;
constexpr UINT32 kHelpIcon = 702482;
constexpr UINT32 kHelpCaption = 702483;
constexpr UINT32 kKeyHelp = 702484;
constexpr UINT32 kExitPanel = 702485;
constexpr UINT32 kExit = 702486;
}  // namespace key

namespace subtype {
constexpr ItemSubtype kRoot = 0x41007;  // Hears every key that no widget used.
}

namespace picture {
constexpr UINT16 kBackground = 2050;
constexpr UINT16 kIcon = 2051;
}  // namespace picture

constexpr std::u16string_view kProfileExtension = u".REZ";
constexpr std::u16string_view kProfileExtensionLower = u".rez";
constexpr std::u16string_view kListingSuffix = u"_setting.txt";
constexpr char16_t kSeparator = u'\\';

// What the lists hear on Esc.
constexpr INT32 kListEscape = -2;

// What the component's callback is asked to do, and what an import answers.
constexpr UINT64 kImportProfile = 0;
constexpr UINT64 kExportProfile = 1;
constexpr INT64 kImported = 0;
constexpr INT64 kProfileDamaged = -1;
constexpr INT64 kProfileNotForPlatform = -2;
constexpr INT64 kProfileNotForCpuFamily = -3;

constexpr UINT32 kControlKeys = EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED;

constexpr PAGE_RECORD kProfileRecords[] = {
    {OnProfilePageKey, kNoText, ValueType::None, PageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kBackground, key::kBackground},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kLogo, key::kLogo},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kTitle, key::kTitle},
    {nullptr, str::kProfilePageDescription, ValueType::Text, Label, own::kRoot, own::kDescription, key::kDescription},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kIcon, key::kIcon},
    {nullptr, str::kProfileFlash, ValueType::Text, Label, own::kRoot, own::kFlash, key::kFlash},
    {nullptr, str::kProfileModelLine, ValueType::Text, Label, own::kRoot, own::kModel, key::kModel},
    {nullptr, str::kProfileVersionLine, ValueType::Text, Label, own::kRoot, own::kVersion, key::kVersion},
    {nullptr, str::kProfileDateLine, ValueType::Text, Label, own::kRoot, own::kDate, key::kDate},
    {nullptr, str::kProfilePathLine, ValueType::Text, Label, own::kRoot, own::kPath, key::kPath},
    {nullptr, str::kProfileDrive, ValueType::Text, Label, own::kRoot, own::kDriveCaption, key::kDriveCaption},
    {nullptr, str::kProfileFolder, ValueType::Text, Label, own::kRoot, own::kFolderCaption, key::kFolderCaption},
    {nullptr, kNoText, ValueType::None, PageContainer, own::kRoot, own::kDrivePanel, key::kDrivePanel},
    {nullptr, kNoText, ValueType::None, PageContainer, own::kRoot, own::kFolderPanel, key::kFolderPanel},
    {nullptr, kNoText, ValueType::Option, DropDownList, own::kDrivePanel, own::kDriveList, key::kDriveList},
    {nullptr, kNoText, ValueType::Option, DropDownList, own::kFolderPanel, own::kFileList, key::kFileList},
    {nullptr, kNoText, ValueType::None, PageContainer, own::kRoot, own::kHelpPanel, key::kHelpPanel},
    {nullptr, kNoText, ValueType::None, Image, own::kHelpPanel, own::kHelpIcon, key::kHelpIcon},
    {nullptr, str::kProfileHelp, ValueType::Text, Label, own::kHelpPanel, own::kHelpCaption, key::kHelpCaption},
    {nullptr, str::kProfileKeyHelp, ValueType::Text, Label, own::kHelpPanel, own::kKeyHelp, key::kKeyHelp},
    {nullptr, kNoText, ValueType::None, PageContainer, own::kRoot, own::kExitPanel, key::kExitPanel},
    {OnProfileExitButton, str::kProfileExit, ValueType::Text, Button, own::kExitPanel, own::kExit, key::kExit},
};
static_assert(std::size(kProfileRecords) == 23);

constexpr UINT32 kPanelFill = 0xff0c171d;
constexpr UINT32 kPanelEdge = 0xff1a2d36;

#define PROFILE_IMAGE(key, left, top, width, height, index)                                         \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}},      \
      {key, {Property::Height, height}}, {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::ImageIndex, index}}, {key, {Property::Focusable, 0}}, EndOfNode(key)

#define PROFILE_PANEL(key, left, top, width, height)                                           \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}}, \
      {key, {Property::Height, height}}, {key, {Property::Background, kPanelFill}},            \
      {key, {Property::FocusedBackground, kPanelFill}}, {key, {Property::BorderColor, kPanelEdge}}, EndOfNode(key)

#define PROFILE_LIST(key, width, height)                                                                         \
  {key, {Property::Left, 0}}, {key, {Property::Top, 0}}, {key, {Property::Width, width}},                        \
      {key, {Property::Height, height}}, {key, {Property::LayoutWord1, height}},                                 \
      {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, 14}},                                   \
      {key, {Property::ListTextColor, look::kText}}, {key, {Property::ListBackground, kPanelFill}},              \
      {key, {Property::RowTextColor, look::kText}}, {key, {Property::RowBackground, kPanelFill}},                \
      {key, {Property::RowFocusedTextColor, look::kFocusedText}},                                                \
      {key, {Property::RowFocusedBackground, look::kAccent}}, {key, {Property::RowHoverTextColor, look::kText}}, \
      {key, {Property::RowHoverBackground, look::kButtonHover}},                                                 \
      {key, {Property::RowHoverFocusedTextColor, look::kFocusedText}},                                           \
      {key, {Property::RowHoverFocusedBackground, look::kSoftAccent}}, EndOfNode(key)

constexpr int kListHeight = 300;

constexpr LAYOUT_PROPERTY kProfileLayout[] = {
    // Tab goes round the two lists and the Exit button; the lists keep Up and Down.
    {key::kRoot, {Property::PageNavigationMode, PageNavigation::Horizontal}},
    PAGE_ROOT(key::kRoot),
    PROFILE_IMAGE(key::kBackground, 0, 0, 1024, 768, picture::kBackground),
    PROFILE_IMAGE(key::kLogo, 19, 15, 67, 14, image::kFrameSmallLogo),
    PROFILE_IMAGE(key::kTitle, 105, 14, 360, 19, image::kFrameTitle),
    PAGE_TEXT(key::kDescription, 47, 62, 930, 40, 14, look::kTitle),
    PROFILE_IMAGE(key::kIcon, 47, 108, 17, 17, picture::kIcon),
    PAGE_TEXT(key::kFlash, 69, 107, 400, 22, 14, look::kTitle),
    PAGE_TEXT(key::kModel, 105, 135, 250, 22, 14, look::kTitle),
    PAGE_TEXT(key::kVersion, 365, 135, 250, 22, 14, look::kTitle),
    PAGE_TEXT(key::kDate, 818, 135, 180, 22, 14, look::kTitle),
    PAGE_TEXT(key::kPath, 47, 175, 930, 22, 14, look::kTitle),
    PAGE_TEXT(key::kDriveCaption, 80, 206, 220, 22, 14, look::kQuietText),
    PAGE_TEXT(key::kFolderCaption, 315, 206, 400, 22, 14, look::kQuietText),
    PROFILE_PANEL(key::kDrivePanel, 90, 230, 180, kListHeight),
    PROFILE_PANEL(key::kFolderPanel, 320, 230, 660, kListHeight),
    PROFILE_LIST(key::kDriveList, 180, kListHeight),
    PROFILE_LIST(key::kFileList, 660, kListHeight),
    PROFILE_PANEL(key::kHelpPanel, 40, 585, 940, 105),
    PROFILE_IMAGE(key::kHelpIcon, 4, 5, 26, 26, image::kHelpIcon),
    PAGE_TEXT(key::kHelpCaption, 35, 9, 600, 22, 15, look::kTitle),
    PAGE_TEXT(key::kKeyHelp, 35, 34, 895, 68, 14, look::kQuietText),
    {key::kExitPanel, {Property::Left, 860}},
    {key::kExitPanel, {Property::Top, 30}},
    {key::kExitPanel, {Property::Width, 120}},
    {key::kExitPanel, {Property::Height, 35}},
    EndOfNode(key::kExitPanel),
    PAGE_DIALOG_BUTTON(key::kExit, 0, 0, 120, 35),
    kEndOfLayout,
};

#undef PROFILE_IMAGE
#undef PROFILE_PANEL
#undef PROFILE_LIST

PageItemChoice ProfileItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {subtype::kRoot};
    case own::kDriveList:
    case own::kFileList: {
      auto list = std::make_unique<LIST_ITEM_DATA>();
      list->on_list = record.own_id == own::kDriveList ? OnProfileDriveEvent : OnProfileFileEvent;
      return {graphical_item::kOtherTextList, std::move(list)};
    }
    case own::kExit: return {graphical_item::kText};
    default: return {record.text == kNoText ? 0 : graphical_item::kTitleText};
  }
}

std::vector<MENU_NODE> gProfileNodes;
SETTINGS_PROFILE_CALLBACK gProfileCallback = nullptr;
// A profile was applied while the page was open: the page under it shows the new values when it comes back.
bool gProfileApplied = false;

MENU_NODE* Node(UINT32 node_key) { return gProfilePage ? FindNodeByKey(gProfilePage, node_key) : nullptr; }

std::u16string Text(EFI_STRING_ID id) { return GetHiiString(kEnginePackage, id).value_or(u""); }

void SetPathLine() {
  SetHiiStringPrintf(gEngineHiiHandle, str::kProfilePathLine, u"%s%s", Text(str::kProfileFilePath), gProfilePath);
  if (MENU_NODE* path = Node(key::kPath)) RaiseDirtyLevel(path->dirty, dirty::kText);
}

void SetFixedLines() {
  SetHiiStringPrintf(gEngineHiiHandle, str::kProfileModelLine, u"%s %a", Text(str::kProfileModel),
                     gFirmwareIdentity.model);
  SetHiiStringPrintf(gEngineHiiHandle, str::kProfileVersionLine, u"%s %a%a", Text(str::kProfileVersion),
                     gFirmwareIdentity.version_major, gFirmwareIdentity.version_minor);
  SetHiiStringPrintf(gEngineHiiHandle, str::kProfileDateLine, u"%s%a", Text(str::kProfileDate), gFirmwareIdentity.date);
}

std::optional<DIRECTORY_LIST> ReadProfileFolder() {
  return ReadDirectoryList(gDriveList, gProfilePath, kProfileExtensionLower, kProfileExtension);
}

// The path stays within its room; a name of the drive's that would not fit is refused, and the user told.
bool Fits(std::u16string_view path) {
  if (path.size() < kProfilePathCapacity) return true;
  ShowMessageBoxIds(str::kProfileTitle, str::kProfilePathTooLong, kMessageBoxOk, nullptr);
  return false;
}

bool Accepted(UINT8 answer) { return answer == kMessageBoxAccepted; }

// The page comes back after each box; the boxes return to it themselves, this puts the focus where it was.
void ShowPageAgain(UINT32 focus_key) {
  MENU_NODE* focus = Node(focus_key);
  ShowPage(gProfilePage, focus && focus->HasItem() ? focus->item : nullptr);
}

void ShowNtfsBox() {
  ShowMessageBoxTexts(Text(str::kProfileNtfsTitle).c_str(), Text(str::kUsbDriveNtfsUnsupported).c_str(), kMessageBoxOk,
                      nullptr);
}

void ShowSaved(std::u16string_view path) {
  ShowMessageBoxText(str::kProfileSaved, Format(Text(str::kProfileSavedAt), path), kMessageBoxOk, nullptr);
}

EFI_STRING_ID ImportFailureText(INT64 result) {
  switch (result) {
    case kProfileDamaged: return str::kProfileDamaged;
    case kProfileNotForPlatform: return str::kProfileWrongPlatform;
    case kProfileNotForCpuFamily: return str::kProfileWrongCpu;
    default: return str::kProfileLoadFailed;
  }
}

void LoadProfile(const std::u16string& path) {
  UINT8 answer = kMessageBoxRefused;
  ShowMessageBoxIds(str::kProfileTitle, str::kProfileLoadQuestion, kMessageBoxYesNo, &answer);
  if (!Accepted(answer)) return;
  const FileHandle file = OpenDriveFile(gDriveList, path, EFI_FILE_MODE_READ);
  if (!file) return;
  Buffer content = ReadWholeFile(*file);
  EFI_STRING_ID text = str::kProfileReadFailed;
  if (!content.empty()) {
    UINTN size = content.size();
    void* bytes = content.data();
    const INT64 result = gProfileCallback ? gProfileCallback(kImportProfile, &size, &bytes) : kProfileDamaged;
    if (result == kImported) gProfileApplied = true;
    text = result == kImported ? str::kProfileLoaded : ImportFailureText(result);
  }
  ShowMessageBoxIds(str::kProfileTitle, text, kMessageBoxOk, nullptr);
}

// The name typed for a new file; empty when the user typed none or cancelled.
std::u16string AskFileName(EFI_STRING_ID prompt) {
  std::array<CHAR16, kProfileNameLength + 1> name{};
  if (EFI_ERROR(RunEditBoxDialog(kEnginePackage, str::kProfileTitle, prompt, name.data(), kProfileNameLength))) {
    return {};
  }
  return std::u16string(name.data());
}

// What the component exports, which it gave from the pool.
struct ExportedProfile {
  PoolPtr<UINT8> bytes;
  UINTN size = 0;
  Bytes Content() const { return BytesAt(bytes.get(), bytes ? size : 0); }
};

ExportedProfile ExportProfile() {
  UINTN size = 0;
  void* bytes = nullptr;
  if (gProfileCallback) gProfileCallback(kExportProfile, &size, &bytes);
  return {PoolPtr<UINT8>(static_cast<UINT8*>(bytes)), size};
}

// The new file replaces an older one of its name only when the export gave bytes and all of them were written.
void SaveProfile() {
  const std::u16string name = AskFileName(str::kProfileSaveQuestion);
  if (name.empty()) return;
  const std::u16string path = gProfilePath + name + std::u16string(kProfileExtension);
  if (!Fits(path)) return;
  const ExportedProfile exported = ExportProfile();
  if (exported.Content().empty()) {
    ShowMessageBoxIds(str::kProfileTitle, str::kProfileSaveFailed, kMessageBoxOk, nullptr);
    return;
  }
  switch (ReplaceDriveFile(gDriveList, path, exported.Content())) {
    case FileReplaceResult::Replaced: return ShowSaved(path);
    case FileReplaceResult::NotCreated: return ShowNtfsBox();
    case FileReplaceResult::NotWritten:
      return static_cast<void>(ShowMessageBoxIds(str::kProfileTitle, str::kProfileSaveFailed, kMessageBoxOk, nullptr));
  }
}

void SaveListing() {
  const std::u16string name = AskFileName(str::kProfileListingQuestion);
  if (name.empty()) return;
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) now = {};
  const std::u16string listing = BuildSettingsListing(ListCurrentSettings(), now);
  if (listing.empty()) return;
  const std::u16string path = gProfilePath + name + std::u16string(kListingSuffix);
  if (!Fits(path)) return;
  switch (ReplaceDriveFile(gDriveList, path, ElementBytes(std::u16string_view(listing)))) {
    case FileReplaceResult::Replaced: return ShowSaved(path);
    case FileReplaceResult::NotCreated: return ShowNtfsBox();
    case FileReplaceResult::NotWritten: return;  // The older listing, if any, is as it was.
  }
}

void OpenEntry(const DIRECTORY_ENTRY& entry) {
  if (entry.name == kParentFolderName) {
    gProfilePath = ParentFolder(gProfilePath);
    return ListProfileFiles();
  }
  const std::u16string path = gProfilePath + entry.name;
  if (entry.is_directory) {
    const std::u16string folder = path + kSeparator;
    if (!Fits(folder)) return;
    gProfilePath = folder;
    return ListProfileFiles();
  }
  if (Fits(path)) LoadProfile(path);
}

void FreeProfilePage() {
  if (!gProfilePage) return;
  DestroyNodeWidgets(*gProfilePage);
  FreeNodeTree(gProfilePage);
  gProfilePage = nullptr;
}

}  // namespace

EFI_STATUS LaunchSettingsProfiles(SETTINGS_PROFILE_CALLBACK callback) {
  // Outside the graphical setup there is no screen for the page, and its loop would never end.
  if (!gPageLayer) return EFI_NOT_READY;
  if (EFI_ERROR(BuildDriveList()) || gDriveList.UsbCount() == 0) {
    FreeDriveList();
    ShowMessageBoxTexts(Text(str::kProfileLaunchFailedTitle).c_str(), Text(str::kProfileLaunchFailed).c_str(),
                        kMessageBoxOk, nullptr);
    return EFI_LOAD_ERROR;
  }
  FreeProfilePage();
  PrepareProfilePage();
  if (!gProfilePage) return EFI_OUT_OF_RESOURCES;

  MENU_NODE* const return_page = gCurrentPage;
  MENU_ITEM* const return_item = gCurrentItem;
  // Over the advanced frame the item is the frame's row; the question that opened the page holds the focus.
  const Weak<CView> return_focus = CInputRouter::GetInstance().Focus().GetFocus();
  gProfileCallback = callback;
  gProfileApplied = false;
  gCurrentPage = gProfilePage;
  ShowPageAgain(key::kDriveList);
  CApplication::GetInstance().RunModalLoop();

  if (CView* view = gProfilePage->View()) view->SetVisible(false);
  gCurrentPage = return_page;
  gCurrentItem = return_item;
  if (gCurrentPage && gProfileApplied) InvalidateNodeTree(*gCurrentPage);
  ShowCurrentPageFocusing(return_focus);
  return EFI_SUCCESS;
}

void PrepareProfilePage() {
  gProfilePath = gDriveList.UsbCount() ? gDriveList.usb_names[0] : std::u16string();
  SetPathLine();
  BuildProfilePage();
  SetFixedLines();
  ListProfileFiles();
}

void BuildProfilePage() {
  std::array<PAGE_RECORD, std::size(kProfileRecords)> table = std::to_array(kProfileRecords);
  size_t count = table.size();
  if (gHideLogo) RemovePageRecords(table, count, own::kLogo);
  gProfilePage = BuildPageNodes(gProfileNodes, std::span(table).first(count), kProfileLayout, ProfileItem);
  for (MENU_NODE& node : gProfileNodes) {
    if (node.record_id != own::kDriveList && node.record_id != own::kFileList) continue;
    node.bound_kind = ValueStyle::List;
    node.interactive = true;
  }
}

void ListProfileFiles() {
  MENU_NODE* list = Node(key::kFileList);
  auto* data = list && list->HasItem() ? list->item->DataAs<LIST_ITEM_DATA>() : nullptr;
  if (!data) return;
  const auto folder = ReadProfileFolder();
  if (!folder) return;
  data->texts.clear();
  for (const DIRECTORY_ENTRY& entry : folder->entries) data->texts.push_back(DirectoryEntryLine(entry, entry.size));
  data->value = 0;
  RaiseDirtyLevel(gProfilePage->dirty, dirty::kRebuild);
  if (!list->widget) return;
  SetPathLine();
  ShowPageAgain(key::kFileList);
}

void OnProfileDriveEvent(MENU_ITEM& item, INT32 index) {
  if (index == kFillListTexts) {
    if (auto* list = item.DataAs<LIST_ITEM_DATA>()) list->texts = gDriveList.usb_labels;
    return;
  }
  if (index == kListEscape) return ConfirmProfileExit();
  if (index < 0 || static_cast<size_t>(index) >= gDriveList.UsbCount()) return;
  gProfilePath = gDriveList.usb_names[index];
  ListProfileFiles();
}

void OnProfileFileEvent(MENU_ITEM&, INT32 index) {
  if (index == kFillListTexts) return;  // ListProfileFiles fills the lines.
  if (index == kListEscape) return ConfirmProfileExit();
  if (index < 0) return;
  // The folder is read again: the row must name what is on the drive now.
  const auto folder = ReadProfileFolder();
  if (!folder || static_cast<size_t>(index) >= folder->entries.size()) return;
  OpenEntry(folder->entries[index]);
}

void OnProfilePageKey(MENU_ITEM&, const Value*) {
  const KEY_RECORD& key = CApplication::GetInstance().LastKey();
  if (key.ScanCode == SCAN_ESC) return ConfirmProfileExit();
  if (key.ScanCode != SCAN_F2) return;
  if (key.ShiftState & kControlKeys) {
    SaveListing();
  } else {
    SaveProfile();
  }
  ListProfileFiles();
}

void OnProfileExitButton(MENU_ITEM&, const Value*) { ConfirmProfileExit(); }

void ConfirmProfileExit() {
  UINT8 answer = kMessageBoxRefused;
  ShowMessageBoxIds(str::kProfileExitQuestion, str::kProfileNoText, kMessageBoxYesNo, &answer);
  if (Accepted(answer)) CApplication::GetInstance().ExitModalLoop();
}
