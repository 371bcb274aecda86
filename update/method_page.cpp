// The update-method page over the flash page: the user picks storage devices or the Internet. A choice takes two
// activations: the first one marks the method, the second one (or Next) carries it out.
#include <algorithm>
#include <array>

#include "gui/dialogs/dialog_looks.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "resources/images.h"
#include "resources/string_ids.h"
#include "toolkit/widgets/widget.h"
#include "update/flash_utility.h"
#include "update/internet_update.h"

namespace {

using enum WidgetKind;

namespace own {
constexpr UINT32 kRoot = 0xab025;
constexpr UINT32 kBand = 0xab027;
constexpr UINT32 kPanel = 0xab028;
constexpr UINT32 kTitle = 0xab029;
constexpr UINT32 kQuestion = 0xab02a;
constexpr UINT32 kSeparator = 0xab02b;
constexpr UINT32 kButtonRow = 0xab02c;
constexpr UINT32 kStorage = 0xab02d;
constexpr UINT32 kDivider = 0xab02e;
constexpr UINT32 kInternet = 0xab02f;
constexpr UINT32 kNext = 0xab030;
}  // namespace own

constexpr UINT32 kKeyOffset = 2048;
constexpr UINT32 Key(UINT32 own_id) { return own_id + kKeyOffset; }

namespace picture {
// At rest, with the focus, and pressed (under the pointer).
constexpr UINT16 kStorage = 2577;
constexpr UINT16 kStorageFocused = 2578;
constexpr UINT16 kStoragePressed = 2579;
constexpr UINT16 kInternet = 2564;
constexpr UINT16 kInternetFocused = 2565;
constexpr UINT16 kInternetPressed = 2566;
constexpr UINT16 kDivider = 768;
}  // namespace picture

constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;

#define ROW(callback, text, type, kind, parent, id) \
  { callback, text, type, kind, parent, id, Key(id) }

constexpr PAGE_RECORD kMethodRecords[] = {
    ROW(nullptr, kNoText, kNone, AnimatedPageContainer, 0, own::kRoot),
    ROW(nullptr, kNoText, kNone, Image, own::kRoot, own::kBand),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kPanel),
    ROW(nullptr, str::kMethodTitle, kText, Label, own::kPanel, own::kTitle),
    ROW(nullptr, str::kMethodQuestion, kText, Label, own::kPanel, own::kQuestion),
    ROW(nullptr, kNoText, kNone, Separator, own::kPanel, own::kSeparator),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kPanel, own::kButtonRow),
    ROW(OnStorageMethodButton, str::kMethodStorage, kText, Button, own::kButtonRow, own::kStorage),
    ROW(nullptr, kNoText, kNone, Image, own::kButtonRow, own::kDivider),
    ROW(OnInternetMethodButton, str::kMethodInternet, kText, Button, own::kButtonRow, own::kInternet),
    ROW(OnMethodNextButton, str::kMethodNext, kText, Button, own::kPanel, own::kNext),
};
static_assert(std::size(kMethodRecords) == 11);

#undef ROW

constexpr UINT32 kTextSize = 16;
constexpr UINT32 kButtonTextSize = 13;

#define METHOD_BOX(key, left, top, width, height)                                                \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}}, { \
    key, { Property::Height, height }                                                            \
  }

// A method: its picture in each state, and its name under the picture.
#define METHOD_BUTTON(key, left, normal, focused, pressed)                                                           \
  METHOD_BOX(key, left, 10, 150, 84), {key, {Property::ImagePackage, kDefaultImagePackageGuid}},                     \
      {key, {Property::ImageIndex, normal}}, {key, {Property::FocusedImagePackage, kDefaultImagePackageGuid}},       \
      {key, {Property::FocusedImageIndex, focused}}, {key, {Property::HoverImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::HoverImageIndex, pressed}},                                                                   \
      {key, {Property::HoverFocusedImagePackage, kDefaultImagePackageGuid}},                                         \
      {key, {Property::HoverFocusedImageIndex, pressed}}, {key, {Property::Font, kMainFontGuid}},                    \
      {key, {Property::FontSize, kButtonTextSize}}, {key, {Property::TextAlignment, 1}},                             \
      {key, {Property::VerticalTextAlignment, 2}}, {key, {Property::TextColor, dialog_look::kText}},                 \
      {key, {Property::FocusedTextColor, dialog_look::kAccent}},                                                     \
      {key, {Property::HoverTextColor, dialog_look::kText}},                                                         \
      {key, {Property::HoverFocusedTextColor, dialog_look::kAccent}}, EndOfNode(key)

