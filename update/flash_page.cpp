// The flash page: the running firmware's identity, the drives and the folder shown, the chosen file's identity, a help
// panel, and the status line with the bar that follows a write. Choosing a file reads it, has its flash driver check
// it and, once the user agrees, writes it.
#include <algorithm>
#include <array>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/files/directory.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/page_looks.h"
#include "platform/debug.h"
#include "platform/firmware_identity.h"
#include "platform/hob.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "platform/variables/setup.h"
#include "resources/string_ids.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/widget.h"
#include "update/flash_image.h"
#include "update/flash_pump.h"
#include "update/flash_utility.h"
#include "update/internet_update.h"

namespace {

using enum WidgetKind;

// Every node key is the record's own id + 2048.
namespace own {
constexpr UINT32 kRoot = 0xab000;
constexpr UINT32 kBackground = 0xab001;
constexpr UINT32 kLogo = 0xab002;
constexpr UINT32 kTitleImage = 0xab003;
constexpr UINT32 kTitle = 0xab004;
constexpr UINT32 kFlashIcon = 0xab005;
constexpr UINT32 kFlashHeading = 0xab006;
constexpr UINT32 kCurrentModel = 0xab007;
constexpr UINT32 kCurrentVersion = 0xab008;
constexpr UINT32 kCurrentDate = 0xab009;
constexpr UINT32 kPathLine = 0xab00a;
constexpr UINT32 kDriveHeading = 0xab00b;
constexpr UINT32 kFolderHeading = 0xab00c;
constexpr UINT32 kInternetHolder = 0xab00d;
constexpr UINT32 kInternetButton = 0xab00e;
constexpr UINT32 kSeparator = 0xab00f;
constexpr UINT32 kStorageRow = 0xab010;
constexpr UINT32 kStorageIcon = 0xab011;
constexpr UINT32 kStorageHeading = 0xab012;
constexpr UINT32 kDriveHolder = 0xab013;
constexpr UINT32 kFileHolder = 0xab014;
constexpr UINT32 kDriveList = 0xab015;
constexpr UINT32 kFileList = 0xab016;
constexpr UINT32 kImageInfo = 0xab017;
constexpr UINT32 kFileIcon = 0xab018;
constexpr UINT32 kFileHeading = 0xab019;
constexpr UINT32 kFileModel = 0xab01a;
constexpr UINT32 kFileVersion = 0xab01b;
constexpr UINT32 kFileDate = 0xab01c;
constexpr UINT32 kHelpPanel = 0xab01d;
constexpr UINT32 kHelpIcon = 0xab01e;
constexpr UINT32 kHelpHeading = 0xab01f;
constexpr UINT32 kKeyHelp = 0xab020;
constexpr UINT32 kStatusLine = 0xab021;
constexpr UINT32 kProgressBar = 0xab022;
constexpr UINT32 kExitHolder = 0xab023;
constexpr UINT32 kExit = 0xab024;
}  // namespace own

constexpr UINT32 kKeyOffset = 2048;
constexpr UINT32 Key(UINT32 own_id) { return own_id + kKeyOffset; }

namespace subtype {
constexpr ItemSubtype kRoot = 0x41006;  // Hears the keys that no widget used, Esc among them.
}

namespace picture {
constexpr UINT16 kBackground = 2050;
constexpr UINT16 kIcon = 2051;
constexpr UINT16 kStorage = 2582;
}  // namespace picture

constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;
constexpr ValueType kList = ValueType::Option;
constexpr ValueType kProgressValue = ValueType::Signed64;

#define ROW(callback, text, type, kind, parent, id) \
  { callback, text, type, kind, parent, id, Key(id) }

constexpr PAGE_RECORD kFlashRecords[] = {
    ROW(OnFlashPageKey, kNoText, kNone, PageContainer, 0, own::kRoot),
    ROW(nullptr, kNoText, kNone, Image, own::kRoot, own::kBackground),
    ROW(nullptr, kNoText, kNone, Image, own::kRoot, own::kLogo),
    ROW(nullptr, kNoText, kNone, Image, own::kRoot, own::kTitleImage),
    ROW(nullptr, str::kFlashUtilityTitle, kText, Label, own::kRoot, own::kTitle),
    ROW(nullptr, kNoText, kNone, Image, own::kRoot, own::kFlashIcon),
    ROW(nullptr, str::kFlashHeading, kText, Label, own::kRoot, own::kFlashHeading),
    ROW(nullptr, str::kFlashCurrentModel, kText, Label, own::kRoot, own::kCurrentModel),
    ROW(nullptr, str::kFlashCurrentVersion, kText, Label, own::kRoot, own::kCurrentVersion),
    ROW(nullptr, str::kFlashCurrentDate, kText, Label, own::kRoot, own::kCurrentDate),
    ROW(nullptr, str::kFlashPathLine, kText, Label, own::kRoot, own::kPathLine),
    ROW(nullptr, str::kFlashDrive, kText, Label, own::kRoot, own::kDriveHeading),
    ROW(nullptr, str::kFlashFolder, kText, Label, own::kRoot, own::kFolderHeading),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kInternetHolder),
    ROW(StartInternetUpdate, str::kFlashInternetButton, kText, Button, own::kInternetHolder, own::kInternetButton),
    ROW(nullptr, kNoText, kNone, Separator, own::kRoot, own::kSeparator),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kStorageRow),
    ROW(nullptr, kNoText, kNone, Image, own::kStorageRow, own::kStorageIcon),
    ROW(nullptr, str::kFlashStorageHeading, kText, Label, own::kStorageRow, own::kStorageHeading),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kDriveHolder),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kFileHolder),
    ROW(nullptr, kNoText, kList, DropDownList, own::kDriveHolder, own::kDriveList),
    ROW(nullptr, kNoText, kList, DropDownList, own::kFileHolder, own::kFileList),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kImageInfo),
    ROW(nullptr, kNoText, kNone, Image, own::kImageInfo, own::kFileIcon),
    ROW(nullptr, str::kFlashFile, kText, Label, own::kImageInfo, own::kFileHeading),
    ROW(nullptr, str::kFlashFileModel, kText, Label, own::kImageInfo, own::kFileModel),
    ROW(nullptr, str::kFlashFileVersion, kText, Label, own::kImageInfo, own::kFileVersion),
    ROW(nullptr, str::kFlashFileDate, kText, Label, own::kImageInfo, own::kFileDate),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kHelpPanel),
    ROW(nullptr, kNoText, kNone, Image, own::kHelpPanel, own::kHelpIcon),
    ROW(nullptr, str::kFlashHelp, kText, Label, own::kHelpPanel, own::kHelpHeading),
    ROW(nullptr, str::kFlashKeyHelp, kText, Label, own::kHelpPanel, own::kKeyHelp),
    ROW(nullptr, str::kFlashStatusLine, kText, Label, own::kRoot, own::kStatusLine),
    ROW(nullptr, kNoText, kProgressValue, ProgressBar, own::kRoot, own::kProgressBar),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kExitHolder),
    ROW(OnFlashExitButton, str::kFlashExit, kText, Button, own::kExitHolder, own::kExit),
};
static_assert(std::size(kFlashRecords) == 37);

