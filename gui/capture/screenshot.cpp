#include "gui/capture/screenshot.h"

#include "engine/text/hii_strings.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/events/menu_events.h"
#include "gui/files/replace_file.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/page_looks.h"
#include "platform/print.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"

namespace {

using enum WidgetKind;

namespace own {
constexpr UINT32 kRoot = 40960;
constexpr UINT32 kDimmer = 40961;
constexpr UINT32 kBand = 40962;
constexpr UINT32 kColumn = 40963;
constexpr UINT32 kPrompt = 40964;
constexpr UINT32 kSeparator = 40966;
constexpr UINT32 kList = 40967;
constexpr UINT32 kCancel = 40969;
}  // namespace own

namespace key {
constexpr UINT32 kRoot = 40970;
constexpr UINT32 kDimmer = 40971;
constexpr UINT32 kBand = 40972;
constexpr UINT32 kColumn = 40973;
constexpr UINT32 kPrompt = 40974;
constexpr UINT32 kSeparator = 40976;
constexpr UINT32 kList = 40977;
constexpr UINT32 kCancel = 40979;
}  // namespace key

// The root hears Esc itself.
constexpr ItemSubtype kChooserRoot = 0x41008;
// What the drive list hears on Esc.
constexpr INT32 kListEscape = -2;

constexpr PAGE_RECORD kChooserRecords[] = {
    {OnScreenshotChooserKey, kNoText, ValueType::None, AnimatedPageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kDimmer, key::kDimmer},
    {nullptr, kNoText, ValueType::None, Image, own::kRoot, own::kBand, key::kBand},
    {nullptr, kNoText, ValueType::None, RowContainer, own::kRoot, own::kColumn, key::kColumn},
    {nullptr, str::kSelectUsbDrive, ValueType::Text, Label, own::kColumn, own::kPrompt, key::kPrompt},
    {nullptr, kNoText, ValueType::None, Separator, own::kColumn, own::kSeparator, key::kSeparator},
    {nullptr, kNoText, ValueType::Option, DropDownList, own::kColumn, own::kList, key::kList},
    {CloseScreenshotChooser, str::kCancel, ValueType::Text, Button, own::kRoot, own::kCancel, key::kCancel},
};

// Over the page that it opens from, as tall as the dialogs that scroll.
constexpr int kPageHeight = 786;
constexpr int kColumnWidth = 512;
constexpr int kListHeight = 300;

constexpr LAYOUT_PROPERTY kChooserLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, 1024}},
    {key::kRoot, {Property::Height, kPageHeight}},
    EndOfNode(key::kRoot),
    {key::kDimmer, {Property::Left, 0}},
    {key::kDimmer, {Property::Top, 0}},
    {key::kDimmer, {Property::Width, 1024}},
    {key::kDimmer, {Property::Height, kPageHeight}},
    {key::kDimmer, {Property::Background, look::kDimmer}},
    {key::kDimmer, {Property::Alpha, look::kDimmerAlpha}},
    {key::kDimmer, {Property::Focusable, 0}},
    EndOfNode(key::kDimmer),
    {key::kBand, {Property::Left, 0}},
    {key::kBand, {Property::Top, 229}},
    {key::kBand, {Property::Width, 1024}},
    {key::kBand, {Property::Height, 410}},
    {key::kBand, {Property::Background, look::kBand}},
    {key::kBand, {Property::Focusable, 0}},
    EndOfNode(key::kBand),
    {key::kColumn, {Property::Left, 256}},
    {key::kColumn, {Property::Top, 239}},
    {key::kColumn, {Property::Width, kColumnWidth}},
    {key::kColumn, {Property::Height, 340}},
    {key::kColumn, {kRowSpacingY, 4}},
    EndOfNode(key::kColumn),
    PAGE_TEXT(key::kPrompt, 0, 0, kColumnWidth, 26, 18, look::kTitle),
    {key::kSeparator, {Property::Width, kColumnWidth}},
    {key::kSeparator, {Property::Height, 10}},
    {key::kSeparator, {Property::TextColor, look::kSeparator}},
    EndOfNode(key::kSeparator),
    {key::kList, {Property::Width, kColumnWidth}},
    {key::kList, {Property::Height, kListHeight}},
    {key::kList, {Property::LayoutWord1, kListHeight}},
    {key::kList, {Property::Font, kMainFontGuid}},
    {key::kList, {Property::FontSize, 16}},
    {key::kList, {Property::ListTextColor, look::kText}},
    {key::kList, {Property::ListBackground, look::kBand}},
    {key::kList, {Property::RowTextColor, look::kText}},
    {key::kList, {Property::RowBackground, look::kBand}},
    {key::kList, {Property::RowFocusedTextColor, look::kFocusedText}},
    {key::kList, {Property::RowFocusedBackground, look::kAccent}},
    {key::kList, {Property::RowHoverTextColor, look::kText}},
    {key::kList, {Property::RowHoverBackground, look::kButtonHover}},
    {key::kList, {Property::RowHoverFocusedTextColor, look::kFocusedText}},
    {key::kList, {Property::RowHoverFocusedBackground, look::kSoftAccent}},
    EndOfNode(key::kList),
    PAGE_DIALOG_BUTTON(key::kCancel, 638, 594, 130, 35),
    kEndOfLayout,
};