// The two method buttons stand about as far from the divider on either side of it, and Next and the texts end where
// the separator ends, 20 pixels inside the panel.
constexpr LAYOUT_PROPERTY kMethodLayout[] = {
    METHOD_BOX(Key(own::kRoot), 0, 0, 1024, 768),
    EndOfNode(Key(own::kRoot)),
    METHOD_BOX(Key(own::kBand), 0, 229, 1024, 340),
    {Key(own::kBand), {Property::Background, dialog_look::kBand}},
    {Key(own::kBand), {Property::Focusable, 0}},
    EndOfNode(Key(own::kBand)),
    METHOD_BOX(Key(own::kPanel), 256, 229, 512, 340),
    EndOfNode(Key(own::kPanel)),
    DIALOG_TEXT(Key(own::kTitle), 20, 10, 472, 28, kTextSize, dialog_look::kAccent),
    DIALOG_TEXT(Key(own::kQuestion), 20, 44, 472, 28, kTextSize, dialog_look::kText),
    METHOD_BOX(Key(own::kSeparator), 20, 74, 472, 34),
    {Key(own::kSeparator), {Property::TextColor, dialog_look::kSeparator}},
    EndOfNode(Key(own::kSeparator)),
    METHOD_BOX(Key(own::kButtonRow), 0, 118, 512, 150),
    EndOfNode(Key(own::kButtonRow)),
    METHOD_BUTTON(Key(own::kStorage), 60, picture::kStorage, picture::kStorageFocused, picture::kStoragePressed),
    METHOD_BOX(Key(own::kDivider), 255, 5, 4, 115),
    {Key(own::kDivider), {Property::ImagePackage, kDefaultImagePackageGuid}},
    {Key(own::kDivider), {Property::ImageIndex, picture::kDivider}},
    {Key(own::kDivider), {Property::Focusable, 0}},
    EndOfNode(Key(own::kDivider)),
    METHOD_BUTTON(Key(own::kInternet), 300, picture::kInternet, picture::kInternetFocused, picture::kInternetPressed),
    DIALOG_BUTTON(Key(own::kNext), 362, 300, 130, 35),
    kEndOfLayout,
};

#undef METHOD_BOX
#undef METHOD_BUTTON

PageItemChoice MethodItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {graphical_item::kDialogRoot};
    case own::kStorage:
    case own::kInternet:
    case own::kNext: return {graphical_item::kText};
    default: return {record.text == kNoText ? 0 : graphical_item::kTitleText};
  }
}

std::vector<MENU_NODE> gMethodNodes;

struct MethodButton {
  UINT32 own_id;
  UpdateMethod method;
  UINT16 normal;
  UINT16 focused;
  UINT16 chosen;
};
constexpr MethodButton kMethodButtons[] = {
    {own::kStorage, UpdateMethod::Storage, picture::kStorage, picture::kStorageFocused, picture::kStoragePressed},
    {own::kInternet, UpdateMethod::Internet, picture::kInternet, picture::kInternetFocused, picture::kInternetPressed},
};

// The chosen method keeps its pressed picture until it is carried out, so that the user sees what Next will do.
void ShowChoice() {
  for (const MethodButton& button : kMethodButtons) {
    const auto node = std::ranges::find(gMethodNodes, button.own_id, &MENU_NODE::record_id);
    if (node == gMethodNodes.end() || !node->widget) continue;
    const bool chosen = gUpdateMethodChoice == button.method;
    // The pressed picture has the accent edge of the focused one, so the focus stays plain to see.
    const std::array pictures = {PropertyRecord(Property::ImageIndex, chosen ? button.chosen : button.normal),
                                 PropertyRecord(Property::FocusedImageIndex, chosen ? button.chosen : button.focused)};
    node->widget->ApplyProperties(pictures);
  }
}

void Choose(UpdateMethod method) {
  gUpdateMethodChoice = method;
  ShowChoice();
}

void CarryOutStorage() {
  Choose(UpdateMethod::None);
  if (!gQyFlashDrivesPresent) return ShowPage(gQyFlashPage, static_cast<MENU_ITEM*>(nullptr));
  MENU_NODE* list = gQyFlashPage ? FindNodeByKey(gQyFlashPage, flash_key::kDriveList) : nullptr;
  if (list && list->widget) ShowPage(gQyFlashPage, list->item);
}

void CarryOutInternet(MENU_ITEM& item) {
  if (!EnsureNetworkStackEnabled()) return;
  Choose(UpdateMethod::None);
  StartInternetUpdate(item, nullptr);
}

}  // namespace

void BuildUpdateMethodPage() {
  if (gUpdateMethodPage) {
    DestroyNodeWidgets(*gUpdateMethodPage);
    FreeNodeTree(gUpdateMethodPage);
  }
  gUpdateMethodPage = BuildPageNodes(gMethodNodes, kMethodRecords, kMethodLayout, MethodItem);
}

void OnStorageMethodButton(MENU_ITEM&, const Value*) {
  if (gUpdateMethodChoice == UpdateMethod::Storage) return CarryOutStorage();
  Choose(UpdateMethod::Storage);
}

void OnInternetMethodButton(MENU_ITEM& item, const Value*) {
  if (gUpdateMethodChoice == UpdateMethod::Internet) return CarryOutInternet(item);
  Choose(UpdateMethod::Internet);
}

void OnMethodNextButton(MENU_ITEM& item, const Value*) {
  switch (gUpdateMethodChoice) {
    case UpdateMethod::Storage: return CarryOutStorage();
    case UpdateMethod::Internet: return CarryOutInternet(item);
    case UpdateMethod::None: return;
  }
}