#undef ROW

constexpr UINT32 kPanelFill = 0xff0c171d;
constexpr UINT32 kPanelEdge = 0xff1a2d36;
constexpr UINT32 kBarFill = 0xff1f2021;
// The labels' text size; the help heading's is a step larger.
constexpr UINT32 kLabelSize = 14;
constexpr UINT32 kHeadingSize = 15;
constexpr UINT32 kButtonSize = 16;
constexpr UINT32 kLineHeight = 22;

#define FLASH_IMAGE(key, left, top, width, height, index)                                           \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}},      \
      {key, {Property::Height, height}}, {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::ImageIndex, index}}, {key, {Property::Focusable, 0}}, EndOfNode(key)

#define FLASH_BOX(key, left, top, width, height)                                                 \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}}, { \
    key, { Property::Height, height }                                                            \
  }

#define FLASH_PANEL(key, left, top, width, height)                                                    \
  FLASH_BOX(key, left, top, width, height), {key, {Property::Background, kPanelFill}},                \
      {key, {Property::FocusedBackground, kPanelFill}}, {key, {Property::BorderColor, kPanelEdge}}, { \
    key, { Property::Focusable, 0 }                                                                   \
  }

#define FLASH_LIST(key, width, height)                                                                           \
  {key, {Property::Left, 0}}, {key, {Property::Top, 0}}, {key, {Property::Width, width}},                        \
      {key, {Property::Height, height}}, {key, {Property::LayoutWord1, height}},                                 \
      {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, kLabelSize}},                           \
      {key, {Property::ListTextColor, look::kText}}, {key, {Property::ListBackground, kPanelFill}},              \
      {key, {Property::RowTextColor, look::kText}}, {key, {Property::RowBackground, kPanelFill}},                \
      {key, {Property::RowFocusedTextColor, look::kFocusedText}},                                                \
      {key, {Property::RowFocusedBackground, look::kAccent}}, {key, {Property::RowHoverTextColor, look::kText}}, \
      {key, {Property::RowHoverBackground, look::kButtonHover}},                                                 \
      {key, {Property::RowHoverFocusedTextColor, look::kFocusedText}},                                           \
      {key, {Property::RowHoverFocusedBackground, look::kSoftAccent}}, EndOfNode(key)

