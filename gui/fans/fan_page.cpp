// The fan control page. The page shows copies of the fans' profiles in chart pixels; its edits reach the settings and
// the chip only through ApplyFanSetting, on a mode button, on Apply and on the drive switch.
#include "gui/fans/fan_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "gui/easy/easy_page.h"
#include "gui/events/menu_events.h"
#include "gui/fans/fan_images.h"
#include "gui/fans/fan_programming.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "gui/system/board_profile.h"
#include "platform/debug.h"
#include "platform/protocols/fan_curve_data.h"
#include "platform/services.h"
#include "resources/fonts.h"
#include "resources/string_ids.h"
#include "toolkit/containers/fan_curve_container.h"
#include "toolkit/containers/vertical_list_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/widgets/image_button.h"
#include "toolkit/widgets/widget.h"

// Root of the page's node tree, null until OpenFanPage builds it. The tree outlives the page on
// screen: leaving only shows another page, and the next opening frees it. While it lives, each fan
// has a chart container holding the state being edited (points, mode, drive, fan-off) beside a
// block with the state that Undo returns to.
MENU_NODE* gFanPage = nullptr;

namespace {

using enum WidgetKind;
constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;

namespace own {
constexpr UINT32 kRoot = 40960;
// Two records, the screen picture and the background picture, share this id and differ by key
// alone, so the page's helpers look nodes up by key.
constexpr UINT32 kBackground = 40961;
constexpr UINT32 kActiveOverlay = 40963;
constexpr UINT32 kIdleOverlay = 40964;
constexpr UINT32 kTitle = 40989;
constexpr UINT32 kInstructions = 40990;
constexpr UINT32 kLeftColumn = 40965;
constexpr UINT32 kOptimizeAll = 40967;
constexpr UINT32 kColumnSeparator = 40968;
constexpr UINT32 kDivider = 40970;
constexpr UINT32 kFanList = 40966;
constexpr UINT32 kSwitchArea = 40971;
constexpr UINT32 kSwitch = 40972;
constexpr UINT32 kChartArea = 40973;
constexpr UINT32 kModePanel = 40974;
constexpr UINT32 kModeRow = 40975;
constexpr UINT32 kModeRail = 40976;
constexpr UINT32 kStandard = 40977;
constexpr UINT32 kSilent = 40978;
constexpr UINT32 kTurbo = 40979;
constexpr UINT32 kFullSpeed = 40980;
constexpr UINT32 kManual = 40981;
constexpr UINT32 kFanOff = 40982;
constexpr UINT32 kFanOffLabel = 40983;
constexpr UINT32 kButtonRow = 40984;
constexpr UINT32 kUndo = 40985;
constexpr UINT32 kApply = 40986;
constexpr UINT32 kExit = 40988;
}  // namespace own

namespace key {
constexpr UINT32 kRoot = 43008;
constexpr UINT32 kScreen = 43009;
constexpr UINT32 kBackground = 43010;
constexpr UINT32 kActiveOverlay = 43011;
constexpr UINT32 kIdleOverlay = 43012;
constexpr UINT32 kLeftColumn = 43013;
constexpr UINT32 kFanList = 43014;
constexpr UINT32 kOptimizeAll = 43015;
constexpr UINT32 kColumnSeparator = 43016;
constexpr UINT32 kFanButton = 43017;
constexpr UINT32 kDivider = 43018;
constexpr UINT32 kSwitchArea = 43019;
constexpr UINT32 kSwitch = 43020;
constexpr UINT32 kChartArea = 43021;
constexpr UINT32 kModePanel = 43022;
constexpr UINT32 kModeRow = 43023;
constexpr UINT32 kModeRail = 43024;
constexpr UINT32 kStandard = 43025;
constexpr UINT32 kSilent = 43026;
constexpr UINT32 kTurbo = 43027;
constexpr UINT32 kFullSpeed = 43028;
constexpr UINT32 kManual = 43029;
constexpr UINT32 kFanOff = 43030;
constexpr UINT32 kFanOffLabel = 43031;
constexpr UINT32 kButtonRow = 43032;
constexpr UINT32 kUndo = 43033;
constexpr UINT32 kApply = 43080;
constexpr UINT32 kExit = 43082;
constexpr UINT32 kTitle = 43083;
constexpr UINT32 kInstructions = 43084;
// Both fans' charts carry this same key, and their points share the five keys from kFirstPoint on.
// A search by key cannot tell the fans apart; use the nodes kept in gShownFans.
constexpr UINT32 kCurve = 0xE000;
constexpr UINT32 kFirstPoint = 0xE001;
}  // namespace key

namespace subtype {
constexpr ItemSubtype kRoot = 0x1001B;
constexpr ItemSubtype kSwitch = graphical_item::kByteValue;
constexpr ItemSubtype kFanButton = graphical_item::kActionText;
constexpr ItemSubtype kCurve = 0x10038;
constexpr ItemSubtype kPoint = graphical_item::kSpacer;
}  // namespace subtype

void OnOptimizeAll(MENU_ITEM&, const Value*);
void OnControlTypeSwitch(MENU_ITEM&, const Value*);
void OnFanModeButton(MENU_ITEM&, const Value*);
void OnFanOffButton(MENU_ITEM&, const Value*);
void OnUndoFanCurve(MENU_ITEM&, const Value*);
void OnApplyFanCurve(MENU_ITEM&, const Value*);
void OnFanPageExit(MENU_ITEM&, const Value*);
void OnFanListEvent(MENU_ITEM&, const Value*);
void OnFanCurveEdited(MENU_ITEM&, const Value*);

// Each row gives callback, text, value type, widget kind, parent's own id, own id and layout key.
// A parent's row stands above those of its children. The fan buttons, charts and points are not
// here: BuildFanPage adds them for the fans that have a profile.
constexpr PAGE_RECORD kFanPageRecords[] = {
    {nullptr, kNoText, kNone, PageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kBackground, key::kScreen},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kBackground, key::kBackground},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kActiveOverlay, key::kActiveOverlay},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kIdleOverlay, key::kIdleOverlay},
    {nullptr, str::kFanPageTitle, kText, Label, own::kRoot, own::kTitle, key::kTitle},
    {nullptr, str::kFanPageInstructions, kText, Label, own::kRoot, own::kInstructions, key::kInstructions},
    {nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kLeftColumn, key::kLeftColumn},
    {OnOptimizeAll, str::kFanOptimizeAll, kText, Button, own::kLeftColumn, own::kOptimizeAll, key::kOptimizeAll},
    {nullptr, kNoText, kNone, Separator, own::kLeftColumn, own::kColumnSeparator, key::kColumnSeparator},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kDivider, key::kDivider},
    {nullptr, kNoText, kNone, VerticalList, own::kLeftColumn, own::kFanList, key::kFanList},
    {nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kSwitchArea, key::kSwitchArea},
    {OnControlTypeSwitch, 0, ValueType::Boolean, ToggleSwitch, own::kSwitchArea, own::kSwitch, key::kSwitch},
    {nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kChartArea, key::kChartArea},
    {nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kModePanel, key::kModePanel},
    {nullptr, kNoText, kNone, PageContainer, own::kModePanel, own::kModeRow, key::kModeRow},
    {nullptr, kNoText, kNone, Image, own::kModeRow, own::kModeRail, key::kModeRail},
    {OnFanModeButton, str::kFanModeStandard, kText, Button, own::kModeRow, own::kStandard, key::kStandard},
    {OnFanModeButton, str::kFanModeSilent, kText, Button, own::kModeRow, own::kSilent, key::kSilent},
    {OnFanModeButton, str::kFanModeTurbo, kText, Button, own::kModeRow, own::kTurbo, key::kTurbo},
    {OnFanModeButton, str::kFanModeFullSpeed, kText, Button, own::kModeRow, own::kFullSpeed, key::kFullSpeed},
    {OnFanModeButton, str::kFanModeManual, kText, Button, own::kModeRow, own::kManual, key::kManual},
    {OnFanOffButton, kNoText, kNone, ImageButton, own::kModeRow, own::kFanOff, key::kFanOff},
    {nullptr, str::kFanOffOption, kText, Label, own::kModeRow, own::kFanOffLabel, key::kFanOffLabel},
    {nullptr, kNoText, kNone, PageContainer, own::kModePanel, own::kButtonRow, key::kButtonRow},
    {OnUndoFanCurve, str::kFanUndo, kText, Button, own::kButtonRow, own::kUndo, key::kUndo},
    {OnApplyFanCurve, str::kFanApply, kText, Button, own::kButtonRow, own::kApply, key::kApply},
    {OnFanPageExit, str::kExitEsc, kText, Button, own::kButtonRow, own::kExit, key::kExit},
};

