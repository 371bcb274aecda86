// The menu tree: every screen of the graphical setup is a tree of nodes. A node says which widget shows it, where and
// how (its properties), and what it shows or edits (its item: an engine page or control, or a graphical item with data
// of the page that built it). Static pages are two tables, a PAGE_RECORD table that reads like the screen and a
// LAYOUT_PROPERTY table with the looks of each node key.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/records.h"
#include "toolkit/core/view.h"
#include "toolkit/widgets/property.h"
#include "toolkit/widgets/value.h"

class CView;
class CWidget;
struct MENU_ITEM;

// The widget classes of the factory, by number.
enum class WidgetKind : UINT32 {
  None = 0,
  Label = 1001,
  Button = 1002,
  ToggleSwitch = 1003,
  DropDownList = 1004,
  Image = 1005,
  EditBox = 1006,
  BareView = 1007,  // A plain view of the screen's size, with no parent.
  ComboBox = 1008,
  DialScale = 1009,
  DateEdit = 1010,
  TimeEdit = 1011,
  ProgressBar = 1012,
  OptionItem = 1013,
  MultiLineEdit = 1014,
  ClockDisplay = 1015,
  FanProfileGraph = 1016,
  LabelledImage = 1017,
  Separator = 1018,
  Spinner = 1019,
  AnimatedImage = 1020,
  ImageButton = 1021,
  IconTextButton = 1022,
  PageContainer = 2001,
  VerticalList = 2002,
  HorizontalList = 2003,
  RowContainer = 2004,
  SlidePanel = 2005,
  FlowContainer = 2006,
  ScrollContainer = 2007,
  TreeNode = 2008,
  FanCurve = 2009,
  AnimatedPageContainer = 2010,
  SetupPageContainer = 2011,
};

enum class ItemCategory : UINT32 { None = 0, Engine = 4096, Graphical = 4097 };

// What an item is. The numbers of engine and graphical items overlap: the category tells them apart.
using ItemSubtype = UINT32;

namespace engine_item {
inline constexpr ItemSubtype kPrompt = 0x10000;  // Also the rows of special-control templates.
inline constexpr ItemSubtype kHelp = 0x10001;
inline constexpr ItemSubtype kValue = 0x10002;
inline constexpr ItemSubtype kIndicator = 0x10005;  // Its data is an INDICATOR_DATA.
inline constexpr ItemSubtype kPage = 0x10010;       // A tab page.
inline constexpr ItemSubtype kPageBody = 0x10011;   // The list of a page's rows.
inline constexpr ItemSubtype kControlRow = 0x10012;
inline constexpr ItemSubtype kPlainPrompt = 0x40001;  // A prompt shown as plain text.
}  // namespace engine_item

// The graphical subtypes whose value or text the menu tree resolves, and those that the focus and event rules name.
// The rest are the pages' own.
namespace graphical_item {
inline constexpr ItemSubtype kFormLink = 0x10004;  // FORM_LINK_DATA: shows the title of the form.
inline constexpr ItemSubtype kTitleText = 0x10013;
inline constexpr ItemSubtype kBackNavigation = 0x10014;
inline constexpr ItemSubtype kText = 0x10015;
inline constexpr ItemSubtype kSpacer = 0x10017;    // No text and never focusable.
inline constexpr ItemSubtype kBackRow = 0x10018;   // BACK_ROW_DATA: the path of the page above.
inline constexpr ItemSubtype kTextList = 0x1001E;  // LIST_ITEM_DATA
inline constexpr ItemSubtype kEditBoxText = 0x1001F;
inline constexpr ItemSubtype kEditedYear = 0x10020;  // To kEditedSecond, in the order of EditedTimeField.
inline constexpr ItemSubtype kEditedSecond = 0x10025;
inline constexpr ItemSubtype kUnfocusable = 0x10026;
inline constexpr ItemSubtype kActionText = 0x10027;
inline constexpr ItemSubtype kActionText2 = 0x10028;
inline constexpr ItemSubtype kOtherTextList = 0x10029;  // LIST_ITEM_DATA
inline constexpr ItemSubtype kValueList = 0x1002A;      // LIST_ITEM_DATA, whose value is its UINT16.
inline constexpr ItemSubtype kCaption = 0x10030;
inline constexpr ItemSubtype kFrontPageOrder = 0x10031;
inline constexpr ItemSubtype kPppoeAccount = 0x10039;
inline constexpr ItemSubtype kPppoePassword = 0x1003A;
inline constexpr ItemSubtype kFixedAddressFirst = 0x1003B;  // Four octets each: address, mask, gateway, name server.
inline constexpr ItemSubtype kFixedAddressLast = 0x1004A;
inline constexpr ItemSubtype kBootOrder = 0x10053;
inline constexpr ItemSubtype kBootOptionName = 0x10054;  // Its text_or_value is the option number.
inline constexpr ItemSubtype kBootNowItem = 0x10073;
inline constexpr ItemSubtype kSetupText = 0x10080;  // The four fixed texts, in the order of kFixedTexts.
inline constexpr ItemSubtype kBbsPrioritiesText = 0x10083;
inline constexpr ItemSubtype kBlank = 0x10084;
inline constexpr ItemSubtype kDialogRoot = 0x10100;
inline constexpr ItemSubtype kProgress = 0x10121;
inline constexpr ItemSubtype kPasswordRow = 0x10141;  // Holds a borrowed engine item.
inline constexpr ItemSubtype kPackageText = 0x41001;  // PACKAGE_TEXT_DATA
inline constexpr ItemSubtype kChoice = 0x41002;       // CHOICE_DATA
inline constexpr ItemSubtype kByteValue = 0x41003;
inline constexpr ItemSubtype kByteValueNotified = 0x41004;
}  // namespace graphical_item