// A label in the dialog font, white unless its colour is given.
#define FLASH_TEXT(key, left, top, width, size, colour) PAGE_TEXT(key, left, top, width, kLineHeight, size, colour)

// The layout keeps the page's places with these changes: each text's width ends where the next column or the screen's
// edge begins, so that the longest of the nine translations neither runs into its neighbour nor off the screen, and
// texts sit a few pixels higher so that their 22-pixel line is centred where a row was drawn; the file list's holder
// is 660 wide and 240 high beside the drive list, which is 180 wide like the separator above it, and each list fills
// its holder, so that neither runs past the panel under it or off the screen; the separator is 10 high so that it
// ends above the storage heading; the Internet button is 180 wide for the longer translations of its text; and Exit
// ends at the panels' right edge.
constexpr LAYOUT_PROPERTY kFlashLayout[] = {
    // Tab goes round the lists, the Internet button and Exit; the lists keep Up and Down.
    {Key(own::kRoot), {Property::PageNavigationMode, PageNavigation::Horizontal}},
    PAGE_ROOT(Key(own::kRoot)),
    FLASH_IMAGE(Key(own::kBackground), 0, 0, 1024, 768, picture::kBackground),
    FLASH_IMAGE(Key(own::kLogo), 19, 15, 67, 14, image::kFrameSmallLogo),
    FLASH_IMAGE(Key(own::kTitleImage), 105, 14, 360, 19, image::kFrameTitle),
    FLASH_TEXT(Key(own::kTitle), 47, 70, 930, kLabelSize, look::kTitle),
    FLASH_IMAGE(Key(own::kFlashIcon), 47, 108, 17, 17, picture::kIcon),
    FLASH_TEXT(Key(own::kFlashHeading), 69, 106, 400, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kCurrentModel), 105, 135, 290, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kCurrentVersion), 400, 135, 410, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kCurrentDate), 818, 135, 200, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kPathLine), 47, 175, 930, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kDriveHeading), 80, 206, 230, kLabelSize, look::kQuietText),
    FLASH_TEXT(Key(own::kFolderHeading), 315, 206, 660, kLabelSize, look::kQuietText),
    FLASH_BOX(Key(own::kInternetHolder), 90, 230, 230, 20),
    EndOfNode(Key(own::kInternetHolder)),
    PAGE_DIALOG_BUTTON(Key(own::kInternetButton), 0, 0, 180, 20),
    {Key(own::kSeparator), {Property::Left, 90}},
    {Key(own::kSeparator), {Property::Top, 255}},
    {Key(own::kSeparator), {Property::Width, 180}},
    {Key(own::kSeparator), {Property::Height, 10}},
    {Key(own::kSeparator), {Property::TextColor, look::kSeparator}},
    EndOfNode(Key(own::kSeparator)),
    FLASH_BOX(Key(own::kStorageRow), 90, 265, 230, 25),
    EndOfNode(Key(own::kStorageRow)),
    FLASH_IMAGE(Key(own::kStorageIcon), 0, 4, 18, 18, picture::kStorage),
    FLASH_TEXT(Key(own::kStorageHeading), 23, 2, 205, kLabelSize, look::kTitle),
    FLASH_PANEL(Key(own::kDriveHolder), 90, 292, 180, 178),
    EndOfNode(Key(own::kDriveHolder)),
    FLASH_PANEL(Key(own::kFileHolder), 320, 230, 660, 240),
    EndOfNode(Key(own::kFileHolder)),
    FLASH_LIST(Key(own::kDriveList), 180, 178),
    FLASH_LIST(Key(own::kFileList), 660, 240),
    FLASH_PANEL(Key(own::kImageInfo), 42, 487, 940, 83),
    EndOfNode(Key(own::kImageInfo)),
    FLASH_IMAGE(Key(own::kFileIcon), 20, 11, 17, 17, picture::kIcon),
    FLASH_TEXT(Key(own::kFileHeading), 43, 9, 600, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kFileModel), 63, 38, 290, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kFileVersion), 358, 38, 365, kLabelSize, look::kTitle),
    FLASH_TEXT(Key(own::kFileDate), 728, 38, 205, kLabelSize, look::kTitle),
    FLASH_PANEL(Key(own::kHelpPanel), 40, 585, 940, 105),
    EndOfNode(Key(own::kHelpPanel)),
    FLASH_IMAGE(Key(own::kHelpIcon), 4, 5, 26, 26, image::kHelpIcon),
    FLASH_TEXT(Key(own::kHelpHeading), 35, 7, 600, kHeadingSize, look::kTitle),
    PAGE_TEXT(Key(own::kKeyHelp), 35, 34, 895, 66, kLabelSize, look::kQuietText),
    FLASH_TEXT(Key(own::kStatusLine), 100, 612, 770, kLabelSize, look::kTitle),
    {Key(own::kProgressBar), {Property::Left, 100}},
    {Key(own::kProgressBar), {Property::Top, 640}},
    {Key(own::kProgressBar), {Property::Width, 770}},
    {Key(own::kProgressBar), {Property::Height, 20}},
    {Key(own::kProgressBar), {Property::Background, kBarFill}},
    {Key(own::kProgressBar), {Property::FillColor, look::kAccent}},
    EndOfNode(Key(own::kProgressBar)),
    FLASH_BOX(Key(own::kExitHolder), 860, 714, 120, 35),
    EndOfNode(Key(own::kExitHolder)),
    PAGE_DIALOG_BUTTON(Key(own::kExit), 0, 0, 120, 35),
    {Key(own::kExit), {Property::FontSize, kButtonSize}},
    EndOfNode(Key(own::kExit)),
    kEndOfLayout,
};