PageItemChoice ChooserItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {kChooserRoot};
    case own::kList: {
      auto list = std::make_unique<LIST_ITEM_DATA>();
      list->on_list = OnScreenshotDriveChosen;
      return {graphical_item::kOtherTextList, std::move(list)};
    }
    case own::kPrompt: return {graphical_item::kTitleText};
    case own::kCancel: return {graphical_item::kText};
    default: return {0};
  }
}

std::vector<MENU_NODE> gChooserNodes;

// The screenshot keeps a drive list of its own: a flash or profile page under the chooser goes on using the global
// one, which must stay as that page built it.
DRIVE_LIST gScreenshotDrives;
std::optional<SCREEN_PICTURE> gCapture;

// What was on the screen when F12 came, and what the running dialog's modal state was then.
MENU_NODE* gReturnPage = nullptr;
MENU_ITEM* gReturnItem = nullptr;
UINT8 gModalStateAtCapture = 0;

// While the message that no drive is there is up, F12 is ignored.
bool gCaptureMessageUp = false;

MENU_ITEM* ListItem() {
  for (MENU_NODE& node : gChooserNodes) {
    if (node.record_id == own::kList && node.HasItem()) return node.item;
  }
  return nullptr;
}

void FreeChooser() {
  if (!gScreenshotChooser) return;
  DestroyNodeWidgets(*gScreenshotChooser);
  FreeNodeTree(gScreenshotChooser);
  gScreenshotChooser = nullptr;
}

void ShowReturnPage() {
  if (gReturnPage) ShowPage(gReturnPage, gReturnItem);
}

// The box over the page that F12 came on; it returns there itself.
void ShowFailure(EFI_STRING_ID text) {
  const std::u16string title = GetHiiString(kEnginePackage, str::kScreenCaptureFailed).value_or(u"");
  const std::u16string body = GetHiiString(kEnginePackage, text).value_or(u"");
  ShowMessageBoxTexts(title.c_str(), body.c_str(), kMessageBoxOk, nullptr);
}

void ShowNoDrive() {
  gCaptureMessageUp = true;
  ShowMessageBox(MakeMessage(str::kScreenCaptureFailed, str::kPlugInUsbDrive), kMessageBoxOk);
  gCaptureMessageUp = false;
  ShowReturnPage();
}

// Leaves the screen as F12 found it: the chooser gone, the page back, the dialog's modal state as it was.
void FinishCapture() {
  FreeDriveList(gScreenshotDrives);
  gCapture.reset();
  gModalDialogActive = gModalStateAtCapture;
}

