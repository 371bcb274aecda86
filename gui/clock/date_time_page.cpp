#include "gui/clock/date_time_page.h"

#include <vector>

#include "gui/dialogs/dialog_looks.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "platform/services.h"
#include "resources/string_ids.h"

namespace {

namespace own {
constexpr UINT32 kRoot = 40960;
constexpr UINT32 kDimmer = 40961;
constexpr UINT32 kBand = 40962;
constexpr UINT32 kTitle = 40963;
constexpr UINT32 kHint = 40964;
constexpr UINT32 kDateRow = 40965;
constexpr UINT32 kYearLabel = 40966;
constexpr UINT32 kYear = 40967;
constexpr UINT32 kMonthLabel = 40969;
constexpr UINT32 kMonth = 40970;
constexpr UINT32 kMonthSlash = 40971;
constexpr UINT32 kDayLabel = 40972;
constexpr UINT32 kDay = 40973;
constexpr UINT32 kDaySlash = 40974;
constexpr UINT32 kTimeRow = 40975;
constexpr UINT32 kHourLabel = 40976;
constexpr UINT32 kHour = 40977;
constexpr UINT32 kHourColon = 40978;
constexpr UINT32 kMinuteLabel = 40979;
constexpr UINT32 kMinute = 40980;
constexpr UINT32 kMinuteColon = 40981;
constexpr UINT32 kSecondLabel = 40982;
constexpr UINT32 kSecond = 40983;
constexpr UINT32 kButtonRow = 40984;
constexpr UINT32 kSave = 40985;
constexpr UINT32 kCancel = 40986;
}  // namespace own

namespace key {
constexpr UINT32 kRoot = 40987;
constexpr UINT32 kDimmer = 40988;
constexpr UINT32 kBand = 40989;
constexpr UINT32 kTitle = 40990;
constexpr UINT32 kHint = 40991;
constexpr UINT32 kDateRow = 40992;
constexpr UINT32 kYearLabel = 40993;
constexpr UINT32 kYear = 40994;
constexpr UINT32 kMonthLabel = 40996;
constexpr UINT32 kMonth = 40997;
constexpr UINT32 kMonthSlash = 40998;
constexpr UINT32 kDayLabel = 40999;
constexpr UINT32 kDay = 41000;
constexpr UINT32 kDaySlash = 41001;
constexpr UINT32 kTimeRow = 41002;
constexpr UINT32 kHourLabel = 41003;
constexpr UINT32 kHour = 41004;
constexpr UINT32 kHourColon = 41005;
constexpr UINT32 kMinuteLabel = 41006;
constexpr UINT32 kMinute = 41007;
constexpr UINT32 kMinuteColon = 41008;
constexpr UINT32 kSecondLabel = 41009;
constexpr UINT32 kSecond = 41010;
constexpr UINT32 kButtonRow = 41011;
constexpr UINT32 kSave = 41012;
constexpr UINT32 kCancel = 41013;
}  // namespace key

using enum WidgetKind;
constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;
// The fields' value type: the menu tree knows the fields of this page by it.
constexpr ValueType kField = ValueType::Signed16;

// Month / day / year over hour : minute : second, each field under its name, in the order that the arrows and Tab
// take them.
constexpr PAGE_RECORD kDateTimeRecords[] = {
    {RefreshLiveTime, kNoText, kNone, AnimatedPageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kDimmer, key::kDimmer},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kBand, key::kBand},
    {nullptr, str::kDateTimeTitle, kText, Label, own::kRoot, own::kTitle, key::kTitle},
    {nullptr, str::kDateTimeHint, kText, Label, own::kRoot, own::kHint, key::kHint},

    {nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kDateRow, key::kDateRow},
    {nullptr, str::kMonthField, kText, Label, own::kDateRow, own::kMonthLabel, key::kMonthLabel},
    {OnTimeFieldEdit, kNoText, kField, EditBox, own::kDateRow, own::kMonth, key::kMonth},
    {nullptr, str::kDateSeparator, kText, Label, own::kDateRow, own::kMonthSlash, key::kMonthSlash},
    {nullptr, str::kDayField, kText, Label, own::kDateRow, own::kDayLabel, key::kDayLabel},
    {OnTimeFieldEdit, kNoText, kField, EditBox, own::kDateRow, own::kDay, key::kDay},
    {nullptr, str::kDateSeparator, kText, Label, own::kDateRow, own::kDaySlash, key::kDaySlash},
    {nullptr, str::kYearField, kText, Label, own::kDateRow, own::kYearLabel, key::kYearLabel},
    {OnTimeFieldEdit, kNoText, kField, EditBox, own::kDateRow, own::kYear, key::kYear},