#undef FLASH_IMAGE
#undef FLASH_BOX
#undef FLASH_PANEL
#undef FLASH_LIST
#undef FLASH_TEXT

PageItemChoice FlashItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {subtype::kRoot};
    case own::kInternetButton: return {graphical_item::kActionText2};
    case own::kDriveList:
    case own::kFileList: {
      auto list = std::make_unique<LIST_ITEM_DATA>();
      list->on_list = record.own_id == own::kDriveList ? OnDriveListEvent : OnFileListEvent;
      return {graphical_item::kOtherTextList, std::move(list)};
    }
    case own::kProgressBar: return {graphical_item::kProgress};
    case own::kExit: return {graphical_item::kText};
    default: return {record.text == kNoText ? 0 : graphical_item::kTitleText};
  }
}

std::vector<MENU_NODE> gFlashNodes;

constexpr std::u16string_view kCapsulePattern = u".CAP";
constexpr std::u16string_view kCapsulePatternLower = u".cap";
constexpr char16_t kSeparatorCharacter = u'\\';
// What the lists hear on Esc.
constexpr INT32 kListEscape = -2;
// The confirmation shows at most this much of the file's identity.
constexpr size_t kSummaryCapacity = 100;

MENU_NODE* Node(UINT32 node_key) { return gQyFlashPage ? FindNodeByKey(gQyFlashPage, node_key) : nullptr; }

std::u16string Text(EFI_STRING_ID id) { return GetHiiString(kEnginePackage, id).value_or(u""); }

// A node on screen is made again at once, so that a pass of the loop inside a handler shows its new text.
void Rebuild(UINT32 node_key) {
  MENU_NODE* node = Node(node_key);
  if (!node) return;
  RaiseDirtyLevel(node->dirty, dirty::kRebuild);
  if (node->widget) ApplyDirtyLevel(*node);
}

void SetPathLine() {
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashPathLine, u"%s%s", Text(str::kFlashFilePath), gQyFlashPath);
}

// The flash page shows a file's size as 32 bits.
std::u16string EntryLine(const DIRECTORY_ENTRY& entry) {
  return DirectoryEntryLine(entry, static_cast<UINT32>(entry.size));
}

std::optional<DIRECTORY_LIST> ReadFlashFolder() {
  return ReadDirectoryList(gDriveList, gQyFlashPath, kCapsulePatternLower, kCapsulePattern);
}