// Each mode's button, by own id.
struct ModeButton {
  // ModeOfButton compares this with a node's record_id, while the other helpers go by the key.
  UINT32 own_id;
  UINT32 key;
  UINT32 mode;
};
// FocusModeButton, EnableFanControls and ModeOfButton all walk this table. A new mode needs a row
// here as well as a record, its layout and a case in FanChip::ProgramFan.
constexpr ModeButton kModeButtons[] = {
    {own::kStandard, key::kStandard, kFanStandard}, {own::kSilent, key::kSilent, kFanSilent},
    {own::kTurbo, key::kTurbo, kFanTurbo},          {own::kFullSpeed, key::kFullSpeed, kFanFullSpeed},
    {own::kManual, key::kManual, kFanManual},
};

// The fans of the page, in the order of the list.
struct FanEntry {
  UINT32 fan_id;
  EFI_STRING_ID name;
};
// The board's fan count picks entries from the front, so a board with one fan gets the first
// entry. gShownFans has to have room for as many entries as this table.
constexpr FanEntry kFanTable[] = {{kCpuFanId, str::kFanCpuName}, {kChassisFanId, str::kFanChassisName}};

// Looks, beyond the geometry of the design.
namespace look {
constexpr UINT32 kAccent = 0xff1cecfe;
constexpr UINT32 kText = 0xffe6f4f7;
constexpr UINT32 kQuietText = 0xff8fa5ae;
constexpr UINT32 kFocusedText = 0xff06141a;
constexpr UINT32 kFace = 0xff1b2a32;
constexpr UINT32 kFaceHover = 0xff2a4652;
constexpr UINT32 kFaceHoverFocused = 0xff5ff3ff;
constexpr UINT32 kFaceDisabled = 0xff151c20;
constexpr UINT32 kDisabledText = 0xff56656d;
constexpr UINT32 kSeparator = 0xff2e4a55;
constexpr UINT32 kScreen = 0xff070d11;
}  // namespace look

constexpr int kButtonTextSize = 15;
constexpr int kModeTextSize = 14;
constexpr int kFanButtonTextSize = 18;
constexpr int kPointSize = 21;
// Offset of the plot inside the chart container, handed over as both FanCurveLeft and FanCurveTop.
constexpr int kChartInset = 10;
constexpr int kCurveWidth = 515;
constexpr int kCurveHeight = 266;

// Expands to rows without a trailing comma and without the end of the node, so the user of the
// macro adds both.
#define FAN_BUTTON_LOOK(key, size)                                                                                \
  {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, size}}, {key, {Property::TextAlignment, 1}}, \
      {key, {Property::VerticalTextAlignment, 1}}, {key, {Property::TextColor, look::kText}},                     \
      {key, {Property::FocusedTextColor, look::kFocusedText}}, {key, {Property::HoverTextColor, 0xffffffff}},     \
      {key, {Property::HoverFocusedTextColor, look::kFocusedText}},                                               \
      {key, {Property::DisabledTextColor, look::kDisabledText}}, {key, {Property::Background, look::kFace}},      \
      {key, {Property::FocusedBackground, look::kAccent}}, {key, {Property::HoverBackground, look::kFaceHover}},  \
      {key, {Property::HoverFocusedBackground, look::kFaceHoverFocused}}, {                                       \
    key, { Property::DisabledBackground, look::kFaceDisabled }                                                    \
  }

// Leaves the node open for more rows. The picture, text, mode button and action button macros
// below close theirs with EndOfNode, so a control that needs further properties has to be written
// out from FAN_BOX.
#define FAN_BOX(key, left, top, width, height)                                                   \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}}, { \
    key, { Property::Height, height }                                                            \
  }

#define FAN_PICTURE(key, left, top, width, height, picture)                                          \
  FAN_BOX(key, left, top, width, height), {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::ImageIndex, picture}}, {key, {Property::Focusable, 0}}, EndOfNode(key)

#define FAN_TEXT(key, left, top, width, height, size, color)                                                         \
  FAN_BOX(key, left, top, width, height), {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, size}}, \
      {key, {Property::TextColor, color}}, EndOfNode(key)

#define FAN_MODE_BUTTON(key, left) FAN_BOX(key, left, 11, 80, 47), FAN_BUTTON_LOOK(key, kModeTextSize), EndOfNode(key)

#define FAN_ACTION_BUTTON(key, left) \
  FAN_BOX(key, left, 19, 130, 35), FAN_BUTTON_LOOK(key, kButtonTextSize), EndOfNode(key)