    {nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kTimeRow, key::kTimeRow},
    {nullptr, str::kHourField, kText, Label, own::kTimeRow, own::kHourLabel, key::kHourLabel},
    {OnTimeFieldEdit, kNoText, kField, EditBox, own::kTimeRow, own::kHour, key::kHour},
    {nullptr, str::kTimeSeparator, kText, Label, own::kTimeRow, own::kHourColon, key::kHourColon},
    {nullptr, str::kMinuteField, kText, Label, own::kTimeRow, own::kMinuteLabel, key::kMinuteLabel},
    {OnTimeFieldEdit, kNoText, kField, EditBox, own::kTimeRow, own::kMinute, key::kMinute},
    {nullptr, str::kTimeSeparator, kText, Label, own::kTimeRow, own::kMinuteColon, key::kMinuteColon},
    {nullptr, str::kSecondField, kText, Label, own::kTimeRow, own::kSecondLabel, key::kSecondLabel},
    {OnTimeFieldEdit, kNoText, kField, EditBox, own::kTimeRow, own::kSecond, key::kSecond},

    {nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kButtonRow, key::kButtonRow},
    {SaveEditedTime, str::kSaveTime, kText, Button, own::kButtonRow, own::kSave, key::kSave},
    {CancelEditedTime, str::kCancelTime, kText, Button, own::kButtonRow, own::kCancel, key::kCancel},
};

// Over the page that it opens from, as tall as the dialogs that scroll.
constexpr int kPageHeight = 786;
constexpr int kBandTop = 216;
constexpr int kBandHeight = 351;
constexpr int kTextLeft = 254;
constexpr int kTextWidth = 512;
constexpr int kRowHeight = 80;
constexpr int kDateRowTop = 306;
constexpr int kTimeRowTop = 386;
constexpr int kButtonRowTop = 512;
// The three columns of fields, and the separators between them.
constexpr int kFirstColumn = 370;
constexpr int kSecondColumn = 462;
constexpr int kThirdColumn = 554;
constexpr int kFirstGap = 440;
constexpr int kSecondGap = 532;
constexpr int kFieldTop = 34;
constexpr int kFieldWidth = 70;
constexpr int kFieldHeight = 46;
constexpr int kFieldTextSize = 18;
// Names above their fields, as wide as the columns' spacing allows and down to the field's top.
constexpr int kNameTop = 17;
constexpr int kNameWidth = 88;
constexpr int kNameHeight = kFieldTop - kNameTop;
constexpr int kNameSize = 10;
constexpr int kSeparatorWidth = 22;
constexpr int kSeparatorSize = 24;
// The slashes of the date sit a little lower in their row than the colons of the time.
constexpr int kSlashTop = 43;
constexpr int kColonTop = 40;

#define FIELD_NAME(key, left) \
  DIALOG_TEXT(key, left, kNameTop, kNameWidth, kNameHeight, kNameSize, dialog_look::kQuietText)

#define FIELD_SEPARATOR(key, left, top) \
  DIALOG_TEXT(key, left, top, kSeparatorWidth, kFieldHeight, kSeparatorSize, dialog_look::kText)

#define ROW(key, top)                                                                                           \
  {key, {Property::Left, 0}}, {key, {Property::Top, top}}, {key, {Property::Width, dialog_look::kScreenWidth}}, \
      {key, {Property::Height, kRowHeight}}, EndOfNode(key)