bool Accepted(UINT8 answer) { return answer == kMessageBoxAccepted; }

UINT8 Ask(EFI_STRING_ID title, EFI_STRING_ID text) {
  UINT8 answer = kMessageBoxRefused;
  ShowMessageBoxIds(title, text, kMessageBoxYesNo, &answer);
  return answer;
}

void ShowFlashPage(MENU_ITEM* focus) { ShowPage(gQyFlashPage, focus); }

// The folder's path must keep within its room: a name of the drive's that would not fit is refused, and the user told.
bool Fits(std::u16string_view path) {
  if (path.size() < kQyFlashPathCapacity) return true;
  ShowMessageBoxIds(str::kFlashTitle, str::kFlashPathTooLong, kMessageBoxOk, nullptr);
  return false;
}

// Before an update the user is reminded to keep the disk-encryption recovery key, when the TPM holds keys and works.
bool NoticeAccepted() {
  const auto stored = ReadVariable(kSetupVariableName, kSetupVariableGuid);
  auto* access = LocateProtocol<SETUP_VARIABLE_ACCESS_PROTOCOL>();
  void* cached = nullptr;
  UINTN size = 0;
  if (!access || EFI_ERROR(access->GetSetupVariableBuffer(kSetupVariableName, &kSetupVariableGuid, &cached, &size)) ||
      !cached || size <= offsetof(SETUP_VARIABLE, tpm_not_responding)) {
    return true;
  }
  const UINT8 not_responding = static_cast<const UINT8*>(cached)[offsetof(SETUP_VARIABLE, tpm_not_responding)];
  const bool in_use = stored && stored->size() > offsetof(SETUP_VARIABLE, tpm_in_use) &&
                      (*stored)[offsetof(SETUP_VARIABLE, tpm_in_use)] == 1;
  if (not_responding != 0 || !in_use) return true;
  return Accepted(Ask(str::kFlashNoticeTitle, str::kFlashBitlockerNotice));
}

std::u16string ImageSummary() {
  FLASH_PROTOCOL* flash = InstalledFlashProtocol();
  const FLASH_IMAGE_INFO* info = flash ? flash->info : nullptr;
  if (!info) return {};
  std::u16string summary =
      Format(Text(str::kFlashImageSummary), Text(str::kFlashBiosInformation), FlashText(info->model),
             FlashText(info->version_major), FlashText(info->version_minor), FlashText(info->date));
  summary.resize(std::min(summary.size(), kSummaryCapacity));
  return summary;
}

void WriteChosenFile(Bytes file) {
  ShowFlashPage(nullptr);
  PumpFlashPageOnce();
  FLASH_PROTOCOL* flash = InstalledFlashProtocol();
  const FLASH_IMAGE_INFO* info = flash ? flash->info : nullptr;
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashPathLine, u"%s%s%a-VELK-%a%a.CAP", Text(str::kFlashFilePath),
                     gQyFlashPath, FlashText(info ? info->model : nullptr),
                     FlashText(info ? info->version_major : nullptr), FlashText(info ? info->version_minor : nullptr));
  Rebuild(flash_key::kPathLine);
  std::u16string reason;
  if (!EFI_ERROR(WriteFlashImage(file, reason))) FinishUpdate();
  ShowMessageBoxTexts(Text(str::kFlashWriteFailed).c_str(), reason.c_str(), kMessageBoxOk, nullptr);
  PumpFlashPageOnce();
}

// The whole file, closed again before it is checked and written; nothing when it does not open.
std::optional<Buffer> ReadChosenFile(const std::u16string& path) {
  const FileHandle handle = OpenDriveFile(gDriveList, path, EFI_FILE_MODE_READ);
  if (!handle) return std::nullopt;
  return ReadWholeFile(*handle);
}