// Positions are relative to the parent: the column starts at 133, 239 and its button at 0, 0. Each
// node's rows end with EndOfNode, and the table ends with kEndOfLayout. The kFanButton rows match
// no page record; AddFanButton applies them to each fan's button.
constexpr LAYOUT_PROPERTY kFanPageLayout[] = {
    FAN_BOX(key::kRoot, 0, 0, 1024, 768),
    {key::kRoot, {Property::Background, look::kScreen}},
    EndOfNode(key::kRoot),
    FAN_PICTURE(key::kScreen, 0, 0, 1024, 768, fan_image::kScreen),
    FAN_PICTURE(key::kBackground, 0, 94, 1024, 610, fan_image::kBackground),
    FAN_PICTURE(key::kActiveOverlay, 304, 233, 546, 289, fan_image::kActiveChart),
    FAN_PICTURE(key::kIdleOverlay, 304, 233, 546, 289, fan_image::kIdleChart),
    // The title and the fan-off label are wider than the design's 200 and 120 pixels, which some languages overrun.
    FAN_TEXT(key::kTitle, 130, 100, 600, 26, 20, look::kAccent),
    FAN_TEXT(key::kInstructions, 130, 125, 761, 60, 14, look::kQuietText),
    FAN_BOX(key::kLeftColumn, 133, 239, 128, 332),
    EndOfNode(key::kLeftColumn),
    FAN_BOX(key::kOptimizeAll, 0, 0, 128, 30),
    FAN_BUTTON_LOOK(key::kOptimizeAll, 13),
    EndOfNode(key::kOptimizeAll),
    FAN_BOX(key::kColumnSeparator, 0, 35, 128, 10),
    {key::kColumnSeparator, {Property::TextColor, look::kSeparator}},
    {key::kColumnSeparator, {Property::Focusable, 0}},
    EndOfNode(key::kColumnSeparator),
    // The list ends with its column (332 high), below the button and the separator.
    FAN_BOX(key::kFanList, 0, 45, 128, 287),
    {key::kFanList, {kListStart, 0}},
    {key::kFanList, {kListSpacing, 6}},
    EndOfNode(key::kFanList),
    {key::kFanButton, {Property::Width, 128}},
    {key::kFanButton, {Property::Height, 29}},
    FAN_BUTTON_LOOK(key::kFanButton, kFanButtonTextSize),
    EndOfNode(key::kFanButton),
    FAN_PICTURE(key::kDivider, 269, 230, 4, 390, fan_image::kDivider),
    FAN_BOX(key::kSwitchArea, 331, 197, 496, 37),
    EndOfNode(key::kSwitchArea),
    FAN_BOX(key::kSwitch, 303, 8, 188, 25),
    {key::kSwitch, {Property::SwitchLabels, 2}},
    {key::kSwitch, {Property::FontSize, 14}},
    {key::kSwitch, {Property::VerticalTextAlignment, 1}},
    {key::kSwitch, {Property::TextColor, look::kAccent}},
    {key::kSwitch, {Property::FocusedTextColor, look::kAccent}},
    {key::kSwitch, {Property::HoverTextColor, look::kFaceHoverFocused}},
    {key::kSwitch, {Property::HoverFocusedTextColor, look::kFaceHoverFocused}},
    {key::kSwitch, {Property::DisabledTextColor, 0xff3a474c}},
    {key::kSwitch, {Property::SwitchOnImageIndex, image::kSwitchOn}},
    {key::kSwitch, {Property::SwitchOffImageIndex, image::kSwitchOff}},
    {key::kSwitch, {Property::SwitchFocusedOnImageIndex, image::kSwitchFocusedOn}},
    {key::kSwitch, {Property::SwitchFocusedOffImageIndex, image::kSwitchFocusedOff}},
    {key::kSwitch, {Property::SwitchDisabledOnImageIndex, image::kSwitchDisabledOn}},
    {key::kSwitch, {Property::SwitchDisabledOffImageIndex, image::kSwitchDisabledOff}},
    {key::kSwitch, {Property::SwitchHoverOnImageIndex, image::kSwitchHoverOn}},
    {key::kSwitch, {Property::SwitchHoverOffImageIndex, image::kSwitchHoverOff}},
    {key::kSwitch, {Property::SwitchHoverFocusedOnImageIndex, image::kSwitchHoverFocusedOn}},
    {key::kSwitch, {Property::SwitchHoverFocusedOffImageIndex, image::kSwitchHoverFocusedOff}},
    EndOfNode(key::kSwitch),
    FAN_BOX(key::kChartArea, 325, 244, kCurveWidth, kCurveHeight),
    EndOfNode(key::kChartArea),
    FAN_BOX(key::kModePanel, 285, 555, 739, 149),
    EndOfNode(key::kModePanel),
    FAN_BOX(key::kModeRow, 4, 4, 700, 85),
    EndOfNode(key::kModeRow),
    FAN_PICTURE(key::kModeRail, 39, 17, 341, 15, fan_image::kModeRail),
    FAN_MODE_BUTTON(key::kStandard, 0),
    FAN_MODE_BUTTON(key::kSilent, 83),
    FAN_MODE_BUTTON(key::kTurbo, 168),
    FAN_MODE_BUTTON(key::kFullSpeed, 253),
    FAN_MODE_BUTTON(key::kManual, 338),
    FAN_BOX(key::kFanOff, 476, 36, 18, 18),
    {key::kFanOff, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {key::kFanOff, {Property::ImageIndex, fan_image::kFanOffClear}},
    {key::kFanOff, {Property::FocusedImagePackage, kDefaultImagePackageGuid}},
    {key::kFanOff, {Property::FocusedImageIndex, fan_image::kFanOffClearFocused}},
    {key::kFanOff, {Property::HoverImagePackage, kDefaultImagePackageGuid}},
    {key::kFanOff, {Property::HoverImageIndex, fan_image::kFanOffClearFocused}},
    EndOfNode(key::kFanOff),
    FAN_TEXT(key::kFanOffLabel, 504, 36, 190, 20, 14, look::kText),
    FAN_BOX(key::kButtonRow, 4, 85, 711, 64),
    EndOfNode(key::kButtonRow),
    FAN_ACTION_BUTTON(key::kUndo, 14),
    FAN_ACTION_BUTTON(key::kApply, 338),
    FAN_ACTION_BUTTON(key::kExit, 476),
    kEndOfLayout,
};

#undef FAN_BUTTON_LOOK
#undef FAN_BOX
#undef FAN_PICTURE
#undef FAN_TEXT
#undef FAN_MODE_BUTTON
#undef FAN_ACTION_BUTTON

// Chooses the item behind each record for BuildPageNodes. The root and the switch have their own
// subtypes; otherwise a callback makes an action item, even without text as for the fan-off box,
// bare text makes a title, and the rest get subtype 0.
PageItemChoice FanPageItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {subtype::kRoot};
    case own::kSwitch: {
      // The switch tells of a new value as a change.
      auto data = std::make_unique<ITEM_DATA>();
      data->on_change = OnControlTypeSwitch;
      return {subtype::kSwitch, std::move(data)};
    }
    default:
      if (record.callback) return {graphical_item::kText};
      return {record.text == kNoText ? 0 : graphical_item::kTitleText};
  }
}