void SavePicture(size_t drive) {
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) now = {};
  const std::u16string& drive_name = gScreenshotDrives.usb_names[drive];
  const std::u16string path = ScreenshotFileName(drive_name, now);
  const EFI_STATUS status = gCapture ? WriteScreenshotFile(gScreenshotDrives, path, *gCapture) : EFI_OUT_OF_RESOURCES;
  HideScreenshotChooser();
  ShowReturnPage();
  if (status == EFI_NOT_FOUND) {
    ShowFailure(str::kUsbDriveNtfsUnsupported);
  } else if (EFI_ERROR(status)) {
    ShowFailure(str::kUsbDriveOutOfResources);
  } else {
    const std::u16string saved_in = GetHiiString(kEnginePackage, str::kImageSavedIn).value_or(u"");
    ShowMessageBoxText(str::kScreenCaptureSucceeded, Format(u"%s %s", saved_in, path), kMessageBoxOk, nullptr);
  }
  ShowReturnPage();
  FinishCapture();
}

}  // namespace

std::u16string ScreenshotFileName(std::u16string_view drive, const EFI_TIME& time) {
  // Two digits of the year, as the name has always had them.
  constexpr int kCentury = 100;
  return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", drive, time.Year % kCentury, time.Month, time.Day, time.Hour,
                time.Minute, time.Second);
}

EFI_STATUS WriteScreenshotFile(const DRIVE_LIST& drives, std::u16string_view path, const SCREEN_PICTURE& picture) {
  const BMP_FILE file = MakeBmpFile(picture);
  if (!file.bytes) return EFI_OUT_OF_RESOURCES;
  switch (ReplaceDriveFile(drives, path, file.Content())) {
    case FileReplaceResult::Replaced: return EFI_SUCCESS;
    case FileReplaceResult::NotCreated: return EFI_NOT_FOUND;
    case FileReplaceResult::NotWritten: break;
  }
  return EFI_UNSUPPORTED;
}

void OnScreenshotHotKey() {
  if (gCaptureMessageUp || (gScreenshotChooser && gShownPage == gScreenshotChooser)) return;
  gReturnPage = gShownPage;
  gReturnItem = gCurrentItem;
  gModalStateAtCapture = gModalDialogActive;

  // Taken before anything of the chooser is drawn.
  gCapture.reset();
  gCapture = CopyScreenPicture(CRedrawManager::GetInstance().GetScreenBitmap());
  if (EFI_ERROR(BuildDriveList(gScreenshotDrives)) || gScreenshotDrives.UsbCount() == 0) {
    FinishCapture();
    return ShowNoDrive();
  }
  if (!gCapture) {
    FinishCapture();
    return ShowFailure(str::kUsbDriveOutOfResources);
  }
  BuildScreenshotChooser();
  if (gScreenshotChooser) ShowPage(gScreenshotChooser, ListItem());
}

void BuildScreenshotChooser() {
  FreeChooser();
  gScreenshotChooser = BuildPageNodes(gChooserNodes, kChooserRecords, kChooserLayout, ChooserItem);
  for (MENU_NODE& node : gChooserNodes) {
    if (node.record_id != own::kList) continue;
    node.bound_kind = ValueStyle::List;
    node.interactive = true;
  }
}

void HideScreenshotChooser() {
  if (CView* view = gScreenshotChooser ? gScreenshotChooser->View() : nullptr) view->SetVisible(false);
}

void CloseScreenshotChooser(MENU_ITEM&, const Value*) {
  HideScreenshotChooser();
  ShowReturnPage();
  FinishCapture();
}

void OnScreenshotChooserKey(MENU_ITEM& item, const Value* data) {
  if (CApplication::GetInstance().LastKey().ScanCode == SCAN_ESC) CloseScreenshotChooser(item, data);
}

void OnScreenshotDriveChosen(MENU_ITEM& item, INT32 index) {
  if (index == kFillListTexts) {
    if (auto* list = item.DataAs<LIST_ITEM_DATA>()) {
      list->texts = gScreenshotDrives.usb_labels;
      list->value = 0;
    }
    return;
  }
  if (index == kListEscape) {
    if (CApplication::GetInstance().LastKey().ScanCode == SCAN_ESC) CloseScreenshotChooser(item, nullptr);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= gScreenshotDrives.UsbCount()) return;
  SavePicture(static_cast<size_t>(index));
}