// The steps of a chosen file, from the question whether to read it to the write. Each refusal ends here, and the
// caller shows the flash page again.
EFI_STATUS UpdateFromFile(const std::u16string& path) {
  if (!NoticeAccepted()) return EFI_SUCCESS;
  if (!Accepted(Ask(str::kFlashTitle, str::kFlashReadQuestion))) return EFI_SUCCESS;
  const auto file = ReadChosenFile(path);
  if (!file) return EFI_LOAD_ERROR;
  if (file->empty()) {
    ShowMessageBoxIds(str::kFlashTitle, str::kFlashReadFailed, kMessageBoxOk, nullptr);
    return EFI_LOAD_ERROR;
  }
  const EFI_STATUS loaded = LoadFlashDriverFromImage(*file, ImageOrigin::File);
  if (loaded == EFI_SECURITY_VIOLATION) {
    ShowMessageBoxIds(str::kFlashTitle, str::kFlashNotProperBios, kMessageBoxOk, nullptr);
    return EFI_SUCCESS;
  }
  if (EFI_ERROR(loaded)) {
    ShowMessageBoxIds(str::kFlashTitle, str::kFlashNotUefiBios, kMessageBoxOk, nullptr);
    return EFI_SUCCESS;
  }
  FLASH_PROTOCOL* flash = LocateProtocol<FLASH_PROTOCOL>();
  if (!flash || EFI_ERROR(CheckFlashImage(*file, EFI_SUCCESS, *flash))) {
    ShowMessageBoxIds(str::kFlashTitle, str::kFlashNotProperBios, kMessageBoxOk, nullptr);
    return EFI_SUCCESS;
  }
  ShowImageInfo();
  UINT8 answer = kMessageBoxRefused;
  ShowMessageBoxText(str::kFlashConfirmUpdate, ImageSummary(), kMessageBoxYesNo, &answer);
  if (!Accepted(answer)) return EFI_SUCCESS;
  WriteChosenFile(*file);
  return EFI_SUCCESS;
}

void OpenEntry(const DIRECTORY_ENTRY& entry) {
  if (entry.name == kParentFolderName) {
    gQyFlashPath = ParentFolder(gQyFlashPath);
    return RefreshFileList();
  }
  const std::u16string path = gQyFlashPath + entry.name;
  if (entry.is_directory) {
    const std::u16string folder = path + kSeparatorCharacter;
    if (!Fits(folder)) return;
    gQyFlashPath = folder;
    return RefreshFileList();
  }
  if (!Fits(path)) return;
  UpdateFromFile(path);
  ShowFlashPage(nullptr);
}

CView* ProgressBarView() {
  MENU_NODE* bar = Node(flash_key::kProgressBar);
  return bar ? bar->View() : nullptr;
}

}  // namespace

FLASH_PROTOCOL* InstalledFlashProtocol() {
  FLASH_PROTOCOL* flash = LocateProtocol<FLASH_PROTOCOL>();
  return flash && flash->info ? flash : nullptr;
}

const CHAR8* FlashText(const CHAR8* text) { return text ? text : ""; }

void BuildFlashPage() {
  if (gQyFlashPage) {
    DestroyNodeWidgets(*gQyFlashPage);
    FreeNodeTree(gQyFlashPage);
    gQyFlashPage = nullptr;
  }
  std::array<PAGE_RECORD, std::size(kFlashRecords)> table = std::to_array(kFlashRecords);
  size_t count = table.size();
  if (gQyFlashHideLogo) RemovePageRecords(table, count, own::kLogo);
  if (!gQyFlashDrivesPresent) {
    RemovePageRecords(table, count, own::kDriveList);
    RemovePageRecords(table, count, own::kFileList);
  }
  gQyFlashPage = BuildPageNodes(gFlashNodes, std::span(table).first(count), kFlashLayout, FlashItem);
  // Only the two lists hold a bound value whose style matters; the other rows' values, the bar's among them, free
  // themselves, so their value style stays unset.
  for (MENU_NODE& node : gFlashNodes) {
    switch (node.record_id) {
      case own::kDriveList:
      case own::kFileList: node.bound_kind = ValueStyle::List; [[fallthrough]];
      case own::kRoot:
      case own::kInternetButton: node.interactive = true; break;
      default: break;
    }
  }
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashInternetButton, u"%s", Text(str::kFlashInternetOffline));
  Rebuild(flash_key::kInternetButton);
}

void ShowCurrentBiosInfo() {
  if (!InstalledFlashProtocol()) return;
  const FLASH_PROTOCOL& flash = *InstalledFlashProtocol();
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashCurrentModel, u"%s %a", Text(str::kFlashModel),
                     FlashText(flash.info->model));
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashCurrentVersion, u"%s %a%a", Text(str::kFlashVersion),
                     gFirmwareIdentity.version_major, gFirmwareIdentity.version_minor);
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashCurrentDate, u"%s%a", Text(str::kFlashDate), gFirmwareIdentity.date);
}