// What the page keeps of each fan while it exists.
struct ShownFan {
  // Both nodes belong to gFanNodes, so these pointers are good until FreeFanPage, which resets
  // this entry too.
  MENU_NODE* button = nullptr;
  MENU_NODE* curve = nullptr;
  UINT32 fan_id = 0;
  EFI_STRING_ID name = 0;
  FAN_CURVE_BLOCK pixels{};  // The container's property reads these bytes.
  // Kept beside the pixels because its rows are made for this one fan, unlike the constant table
  // that the rest of the page uses.
  std::vector<LAYOUT_PROPERTY> layout;
};

// Holds the nodes by value while the tree links them by pointer, so it must not grow or be copied
// once the tree is built.
std::vector<MENU_NODE> gPageNodes;
// Each added node is allocated by itself, so growing the vector moves the pointers and not the
// nodes that the tree links to.
std::vector<std::unique_ptr<MENU_NODE>> gFanNodes;
// A fixed array, so an entry's pixels and layout stay at one address after AddFanCurve has handed
// them to the chart. Entries from gShownFanCount on are unused.
std::array<ShownFan, 2> gShownFans;
size_t gShownFanCount = 0;
// The chart that the buttons act on, set by ShowFanCurve. It is null when no fan is shown, and the
// handlers then return without doing anything.
MENU_NODE* gCurrentFanCurve = nullptr;

// Null before the page is built; the helpers below pass that on as null, so their callers test the
// widget alone.
MENU_NODE* Node(UINT32 node_key) { return gFanPage ? FindNodeByKey(gFanPage, node_key) : nullptr; }
CWidget* WidgetOf(UINT32 node_key) {
  MENU_NODE* node = Node(node_key);
  return node ? node->widget.Get() : nullptr;
}
CFanCurveContainer* ContainerOf(MENU_NODE* node) {
  // The cast is unchecked, so the node's kind has to be tested first. The result is still null for
  // a chart without a widget.
  if (!node || node->widget_kind != FanCurve) return nullptr;
  return static_cast<CFanCurveContainer*>(node->widget.Get());
}
CFanCurveContainer* ShownContainer() { return ContainerOf(gCurrentFanCurve); }

// Leads from a chart back to its fan id and name, which the container itself is not asked for.
// Null for no chart or an unknown one.
ShownFan* ShownFanOf(const MENU_NODE* curve) {
  for (size_t i = 0; i < gShownFanCount; ++i) {
    if (gShownFans[i].curve == curve) return &gShownFans[i];
  }
  return nullptr;
}

void SetViewVisible(UINT32 node_key, bool visible) {
  if (MENU_NODE* node = Node(node_key)) {
    if (CView* view = node->View()) view->SetVisible(visible);
  }
}

// A control that the user may or may not use now: its state and whether the pointer reaches it.
void SetUsable(UINT32 node_key, bool usable) {
  if (CWidget* widget = WidgetOf(node_key)) {
    const Ref view = widget->GetView();
    widget->SetState(usable ? WidgetState::Normal : WidgetState::Disabled);
    view->Options().pointer_target = usable;
    view->Invalidate();
  }
}

void ShowOverlay(bool active) {
  // Exactly one of the two chart frames is meant to show at a time; they occupy the same
  // rectangle.
  SetViewVisible(key::kActiveOverlay, active);
  SetViewVisible(key::kIdleOverlay, !active);
}

void SetUndoApplyDisabled(bool disabled) {
  SetUsable(key::kUndo, !disabled);
  SetUsable(key::kApply, !disabled);
}

void ShowControlTypeSwitch(bool show) {
  SetViewVisible(key::kSwitchArea, show);
  SetViewVisible(key::kSwitch, show);
}

// The fan-off button shows its value by its picture.
void ShowFanOffValue(bool on) {
  // The cast relies on the record giving this key an ImageButton. The choice itself lives in the
  // container's fan_off; this changes the pictures alone, and the refresh at the end makes the
  // current look pick up the new ones.
  auto* button = static_cast<CImageButton*>(WidgetOf(key::kFanOff));
  if (!button) return;
  const Ref view = button->GetView();
  const UINT16 normal = on ? fan_image::kFanOffSet : fan_image::kFanOffClear;
  const UINT16 focused = on ? fan_image::kFanOffSetFocused : fan_image::kFanOffClearFocused;
  button->SetNormalImage(kDefaultImagePackageGuid, normal);
  button->SetFocusedImage(kDefaultImagePackageGuid, focused);
  button->SetHoverImage(kDefaultImagePackageGuid, focused);
  button->RefreshVisualState();
}

void ShowFanOffOption(bool capable, UINT32 mode) {
  SetViewVisible(key::kFanOff, capable);
  SetViewVisible(key::kFanOffLabel, capable);
  if (!capable) return;
  // Mirrors ProgramChassisFan, which looks at the fan-off choice in manual mode alone. In other
  // modes the box stays visible but disabled, so the user can see that the fan has the option.
  const bool usable = mode == kFanManual;
  SetUsable(key::kFanOff, usable);
  if (CWidget* label = WidgetOf(key::kFanOffLabel)) {
    label->SetState(usable ? WidgetState::Normal : WidgetState::Disabled);
  }
}

// Marks the mode in use by giving its button the focus. A mode that has no button leaves the focus
// where it is.
void FocusModeButton(UINT32 mode) {
  for (const ModeButton& button : kModeButtons) {
    if (button.mode != mode) continue;
    if (CWidget* widget = WidgetOf(button.key)) CApplication::GetInstance().SetFocus(widget->GetView());
  }
}

void HideFanCurves() {
  for (size_t i = 0; i < gShownFanCount; ++i) {
    if (CView* view = gShownFans[i].curve->View()) view->SetVisible(false);
  }
}

// Null when the fan with this name was left off the page, for example for want of an active
// profile.
MENU_NODE* FindFanCurve(EFI_STRING_ID name) {
  for (size_t i = 0; i < gShownFanCount; ++i) {
    if (gShownFans[i].name == name) return gShownFans[i].curve;
  }
  return nullptr;
}

void ShowFanCurve(MENU_NODE* curve) {
  // The charts lie on top of one another in the same area, so the others are hidden before this
  // one comes up. A null curve leaves the area empty and the page without a current fan.
  HideFanCurves();
  gCurrentFanCurve = curve;
  if (CView* view = curve ? curve->View() : nullptr) {
    view->SetVisible(true);
    view->BringToFront();
  }
}