// White digits in a dark box whose frame takes the accent with the focus.
#define TIME_FIELD(key, left)                                                                                        \
  {key, {Property::Left, left}}, {key, {Property::Top, kFieldTop}}, {key, {Property::Width, kFieldWidth}},           \
      {key, {Property::Height, kFieldHeight}}, {key, {Property::Font, kMainFontGuid}},                               \
      {key, {Property::FontSize, kFieldTextSize}}, {key, {Property::MarginX, kFieldMarginX}},                        \
      {key, {Property::MarginY, kFieldMarginY}}, {key, {kEditorVerticalAlignment, kTopAligned}},                     \
      {key, {Property::AutoCommit, 1}}, {key, {Property::TextColor, dialog_look::kText}},                            \
      {key, {Property::FocusedTextColor, dialog_look::kText}}, {key, {Property::BorderColor, kFieldFrame}},          \
      {key, {Property::FocusedBorderColor, dialog_look::kAccent}},                                                   \
      {key, {Property::HoverBorderColor, dialog_look::kSoftAccent}},                                                 \
      {key, {Property::HoverFocusedBorderColor, dialog_look::kAccent}},                                              \
      {key, {Property::FillColor, dialog_look::kFieldFill}}, {key, {Property::FocusedFillColor, kFocusedFieldFill}}, \
      {key, {Property::HoverFillColor, dialog_look::kFieldFill}},                                                    \
      {key, {Property::HoverFocusedFillColor, kFocusedFieldFill}}, EndOfNode(key)

constexpr UINT32 kFieldFrame = 0xff727271;
constexpr UINT32 kFocusedFieldFill = 0xff1b3440;
// Where the digits start in their box; the editor aligns its text to the top of that.
constexpr int kFieldMarginX = 5;
constexpr int kFieldMarginY = 10;
constexpr UINT32 kTopAligned = 0;
// Ten ticks of the page timer: once a second.
constexpr UINT32 kRefreshTicks = 10;

constexpr LAYOUT_PROPERTY kDateTimeLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, dialog_look::kScreenWidth}},
    {key::kRoot, {Property::Height, kPageHeight}},
    {key::kRoot, {Property::PageRefreshTicks, kRefreshTicks}},
    EndOfNode(key::kRoot),
    DIALOG_DIMMER(key::kDimmer),
    {key::kBand, {Property::Left, 0}},
    {key::kBand, {Property::Top, kBandTop}},
    {key::kBand, {Property::Width, dialog_look::kScreenWidth}},
    {key::kBand, {Property::Height, kBandHeight}},
    {key::kBand, {Property::Background, dialog_look::kBand}},
    EndOfNode(key::kBand),
    DIALOG_TEXT(key::kTitle, kTextLeft, 224, kTextWidth, 26, dialog_look::kTitleSize, dialog_look::kText),
    DIALOG_TEXT(key::kHint, kTextLeft, 251, kTextWidth, 48, dialog_look::kTextSize, dialog_look::kQuietText),

    ROW(key::kDateRow, kDateRowTop),
    FIELD_NAME(key::kMonthLabel, kFirstColumn),
    TIME_FIELD(key::kMonth, kFirstColumn),
    FIELD_SEPARATOR(key::kMonthSlash, kFirstGap, kSlashTop),
    FIELD_NAME(key::kDayLabel, kSecondColumn),
    TIME_FIELD(key::kDay, kSecondColumn),
    FIELD_SEPARATOR(key::kDaySlash, kSecondGap, kSlashTop),
    FIELD_NAME(key::kYearLabel, kThirdColumn),
    TIME_FIELD(key::kYear, kThirdColumn),

    ROW(key::kTimeRow, kTimeRowTop),
    FIELD_NAME(key::kHourLabel, kFirstColumn),
    TIME_FIELD(key::kHour, kFirstColumn),
    FIELD_SEPARATOR(key::kHourColon, kFirstGap, kColonTop),
    FIELD_NAME(key::kMinuteLabel, kSecondColumn),
    TIME_FIELD(key::kMinute, kSecondColumn),
    FIELD_SEPARATOR(key::kMinuteColon, kSecondGap, kColonTop),
    FIELD_NAME(key::kSecondLabel, kThirdColumn),
    TIME_FIELD(key::kSecond, kThirdColumn),

    ROW(key::kButtonRow, kButtonRowTop),
    DIALOG_BUTTON(key::kSave, 493, 10, 130, 35),
    DIALOG_BUTTON(key::kCancel, 633, 10, 130, 35),
    kEndOfLayout,
};