void ShowImageInfo() {
  FLASH_PROTOCOL* flash = InstalledFlashProtocol();
  if (!flash) return;
  const FLASH_IMAGE_INFO& info = *flash->info;
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashFileModel, u"%s%a", Text(str::kFlashModel), FlashText(info.model));
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashFileVersion, u"%s%a%a", Text(str::kFlashVersion),
                     FlashText(info.version_major), FlashText(info.version_minor));
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashFileDate, u"%s%a", Text(str::kFlashDate), FlashText(info.date));
  Rebuild(flash_key::kImageInfo);
}

void RefreshFileList() {
  const auto folder = ReadFlashFolder();
  if (!folder) return;
  MENU_NODE* list = Node(flash_key::kFileList);
  auto* data = list && list->HasItem() ? list->item->DataAs<LIST_ITEM_DATA>() : nullptr;
  if (!data) return;
  data->texts.clear();
  std::u16string names;
  for (const DIRECTORY_ENTRY& entry : folder->entries) {
    data->texts.push_back(EntryLine(entry));
    names += (names.empty() ? u"" : u"|") + entry.name;
  }
  data->value = 0;
  Trace("graphical setup: flash utility lists %s\n", names);
  RaiseDirtyLevel(gQyFlashPage->dirty, dirty::kRebuild);
  if (!list->widget) return;
  SetPathLine();
  ShowFlashPage(list->item);
  SetFlashProgressVisible(ProgressVisibility::Hidden);
}

void OnDriveListEvent(MENU_ITEM& item, INT32 row) {
  if (row == kFillListTexts) {
    if (auto* list = item.DataAs<LIST_ITEM_DATA>()) list->texts = gDriveList.names;
    return;
  }
  if (row == kListEscape) return ConfirmLeaveQyFlash();
  if (row < 0 || static_cast<size_t>(row) >= gDriveList.Count()) return;
  gQyFlashPath = Format(u"fs%d:\\", row);
  RefreshFileList();
}

void OnFileListEvent(MENU_ITEM&, INT32 row) {
  if (gDriveList.Count() == 0) BuildDriveList();
  if (row == kFillListTexts) return;  // RefreshFileList fills the lines.
  if (row == kListEscape) return ConfirmLeaveQyFlash();
  if (row < 0) return;
  // The folder is read again: the row must name what is on the drive now.
  const auto folder = ReadFlashFolder();
  if (!folder || static_cast<size_t>(row) >= folder->entries.size()) return;
  OpenEntry(folder->entries[row]);
}

void ShowFlashProcessing() {
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashStatusLine, u"%s", Text(str::kFlashProcessing));
  Rebuild(flash_key::kStatusLine);
  if (MENU_NODE* help = Node(Key(own::kHelpPanel))) DestroyNodeWidgets(*help);
  SetFlashProgressVisible(ProgressVisibility::Shown);
  // The write has begun: a click waiting now must not run a list's or a button's handler in the middle of it, and
  // the keyboard is locked already.
  RepaintDuringWrite();
}

void SetFlashProgressVisible(ProgressVisibility mode) {
  CView* bar = ProgressBarView();
  if (!bar) return;
  if (mode == ProgressVisibility::Hidden) {
    bar->SetVisible(false);
    bar->SendToBack();
  } else {
    bar->SetVisible(true);
    bar->BringToFront();
  }
}

void ConfirmLeaveQyFlash() {
  if (!Accepted(Ask(str::kFlashTitle, str::kFlashLeaveQuestion))) {
    ShowPage(gCurrentPage, gCurrentItem);
    return;
  }
  gCurrentPage = gQyFlashReturnPage;
  gCurrentItem = gQyFlashReturnItem;
  if (gCurrentPage) ShowCurrentPageFocusing(gQyFlashReturnFocus);
  // The recovery and flash-update modes start in the utility: there is no page to go back to.
  const EFI_BOOT_MODE mode = GetBootMode();
  if (mode == BOOT_IN_RECOVERY_MODE || mode == BOOT_ON_FLASH_UPDATE) {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    HaltForReset();
  }
  gUpdateMethodChoice = UpdateMethod::None;
}

void OnFlashPageKey(MENU_ITEM&, const Value*) {
  if (CApplication::GetInstance().LastKey().ScanCode == SCAN_ESC) ConfirmLeaveQyFlash();
}

void OnFlashExitButton(MENU_ITEM&, const Value*) { ConfirmLeaveQyFlash(); }