// Moves the point widgets alone. The container's block keeps its old points, so Undo still has
// something to return to.
void MovePoints(CFanCurveContainer& container, const FAN_CURVE_POINTS& pixels) {
  const auto places = fan_curve::ScreenPoints(pixels);
  CFanCurveLayout& layout = container.GetLayout();
  for (size_t i = 0; i < layout.Count() && i < places.size(); ++i) {
    if (CView* point = layout.PointAt(i)) {
      point->SetLeft(places[i].x());
      point->SetTop(places[i].y());
    }
  }
}

// The drive switch follows the shown fan: hidden for a fan driven as configured, else on for pulse width. The profiles
// are built as configured, and ApplyFanSetting keeps such a fan on the drive its settings chose.
void ShowDriveOf(const CFanCurveContainer& container) {
  if (container.variant == kFanAsConfigured) return ShowControlTypeSwitch(false);
  ShowControlTypeSwitch(true);
  MENU_NODE* node = Node(key::kSwitch);
  if (!node || !node->HasItem() || !node->item->data) return;
  // The value goes straight into the item's data, so the node is marked and brought up to date by
  // hand for the widget to show it.
  node->item->data->text_or_value = container.variant == kFanPwm ? 1 : 0;
  RaiseDirtyLevel(node->dirty, dirty::kText);
  ApplyDirtyLevel(*node);
}

// Five x values followed by five y values, in chart pixels: the order that PixelsToCurve and
// ApplyFanSetting take.
std::array<UINT32, 10> PointsOf(const CFanCurveContainer& container) {
  std::array<UINT32, 10> points{};
  container.GetPoints(std::span<uint32_t, 10>(points));
  return points;
}

bool IsManualCurveChanged(const CFanCurveContainer& container) {
  std::array<UINT32, 10> saved{};
  std::copy_n(container.block.manual.x, 5, saved.begin());
  std::copy_n(container.block.manual.y, 5, saved.begin() + 5);
  std::array<UINT32, 10> now = PointsOf(container);
  // Both sides are turned into degrees and duties before they are compared, so a move too small to
  // change a stored value is no edit. On a chart 400 pixels wide, x 200 and x 201 both come to 50
  // degrees.
  PixelsToCurve(saved.data());
  PixelsToCurve(now.data());
  return saved != now;
}

// Whether Undo has anything to take back: the points or the fan-off choice differ from what was applied last.
bool HasManualEdit(const CFanCurveContainer& container) {
  return IsManualCurveChanged(container) || container.fan_off != (container.block.fan_off != 0);
}

// Undo and Apply wait for an edit of the shown manual curve that has not been applied yet.
bool HasPendingEdit(const CFanCurveContainer& container) {
  // The modified flag alone is not enough: ticking the fan-off box and clearing it again leaves
  // the flag set, yet nothing differs from what was applied.
  return container.GetMode() == FanMode::Manual && container.modified && HasManualEdit(container);
}

// Despite its name, true greys the controls and false gives them back. Optimize All and Exit are
// not touched, so they stay usable while the fan list has the focus.
void EnableFanControls(bool disable) {
  ShowOverlay(!disable);
  CFanCurveContainer* container = ShownContainer();
  // The points are switched in manual mode only; in the other modes they are left in the state
  // they have.
  if (container && container->GetMode() == FanMode::Manual) {
    // The inner points: all but the first and the last point node of the chart.
    for (MENU_NODE* point = gCurrentFanCurve->first_child; point; point = point->next) {
      CWidget* widget = point->widget.Get();
      // Leaves points 1 to 3, the same three that a manual curve passes to the chip. This relies
      // on the points being the chart's only children, in order.
      if (!widget || point == gCurrentFanCurve->first_child || !point->next) continue;
      widget->SetState(disable ? WidgetState::Disabled : WidgetState::Normal);
      widget->GetView()->Options().pointer_target = !disable;
    }
  }
  std::vector<UINT32> greyed = {key::kSwitch, key::kUndo, key::kApply};
  for (const ModeButton& button : kModeButtons) greyed.push_back(button.key);
  // The box and its label are hidden for a fan that cannot stop, so there is nothing to grey.
  if (container && container->block.fan_off_capable) {
    greyed.push_back(key::kFanOff);
    greyed.push_back(key::kFanOffLabel);
  }
  for (const UINT32 node_key : greyed) {
    CWidget* widget = WidgetOf(node_key);
    if (!widget) continue;
    const Ref view = widget->GetView();
    // This changes the look and not the widget's state, so an Undo that SetUsable has disabled is
    // still disabled when the greying is lifted.
    widget->greyed_look = disable;
    widget->RefreshVisualState();
    view->Options().pointer_target = !disable;
    view->Invalidate();
  }
}

void ApplyShownFan() {
  CFanCurveContainer* container = ShownContainer();
  const ShownFan* fan = ShownFanOf(gCurrentFanCurve);
  if (!container || !fan) return;
  // The container's points are pixels and the settings want degrees and duties. The conversion
  // works on this copy, so the chart does not move. The points are sent in every mode, not only in
  // manual.
  std::array<UINT32, 10> points = PointsOf(*container);
  container->GetView()->Invalidate();
  PixelsToCurve(points.data());
  ApplyFanSetting(fan->fan_id, static_cast<UINT32>(container->GetMode()), points.data(), container->variant,
                  container->fan_off ? 1 : 0);
  // The fan preview on the easy page shows the same settings, so it is refreshed after they have
  // been applied.
  if (FindFanCurve(fan->name)) RefreshEasyFanPreview();
}

// The active profile of the fan in chart pixels, its manual curve raised to the start temperature and the minimum
// duty, as the chart shows it after the drive or the calibration changed.
FAN_CURVE_BLOCK ClampedPixelCopy(const FAN_PROFILE& active) {
  FAN_PROFILE copy = active;
  FAN_CURVE& manual = copy.curves[kManualCurve];
  // Raising has to come before ProfileToPixels: the limits are in degrees and duty, and in pixels
  // a higher duty is a smaller y. With a minimum duty of 60, duties of 30 and 80 become 60 and 80.
  for (UINT32& x : manual.temperature) x = std::max(x, copy.manual_start_temperature);
  for (UINT32& y : manual.duty) y = std::max(y, copy.minimum_duty);
  // The last point stands at full duty whatever the profile says.
  manual.duty[4] = 255;
  ProfileToPixels(copy);
  FAN_CURVE_BLOCK block{};
  // The bytes are copied across as they are, and this checks the size alone. The fields of the
  // profile and the block have to keep the same order as well.
  static_assert(sizeof(block) == sizeof(copy));
  std::memcpy(&block, &copy, sizeof(block));
  return block;
}