// Own ids of rows that the menu tree treats apart wherever they are.
namespace record_id {
inline constexpr UINT32 kOptionPopupList = 21;  // A list bound to a borrowed engine item.
}  // namespace record_id

// Pending refresh of a node, applied when its page is shown or refreshed.
using DirtyLevel = UINT8;
namespace dirty {
inline constexpr DirtyLevel kNone = 0;
inline constexpr DirtyLevel kState = 1;
inline constexpr DirtyLevel kText = 2;     // Then the state.
inline constexpr DirtyLevel kValue = 4;    // Bound value, text, focusability and state.
inline constexpr DirtyLevel kRebuild = 8;  // The widgets are made again.
}  // namespace dirty

// Raises `level` to at least `least`.
inline void RaiseDirtyLevel(DirtyLevel& level, DirtyLevel least) {
  if (level < least) level = least;
}

// What an item's handler hears: nothing for an activation; for a button that follows the pointer 0 when it enters and
// 1 when it leaves; otherwise the widget's data (a chosen index, an edited text, a time).
using ItemCallback = void (*)(MENU_ITEM& item, const Value* data);
// A list's handler: kFillListTexts asks it to fill the texts, any other index is the user's choice.
using ListCallback = void (*)(MENU_ITEM& item, INT32 index);
inline constexpr INT32 kFillListTexts = -1;

// The kinds of item data, so that a page's data is only ever read as what it is.
enum class ItemDataKind { Plain, FormLink, BackRow, List, PackageText, Choice, Indicator, Page };

// The data of a graphical item. A page that needs more derives its own record from it.
struct ITEM_DATA {
  static constexpr ItemDataKind kKind = ItemDataKind::Plain;

  virtual ~ITEM_DATA() = default;
  virtual ItemDataKind Kind() const { return kKind; }

  // The page record's text: a string id of the setup's own texts (kNoText for none), or the item's value.
  UINT32 text_or_value = 0;
  ItemCallback on_change = nullptr;    // Told of a new value.
  ListCallback on_list = nullptr;      // Of list items.
  ItemCallback on_activate = nullptr;  // The page record's callback.
  ItemCallback on_select = nullptr;    // Told of a selection.
};

inline constexpr EFI_STRING_ID kNoText = 0xFFFF;

// The data of `item` as a T, or null when it holds something else.
template <typename T>
T* ItemDataAs(ITEM_DATA* data) {
  return data && data->Kind() == T::kKind ? static_cast<T*>(data) : nullptr;
}

struct FORM_LINK_DATA : ITEM_DATA {
  static constexpr ItemDataKind kKind = ItemDataKind::FormLink;
  ItemDataKind Kind() const override { return kKind; }
  EFI_FORM_ID form_id = 0;
  EFI_GUID formset{};
};

struct BACK_ROW_DATA : ITEM_DATA {
  static constexpr ItemDataKind kKind = ItemDataKind::BackRow;
  ItemDataKind Kind() const override { return kKind; }
  PageId page = kTopPage;  // The page above the shown one.
};

// A list whose handler fills its texts on kFillListTexts, and for a value list its value too.
struct LIST_ITEM_DATA : ITEM_DATA {
  static constexpr ItemDataKind kKind = ItemDataKind::List;
  ItemDataKind Kind() const override { return kKind; }
  std::vector<std::u16string> texts;
  UINT16 value = 0;
};

// A text of another package, which may be bound to an engine control's conditions.
struct PACKAGE_TEXT_DATA : ITEM_DATA {
  static constexpr ItemDataKind kKind = ItemDataKind::PackageText;
  ItemDataKind Kind() const override { return kKind; }
  EFI_HII_HANDLE package = nullptr;
  EFI_STRING_ID string = 0;
  ControlPtr control;  // May be null.
};