#undef FIELD_NAME
#undef FIELD_SEPARATOR
#undef ROW
#undef TIME_FIELD

PageItemChoice DateTimeItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {graphical_item::kDialogRoot};
    case own::kYear: return {graphical_item::kEditedYear};
    case own::kMonth: return {graphical_item::kEditedYear + 1};
    case own::kDay: return {graphical_item::kEditedYear + 2};
    case own::kHour: return {graphical_item::kEditedYear + 3};
    case own::kMinute: return {graphical_item::kEditedYear + 4};
    case own::kSecond: return {graphical_item::kEditedSecond};
    case own::kSave:
    case own::kCancel: return {graphical_item::kText};
    default: return {record.text == kNoText ? graphical_item::kSpacer : graphical_item::kTitleText};
  }
}

std::vector<MENU_NODE> gDateTimeNodes;
MENU_NODE* gDateTimePage = nullptr;

void FreeDateTimePage() {
  if (!gDateTimePage) return;
  DestroyNodeWidgets(*gDateTimePage);
  FreeNodeTree(gDateTimePage);
  gDateTimePage = nullptr;
}

// The fields show gEditedTime as it is now.
void RefreshFields() {
  if (!gDateTimePage) return;
  for (MENU_NODE& node : gDateTimeNodes) {
    if (node.value_type == kField) RaiseDirtyLevel(node.dirty, dirty::kValue);
  }
  if (gShownPage == gDateTimePage) ApplyDirtyLevel(*gDateTimePage);
}

MENU_ITEM* ItemOf(UINT32 own_id) {
  for (MENU_NODE& node : gDateTimeNodes) {
    if (node.record_id == own_id) return node.item;
  }
  return nullptr;
}

}  // namespace

MENU_NODE* GetDateTimePage() { return gDateTimePage; }

void ShowDateTimePage(MENU_ITEM&, const Value*) {
  gLiveTime = true;
  // A clock that cannot be read leaves the last time edited, which is at least a date the fields can hold.
  gRT->GetTime(&gEditedTime, nullptr);
  FreeDateTimePage();
  BuildDateTimePage();
  if (gDateTimePage) ShowPage(gDateTimePage, static_cast<MENU_ITEM*>(nullptr));
}

void BuildDateTimePage() {
  gDateTimePage = BuildPageNodes(gDateTimeNodes, kDateTimeRecords, kDateTimeLayout, DateTimeItem);
  if (!gDateTimePage) return;
  gDateTimePage->interactive = true;
  // Each field takes the numbers of its range, which the menu tree gives by the field's subtype.
  for (MENU_NODE& node : gDateTimeNodes) {
    if (node.value_type == kField) node.bound_kind = ValueStyle::Signed16Range;
  }
}

void OnTimeFieldEdit(MENU_ITEM&, const Value* data) {
  if (data) {
    gLiveTime = false;
    return;
  }
  RefreshFields();
}

void RefreshLiveTime(MENU_ITEM&, const Value*) {
  if (!gLiveTime) return;
  if (EFI_ERROR(gRT->GetTime(&gEditedTime, nullptr))) return;
  RefreshFields();
}

void SaveEditedTime(MENU_ITEM&, const Value*) {
  const EFI_STATUS status = gRT->SetTime(&gEditedTime);
  Trace("graphical setup: sets the time %04u-%02u-%02u %02u:%02u:%02u: %r\n", gEditedTime.Year, gEditedTime.Month,
        gEditedTime.Day, gEditedTime.Hour, gEditedTime.Minute, gEditedTime.Second, status);
  if (!EFI_ERROR(status)) return ShowPage(gCurrentPage, gCurrentItem);
  // The clock kept its old time: the user sees why and may correct the fields, which keep what was typed.
  ShowMessageBox(str::kDateTimeTitle, str::kTimeRefused);
  if (gDateTimePage) ShowPage(gDateTimePage, ItemOf(own::kSave));
}

void CancelEditedTime(MENU_ITEM&, const Value*) { ShowPage(gCurrentPage, gCurrentItem); }