// Points into the active profiles, so look it up anew after LoadFanProfile or BuildFanProfiles, as
// the handlers below do. Null when there are no profiles or none for this fan.
const FAN_PROFILE* ActiveProfileOf(UINT32 fan_id) {
  auto* profiles = ActiveFanProfiles();
  if (!profiles) return nullptr;
  for (const FAN_PROFILE& profile : *profiles) {
    if (profile.fan_id == fan_id) return &profile;
  }
  return nullptr;
}

// A callback gets the item alone, so the button is found through its node. An item that belongs to
// no mode button counts as standard mode.
UINT32 ModeOfButton(const MENU_ITEM& item) {
  const MENU_NODE* node = gFanPage ? FindNodeByItem(&item, gFanPage) : nullptr;
  for (const ModeButton& button : kModeButtons) {
    if (node && node->record_id == button.own_id) return button.mode;
  }
  return kFanStandard;
}

// The page's nodes for one fan: its button in the list, its chart and the chart's five points.
MENU_NODE& NewNode(MENU_NODE& parent, WidgetKind kind, UINT32 node_key, ValueType type, ItemSubtype item_subtype,
                   bool interactive) {
  MENU_NODE& node = *gFanNodes.emplace_back(std::make_unique<MENU_NODE>());
  node.widget_kind = kind;
  node.node_key = node_key;
  node.value_type = type;
  node.interactive = interactive;
  node.item = new MENU_ITEM{.category = ItemCategory::Graphical, .subtype = item_subtype};
  node.item->data = std::make_unique<ITEM_DATA>();
  node.dirty = dirty::kValue;
  AppendChildNode(parent, node);
  return node;
}

void AddFanButton(MENU_NODE& list, ShownFan& fan) {
  fan.button = &NewNode(list, Button, key::kFanButton, kText, subtype::kFanButton, true);
  fan.button->item->data->text_or_value = fan.name;
  fan.button->item->data->on_activate = OnFanListEvent;
  // Takes the kFanButton rows of the page's table, so all fan buttons share one look; the list
  // places them.
  ApplyPropertyTable(*fan.button, kFanPageLayout);
}

void AddFanCurve(MENU_NODE& area, ShownFan& fan, const FAN_PROFILE& active) {
  fan.curve = &NewNode(area, FanCurve, key::kCurve, kNone, subtype::kCurve, true);
  fan.curve->item->data->on_activate = OnFanCurveEdited;
  // Appended from coldest to hottest, an order that EnableFanControls depends on to tell the end
  // points from the inner ones. They are not interactive themselves; the chart node reports their
  // edits.
  for (UINT32 i = 0; i < 5; ++i) NewNode(*fan.curve, Button, key::kFirstPoint + i, kNone, subtype::kPoint, false);

  const FAN_CURVE& manual = active.curves[kManualCurve];
  FAN_PROFILE copy = active;
  // The conversion overwrites its argument, so it gets a copy and the active profile stays in
  // degrees and duties. The points below are worked out from that unconverted profile.
  ProfileToPixels(copy);
  std::memcpy(&fan.pixels, &copy, sizeof(fan.pixels));
  fan.layout = {
      {key::kCurve, {Property::Width, kCurveWidth}},
      {key::kCurve, {Property::Height, kCurveHeight}},
      {key::kCurve, {Property::FanCurveLeft, kChartInset}},
      {key::kCurve, {Property::FanCurveTop, kChartInset}},
      {key::kCurve, {Property::FanCurveBlock, BytesOf(fan.pixels)}},
      EndOfNode(key::kCurve),
  };
  for (UINT32 i = 0; i < 5; ++i) {
    const UINT32 point_key = key::kFirstPoint + i;
    // Temperatures above 100 degrees are held at the right edge, so that a point cannot leave the
    // chart.
    const UINT32 x = manual.temperature[i] <= 100 ? manual.temperature[i] * kChartWidth / 100 : kChartWidth;
    // The duty is capped at 255 so that the percentage is at most 100 and y does not go negative.
    // A duty of 204 is 80 percent; on a chart 200 pixels high that is 160 up from the bottom, so y
    // is 40.
    const UINT32 percent =
        TruncateToUnsigned(static_cast<float>(std::min<UINT32>(manual.duty[i], 255)) * 100 / 255 + 0.5f);
    const INT32 y = static_cast<INT32>(kChartHeight) - static_cast<INT32>(percent * kChartHeight / 100);
    const LAYOUT_PROPERTY rows[] = {
        {point_key, {Property::Left, static_cast<INT32>(x)}},
        {point_key, {Property::Top, y}},
        {point_key, {Property::Width, kPointSize}},
        {point_key, {Property::Height, kPointSize}},
        {point_key, {Property::ImagePackage, kDefaultImagePackageGuid}},
        {point_key, {Property::ImageIndex, fan_image::kPoint}},
        {point_key, {Property::HoverImagePackage, kDefaultImagePackageGuid}},
        {point_key, {Property::HoverImageIndex, fan_image::kPointHover}},
        {point_key, {Property::FocusedImagePackage, kDefaultImagePackageGuid}},
        {point_key, {Property::FocusedImageIndex, fan_image::kPointFocused}},
        EndOfNode(point_key),
    };
    fan.layout.insert(fan.layout.end(), std::begin(rows), std::end(rows));
  }
  fan.layout.push_back(kEndOfLayout);
  // Applied after the loop because the rows for the chart and its five points go in as one table.
  ApplyPropertyTable(*fan.curve, fan.layout);
}

void FreeFanPage() {
  if (!gFanPage) return;
  CApplication& application = CApplication::GetInstance();
  // The order matters: focus list and pointer listeners are emptied before the widgets go, so
  // neither is left with a destroyed one. The tree is then freed while its nodes still exist, and
  // only after that are the vectors that hold them cleared.
  application.ClearFocusList();
  application.ResetPointerListeners();
  DestroyNodeWidgets(*gFanPage);
  FreeNodeTree(gFanPage);
  gFanNodes.clear();
  gPageNodes.clear();
  gShownFans = {};
  gShownFanCount = 0;
  // With the root null, Node and the helpers built on it find nothing until the next page is
  // built.
  gFanPage = gCurrentFanCurve = nullptr;
}