// A choice among texts, given as string ids in a package or as the texts themselves.
struct CHOICE_DATA : ITEM_DATA {
  static constexpr ItemDataKind kKind = ItemDataKind::Choice;
  ItemDataKind Kind() const override { return kKind; }
  EFI_HII_HANDLE package = nullptr;
  std::vector<EFI_STRING_ID> text_ids;  // Used when there are no texts.
  std::vector<std::u16string> texts;
  UINT32 selection = 0;
};

// The mark that the board shows beside a control of a form.
struct INDICATOR_DATA : ITEM_DATA {
  static constexpr ItemDataKind kKind = ItemDataKind::Indicator;
  ItemDataKind Kind() const override { return kKind; }
  EFI_FORM_ID form_id = 0;
  ControlPtr control;
  EFI_STRING_ID prompt_id = 0;
  UINT8 mark = 0;
};

// The options of an engine one-of or check box.
struct OPTION_ENTRY {
  EFI_STRING_ID text_id;
  UINT64 value;
};
struct OPTION_LIST {
  std::vector<OPTION_ENTRY> entries;
  EFI_HII_HANDLE package = nullptr;  // Of the texts.
};

// What a node shows or edits.
struct MENU_ITEM {
  ItemCategory category = ItemCategory::None;
  ItemSubtype subtype = 0;
  std::optional<OPTION_LIST> options;  // Of engine one-ofs and check boxes; rebuilt on each read.
  ControlPtr control;                  // Of engine items about a control.
  std::unique_ptr<ITEM_DATA> data;     // Of graphical items and indicators.
  UINT8 state = 0;                     // A WidgetState, written by the state refresh.
  Value value;                         // What was read for it last.
  UINT8 refresh_countdown = 0;         // Ticks until a refreshing control is read again.
  UINT8 refresh_period = 0;            // 0 takes the control's own interval.
  ItemCallback callback = nullptr;     // Of engine rows: told when the row gains or loses the focus.
  UINT64 return_focus_key = 0;         // Of page items: the control to focus when the page opens again.
  UINT64 return_focus_sub_key = 0;
  PageId page_id = kTopPage;  // Of page items.
  EFI_FORM_ID form_id = 0;

  bool IsEngine(ItemSubtype kind) const { return category == ItemCategory::Engine && subtype == kind; }
  bool IsGraphical(ItemSubtype kind) const { return category == ItemCategory::Graphical && subtype == kind; }
  template <typename T>
  T* DataAs() const {
    return ItemDataAs<T>(data.get());
  }
};

// A node's item where it has none.
inline MENU_ITEM* const kNoItem = reinterpret_cast<MENU_ITEM*>(UINTPTR_MAX);

struct MENU_NODE {
  MENU_ITEM* item = nullptr;  // Null or kNoItem: the node has none.
  ValueType value_type = ValueType::None;
  ValueStyle bound_kind = ValueStyle::None;
  WidgetKind widget_kind = WidgetKind::None;
  Weak<CWidget> widget;  // Null before creation, and for a bare view.
  Ref<CView> bare_view;  // Of a node of kind BareView.
  std::vector<PropertyRecord> properties;
  DirtyLevel dirty = dirty::kNone;
  bool interactive = false;  // Its widget reports to OnMenuItemEvent.
  UINT32 node_key = 0;
  UINT32 record_id = 0;
  MENU_NODE* parent = nullptr;
  MENU_NODE* first_child = nullptr;
  MENU_NODE* next = nullptr;
  MENU_NODE* previous = nullptr;

  bool HasItem() const { return item && item != kNoItem; }
  // The view of the widget, or the bare view; null when there is neither.
  CView* View() const;
};

// A row of a static page table, in the page's order.
struct PAGE_RECORD {
  ItemCallback callback;
  UINT32 text;  // A string id of the setup's own texts, or an initial value.
  ValueType value_type;
  WidgetKind widget_kind;
  UINT32 parent_id;  // 0 for the root.
  UINT32 own_id;
  UINT32 node_key;
};

// A row of a static layout table. Each node key has a run of rows closed by EndOfNode; kEndOfLayout ends the table.
struct LAYOUT_PROPERTY {
  UINT32 node_key;
  PropertyRecord property;
};

inline constexpr Property kEndOfRun = Property{0};
constexpr LAYOUT_PROPERTY EndOfNode(UINT32 node_key) { return {node_key, PropertyRecord(kEndOfRun, 0)}; }
inline constexpr LAYOUT_PROPERTY kEndOfLayout = {0, PropertyRecord(kEndOfRun, 0)};