void BuildFanPage() {
  gFanPage = BuildPageNodes(gPageNodes, kFanPageRecords, kFanPageLayout, FanPageItem);
  // The root hears the keys that no control took: Esc leaves the page.
  if (gFanPage) gFanPage->interactive = true;
  MENU_NODE* list = Node(key::kFanList);
  MENU_NODE* area = Node(key::kChartArea);
  // A board may report more fans than the page has names for; those beyond the table are not
  // shown.
  const UINT64 fans = std::min<UINT64>(gBoardProfile.fan_count, std::size(kFanTable));
  if (!list || !area || fans == 0) return;
  for (size_t i = 0; i < fans; ++i) {
    const FAN_PROFILE* active = ActiveProfileOf(kFanTable[i].fan_id);
    // A fan without an active profile gets neither button nor chart, so gShownFans may be shorter
    // than kFanTable and its indexes need not match.
    if (!active) continue;
    ShownFan& fan = gShownFans[gShownFanCount++];
    fan.fan_id = kFanTable[i].fan_id;
    fan.name = kFanTable[i].name;
    AddFanButton(*list, fan);
    AddFanCurve(*area, fan, *active);
  }
}

// What the shown chart's container takes from its fan's active profile when the page opens.
void TakeProfileState(CFanCurveContainer& container, const FAN_PROFILE& active) {
  // The page casts between FanMode and the kFan mode numbers in both directions, so the two have
  // to keep the same values.
  container.SetMode(static_cast<FanMode>(active.mode));
  container.fan_off = active.fan_off_enabled != 0;
}

void ShowShownFanControls() {
  CFanCurveContainer* container = ShownContainer();
  if (!container) return;
  const UINT32 mode = static_cast<UINT32>(container->GetMode());
  // Focus moves first, and the state of Undo and Apply is settled last, so that it stands over
  // anything the focus change did to them.
  FocusModeButton(mode);
  ShowDriveOf(*container);
  ShowFanOffValue(container->fan_off);
  ShowFanOffOption(container->block.fan_off_capable != 0, mode);
  // Each fan keeps its own chart: a drag not yet applied can still be applied or undone after looking at the other.
  SetUndoApplyDisabled(!HasPendingEdit(*container));
}

// Serves two kinds of call. With a number it tells of the list's focus, 1 for gaining it; without
// one it is a press on a fan's button, which is found by its item and becomes the current fan.
void OnFanListEvent(MENU_ITEM& item, const Value* data) {
  const auto* code = data ? std::get_if<uint64_t>(data) : nullptr;
  if (code) {
    // The focus on the list greys the controls of the chart, which act on the fan chosen, not the one focused.
    if (*code == 1) return EnableFanControls(true);
    SetUsable(key::kApply, true);
    return EnableFanControls(false);
  }
  for (size_t i = 0; i < gShownFanCount; ++i) {
    if (gShownFans[i].button->item != &item) continue;
    ShowFanCurve(gShownFans[i].curve);
    ShowShownFanControls();
  }
}

// A mode takes effect at once, without Apply. The points and the mode therefore have to be in the
// container before ApplyShownFan, which reads both from there.
void OnFanModeButton(MENU_ITEM& item, const Value*) {
  CFanCurveContainer* container = ShownContainer();
  const ShownFan* fan = ShownFanOf(gCurrentFanCurve);
  if (!container || !fan) return;
  const UINT32 mode = ModeOfButton(item);
  if (mode == kFanManual) {
    // Going to manual reloads the fan's profile for the chosen drive and puts the points back on
    // its stored curve. The other modes leave the points where they are.
    LoadFanProfile(fan->fan_id, container->variant);
    if (const FAN_PROFILE* active = ActiveProfileOf(fan->fan_id)) {
      // Five temperatures, then five duties, as CurveToPixels expects; the result is split again
      // for MovePoints.
      UINT32 manual[10];
      std::copy_n(active->curves[kManualCurve].temperature, 5, manual);
      std::copy_n(active->curves[kManualCurve].duty, 5, manual + 5);
      CurveToPixels(manual, kChartWidth, kChartHeight);
      FAN_CURVE_POINTS pixels{};
      std::copy_n(manual, 5, pixels.x);
      std::copy_n(manual + 5, 5, pixels.y);
      MovePoints(*container, pixels);
    }
  }
  container->SetMode(static_cast<FanMode>(mode));
  container->GetView()->Invalidate();
  ShowFanOffValue(container->fan_off);
  ShowFanOffOption(container->block.fan_off_capable != 0, mode);
  SetUndoApplyDisabled(!HasPendingEdit(*container));
  ApplyShownFan();
}

void OnControlTypeSwitch(MENU_ITEM& item, const Value*) {
  CFanCurveContainer* container = ShownContainer();
  const ShownFan* fan = ShownFanOf(gCurrentFanCurve);
  if (!container || !fan || !item.data) return;
  if (item.data->text_or_value != 0) {
    // Choosing pulse width drops the fan-off choice; choosing the other drive keeps it.
    container->fan_off = false;
    container->variant = kFanPwm;
  } else {
    container->variant = kFanDc;
  }
  // Has to come before the lookup: the limits and the curve that the chart takes over depend on
  // the drive.
  LoadFanProfile(fan->fan_id, container->variant);
  if (const FAN_PROFILE* active = ActiveProfileOf(fan->fan_id)) {
    // The choices made above are kept aside and put back, so that they hold whatever the newly
    // loaded profile says.
    const bool fan_off = container->fan_off;
    const UINT32 variant = container->variant;
    container->block = ClampedPixelCopy(*active);
    container->fan_off = fan_off;
    container->variant = variant;
  }
  // Comes after the block has been replaced, so that the points move to the raised curve and not
  // to the one of the previous drive.
  container->RestorePoints();
  container->GetView()->Invalidate();
  ShowFanOffValue(container->fan_off);
  ShowFanOffOption(container->block.fan_off_capable != 0, static_cast<UINT32>(container->GetMode()));
  // The new drive is applied straight away, as if Apply had been pressed, which also disables Undo
  // and Apply.
  OnApplyFanCurve(item, nullptr);
}

void OnFanOffButton(MENU_ITEM&, const Value*) {
  CFanCurveContainer* container = ShownContainer();
  if (!container) return;
  // Changes the container and the picture only; the settings and the chip hear of it on the next
  // apply.
  container->fan_off = !container->fan_off;
  container->modified = true;
  ShowFanOffValue(container->fan_off);
  SetUndoApplyDisabled(false);
  container->GetView()->Invalidate();
}

void OnApplyFanCurve(MENU_ITEM&, const Value*) {
  CFanCurveContainer* container = ShownContainer();
  if (!container) return;
  // In manual mode the points being applied become the ones that Undo returns to. In other modes
  // the earlier restore points are left alone.
  if (container->GetMode() == FanMode::Manual) container->SaveRestorePoints();
  ApplyShownFan();
  FocusModeButton(static_cast<UINT32>(container->GetMode()));
  SetUndoApplyDisabled(true);
  container->GetView()->Invalidate();
}

// Works on the chart alone: nothing goes to the settings or the chip, since what Undo restores was
// applied earlier.
void OnUndoFanCurve(MENU_ITEM&, const Value*) {
  CFanCurveContainer* container = ShownContainer();
  if (!container) return;
  // The fan-off choice goes back with the points, so that the next Apply stores what was applied before.
  container->fan_off = container->block.fan_off != 0;
  ShowFanOffValue(container->fan_off);
  container->RestorePoints();
  container->modified = false;
  container->GetView()->Invalidate();
  FocusModeButton(static_cast<UINT32>(container->GetMode()));
  SetUndoApplyDisabled(true);
}

void OnFanCurveEdited(MENU_ITEM&, const Value*) {
  // Compares values rather than noting that a drag took place, so a point dragged back to where it
  // started disables Undo and Apply again.
  if (const CFanCurveContainer* container = ShownContainer()) SetUndoApplyDisabled(!HasManualEdit(*container));
}

void OnOptimizeAll(MENU_ITEM&, const Value*) {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status =
      gBS->InstallProtocolInterface(&handle, &kFanOptimizeRequestGuid, EFI_NATIVE_INTERFACE, nullptr);
  if (EFI_ERROR(status)) Trace("graphical setup: cannot ask for the fans' calibration: %r\n", status);
  BuildFanProfiles();
  RefreshEasyFanPreview();
  ShowPage(gFanPage, static_cast<MENU_ITEM*>(nullptr));
  for (size_t i = 0; i < gShownFanCount; ++i) {
    CFanCurveContainer* container = ContainerOf(gShownFans[i].curve);
    const FAN_PROFILE* active = ActiveProfileOf(gShownFans[i].fan_id);
    if (!container || !active) continue;
    // The block, mode, fan-off choice and drive are all replaced, for every fan and not just the
    // shown one, so edits that were not applied are lost here.
    container->block = ClampedPixelCopy(*active);
    container->SetMode(static_cast<FanMode>(active->mode));
    container->fan_off = active->fan_off_enabled != 0;
    container->variant = active->control_variant;
    container->RestorePoints();
    container->GetView()->Invalidate();
  }
  if (const CFanCurveContainer* container = ShownContainer()) {
    FocusModeButton(static_cast<UINT32>(container->GetMode()));
  }
}

// Goes back to the page and item that were current before; the fan page does not change either.
// Its tree is kept until OpenFanPage frees it. The old page is invalidated as a whole because the
// fan page covered the full screen.
void OnFanPageExit(MENU_ITEM&, const Value*) {
  if (!gCurrentPage) return;
  InvalidateNodeTree(*gCurrentPage);
  ShowPage(gCurrentPage, gCurrentItem);
}

}  // namespace

// Converts in place: five temperatures, then five duties of 0 to 255. On a 400 by 200 chart, 50
// degrees gives x 200, and duty 128 rounds to 50 percent and gives y 100. Pixels count down from
// the top, so full duty is y 0.
void CurveToPixels(UINT32 curve[10], UINT32 width, UINT32 height) {
  for (size_t i = 0; i < 5; ++i) {
    curve[i] = TruncateToUnsigned(static_cast<float>(width) * static_cast<float>(curve[i]) / 100 + 0.5f);
    const UINT32 percent = TruncateToUnsigned(static_cast<float>(curve[i + 5]) * 100 / 255 + 0.5f);
    curve[i + 5] = TruncateToUnsigned(static_cast<float>(height) - static_cast<float>(percent) * height / 100 + 0.5f);
  }
}

// The inverse for the page's own chart size. Duties pass through whole percentages, so a round
// trip may shift them: at a height of 200, duty 128 comes back as 128, but 129 becomes 51 percent
// and comes back as 130.
void PixelsToCurve(UINT32 curve[10]) {
  for (size_t i = 0; i < 5; ++i) {
    curve[i] = TruncateToUnsigned(static_cast<float>(curve[i]) * 100 / kChartWidth + 0.5f);
    // Taken as a float, so a y below the chart's bottom edge cannot wrap round as an unsigned
    // difference would.
    const float rise = static_cast<float>(kChartHeight) - static_cast<float>(curve[i + 5]);
    const UINT32 percent = TruncateToUnsigned(rise * 100 / kChartHeight + 0.5f);
    curve[i + 5] = TruncateToUnsigned(static_cast<float>(percent) * 255 / 100 + 0.5f);
  }
}

// Overwrites every curve of the profile, presets included, and must run once only on the same
// data. The callers here hand it a copy, since the active profile has to stay in degrees and
// duties.
void ProfileToPixels(FAN_PROFILE& profile) {
  for (FAN_CURVE& curve : profile.curves) {
    UINT32 values[10];
    std::copy_n(curve.temperature, 5, values);
    std::copy_n(curve.duty, 5, values + 5);
    CurveToPixels(values, kChartWidth, kChartHeight);
    std::copy_n(values, 5, curve.temperature);
    std::copy_n(values + 5, 5, curve.duty);
  }
}

void OpenFanPage() {
  // The old tree goes first, because building reuses the same globals. The profiles come next, as
  // BuildFanPage leaves out any fan that has none.
  FreeFanPage();
  BuildFanProfiles();
  BuildFanPage();
  ShowPage(gFanPage, static_cast<MENU_ITEM*>(nullptr));
  // Without fans the page is still shown, but there is no chart or drive to set up.
  if (gShownFanCount == 0) return;
  if (CWidget* first = gShownFans[0].button->widget.Get()) CApplication::GetInstance().SetFocus(first->GetView());
  // The processor's fan is shown first. If it has no chart, the current one becomes null and
  // ShowShownFanControls below does nothing.
  ShowFanCurve(FindFanCurve(str::kFanCpuName));
  for (size_t i = 0; i < gShownFanCount; ++i) {
    CFanCurveContainer* container = ContainerOf(gShownFans[i].curve);
    if (const FAN_PROFILE* active = ActiveProfileOf(gShownFans[i].fan_id); container && active) {
      // Done for the hidden charts too, since choosing another fan later reads the mode and
      // fan-off choice from its container. It precedes ShowShownFanControls, which reads them for
      // the shown one.
      TakeProfileState(*container, *active);
    }
  }
  ShowShownFanControls();
  ShowOverlay(true);
  CUpdateQueue::GetInstance().Flush();
}

void OnFanButton(MENU_ITEM&, const Value* hover) {
  // A call that the tooltip helper takes as hovering ends there; otherwise it is a press and opens
  // the page.
  if (!ShowToolbarTooltip(hover, str::kFanTip)) OpenFanPage();
}

void OnFanPageHotKey() {
  MENU_NODE* shown = GetShownPage();
  // The key works from the advanced frame and the easy page alone. On the fan page itself it is
  // ignored, as opening again would rebuild the page and lose edits not yet applied.
  if (shown && (shown == gAdvancedFrame || shown == GetEasyPage())) OpenFanPage();
}
