// The easy page ("QY Mode"): one screen with the board's facts and live readings, the memory slots and the drives, the
// memory profile, the fans with their curve, the system tuning mode, the boot priority list and the toolbar. It is
// built once for each run of the setup and refreshed whenever it is shown; F7 switches between it and the advanced
// frame.
#include "gui/easy/easy_page.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "engine/text/text_layout.h"
#include "gui/clock/date_time_page.h"
#include "gui/easy/easy_looks.h"
#include "gui/easy/easy_state.h"
#include "gui/events/menu_events.h"
#include "gui/exit/exit_actions.h"
#include "gui/fans/fan_page.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "gui/pages/boot_menu.h"
#include "gui/pages/language_list.h"
#include "gui/pages/page_images.h"
#include "gui/session/session.h"
#include "gui/system/board_profile.h"
#include "gui/system/sata_ports.h"
#include "gui/system/system_info.h"
#include "platform/debug.h"
#include "platform/services.h"
#include "platform/text.h"
#include "resources/string_ids.h"
#include "toolkit/containers/horizontal_list_container.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/containers/scroll_container.h"
#include "toolkit/containers/vertical_list_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/text/tooltip.h"
#include "toolkit/widgets/fan_profile_graph.h"
#include "toolkit/widgets/spinner.h"

// Builds the easy page from a constant record table and a constant layout table, then keeps its
// strings, fans, graphs and tuning mode current while it is shown. BuildEasyPageData writes the
// board's texts, frees the old tree, builds the new one and hangs the fan rows into it;
// EnterEasyPage rebuilds the boot list and brings the page up, and ShowAdvancedMode hands over to
// the other frame. RefreshEasySensors reads one sensor a call into an HII string and redraws the
// labels that show it. Code finds its nodes by key through EasyNode, which yields null while this
// pointer is null. Fan rows and boot entries hang in the tree from outside the node vector, so
// they are freed before it.
MENU_NODE* gEasyPage = nullptr;

namespace {

using enum WidgetKind;
// These two shorten the value type column of the record table. This kText is a value type;
// graphical_item::kText, an item subtype, and easy_look::kText, a colour, are different things and
// need their qualifiers.
constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;

// Declared ahead because the record table, a constant defined above their bodies, takes their
// addresses.
void ShowFaqPopup(MENU_ITEM& item, const Value* hover);
void OnLanguageButton(MENU_ITEM& item, const Value* hover);
void OnEasyDefaultButton(MENU_ITEM& item, const Value* data);
void OnEasySaveButton(MENU_ITEM& item, const Value* data);
void OnEasyAdvancedButton(MENU_ITEM& item, const Value* data);
void OnTuningNextButton(MENU_ITEM& item, const Value* data);

// Node keys of the page's own looks; those that other parts look for are in easy_state.h.
namespace key {
using namespace easy_key;
constexpr UINT32 kBackground = 47105;
constexpr UINT32 kBackdrop = 47106;
constexpr UINT32 kSpare = 47107;  // A picture over the backdrop, which this board leaves empty.
constexpr UINT32 kLogo = 47108;
constexpr UINT32 kTitle = 47109;
constexpr UINT32 kTopBar = 47112;
constexpr UINT32 kClockGroup = 47113;
constexpr UINT32 kClock = 47114;
constexpr UINT32 kDivider = 47115;
constexpr UINT32 kToolbarSurface = 47116;
constexpr UINT32 kToolbar = 47117;
constexpr UINT32 kInformation = 47130;
constexpr UINT32 kInformationRow = 47131;
// A key selects looks, not one node: the information, memory and drive headings all carry this
// one, so a change to its layout restyles all three. A lookup by key suits only keys that a single
// node carries.
constexpr UINT32 kSectionTitle = 47132;
constexpr UINT32 kInformationLine = 47133;
constexpr UINT32 kTemperatureTitle = 47138;
constexpr UINT32 kTemperatureReading = 47140;
constexpr UINT32 kReadingName = 47143;
constexpr UINT32 kReadingValue = 47144;
constexpr UINT32 kStorage = 47147;
constexpr UINT32 kSlotRow = 47148;
// Shared by the eight slot lines, which differ only in their record ids and strings.
constexpr UINT32 kSlotLine = 47150;
constexpr UINT32 kProfileRow = 47159;
constexpr UINT32 kProfileTitle = 47160;
constexpr UINT32 kProfileDescription = 47163;
constexpr UINT32 kSataRow = 47164;
constexpr UINT32 kSataList = 47165;
constexpr UINT32 kPortLine = 47167;
constexpr UINT32 kFanSection = 47177;
constexpr UINT32 kFanTitle = 47178;
constexpr UINT32 kFanList = 47179;
constexpr UINT32 kFanGraphTitle = 47185;
constexpr UINT32 kFanGraphIcon = 47186;
constexpr UINT32 kFanButton = 47188;
constexpr UINT32 kRightColumn = 47190;
constexpr UINT32 kTuning = 47192;
constexpr UINT32 kTuningTitle = 47193;
constexpr UINT32 kTuningHint = 47194;
// The base of three keys: the captions use 47196, 47197 and 47198, since each has its own place in
// the layout. Leave the two numbers after it free.
constexpr UINT32 kTuningCaption = 47196;
constexpr UINT32 kPreviousArrow = 47210;
constexpr UINT32 kNextArrow = 47211;
constexpr UINT32 kBootSection = 47212;
constexpr UINT32 kBootTitle = 47213;
constexpr UINT32 kBootHint = 47214;
constexpr UINT32 kSwitchAll = 47215;
constexpr UINT32 kBootMenuPanel = 47217;
constexpr UINT32 kBootMenuPlate = 47218;
constexpr UINT32 kBootMenuButton = 47219;
constexpr UINT32 kBottomBar = 47220;
// All four toolbar buttons share this key, and the three dividers share kBottomDivider. The
// centring sum at kBottomBarMargin therefore needs one width for each kind.
constexpr UINT32 kBottomButton = 47221;
constexpr UINT32 kBottomDivider = 47222;
// The class number is added to this base, so class 5 has key 47233 and takes the USB icon from its
// layout entry. The keys up to 47235 are taken.
constexpr UINT32 kFirstEntry = 47228;  // One for each device class, 0 to 7.
}  // namespace key

// The page, as it reads on the screen; subtypes follow from the own ids (EasyItem).
constexpr std::array kEasyPageTable = std::to_array<PAGE_RECORD>({
    {nullptr, kNoText, kNone, PageContainer, 0, easy_record::kRoot, key::kRoot},
    // Background
    {nullptr, kNoText, kNone, PageContainer, 45056, 45057, key::kBackground},
    {nullptr, kNoText, kNone, Image, 45057, 45058, key::kBackdrop},
    {nullptr, kNoText, kNone, Image, 45057, 45059, key::kSpare},
    {nullptr, kNoText, kNone, Image, 45057, easy_record::kLogo, key::kLogo},
    {nullptr, kNoText, kNone, Image, 45057, 45061, key::kTitle},
    {nullptr, kNoText, kNone, Spinner, 45057, 45062, key::kLowerFan},
    {nullptr, kNoText, kNone, Spinner, 45057, 45063, key::kUpperFan},
    // Top bar
    {nullptr, kNoText, kNone, PageContainer, 45056, 45064, key::kTopBar},
    {nullptr, kNoText, kNone, PageContainer, 45064, 45065, key::kClockGroup},
    {ShowDateTimePage, kNoText, kNone, ClockDisplay, 45065, 45066, key::kClock},
    {nullptr, kNoText, kNone, Image, 45064, 45067, key::kDivider},
    {nullptr, kNoText, kNone, Image, 45064, 45068, key::kToolbarSurface},
    {nullptr, kNoText, kNone, HorizontalList, 45064, 45069, key::kToolbar},
    {OnLanguageButton, str::kLanguageButton, kText, Button, 45069, 45074, key::kLanguageButton},
    // Information
    {nullptr, kNoText, kNone, PageContainer, 45056, 45082, key::kInformation},
    {nullptr, kNoText, kNone, RowContainer, 45082, 45083, key::kInformationRow},
    {nullptr, str::kEasyInformation, kText, Label, 45083, 45084, key::kSectionTitle},
    {nullptr, str::kEasyBoardLine, kText, Label, 45083, 45085, key::kInformationLine},
    {nullptr, str::kEasyProcessorLine, kText, Label, 45083, 45086, key::kInformationLine},
    {nullptr, str::kEasySpeedLine, kText, Label, 45083, 45087, key::kInformationLine},
    {nullptr, str::kEasyMemoryLine, kText, Label, 45083, 45088, key::kInformationLine},
    {nullptr, kNoText, kNone, RowContainer, 45082, 45089, key::kTemperatureRow},
    {nullptr, str::kEasyCpuTemperature, kText, Label, 45089, 45090, key::kTemperatureTitle},
    {nullptr, kNoText, kNone, FanProfileGraph, 45089, 45091, key::kTemperatureGraph},
    {nullptr, str::kEasyCpuTemperatureReading, kText, Label, 45091, 45092, key::kTemperatureReading},
    {nullptr, kNoText, kNone, RowContainer, 45082, 45093, key::kVoltageRow},
    {nullptr, str::kEasyCoreVoltage, kText, Label, 45093, 45095, key::kReadingName},
    {nullptr, str::kEasyCoreVoltageReading, kText, Label, 45093, 45096, key::kReadingValue},
    {nullptr, str::kEasyBoardTemperature, kText, Label, 45093, 45097, key::kReadingName},
    {nullptr, str::kEasyBoardTemperatureReading, kText, Label, 45093, 45098, key::kReadingValue},
    // Memory and storage
    {nullptr, kNoText, kNone, PageContainer, 45056, 45099, key::kStorage},
    {nullptr, kNoText, kNone, RowContainer, 45099, 45100, key::kSlotRow},
    {nullptr, str::kEasyDramStatus, kText, Label, 45100, 45101, key::kSectionTitle},
    {nullptr, str::kEasySlotLine1, kText, Label, 45100, 45102, key::kSlotLine},
    {nullptr, str::kEasySlotLine2, kText, Label, 45100, 45103, key::kSlotLine},
    {nullptr, str::kEasySlotLine3, kText, Label, 45100, 45104, key::kSlotLine},
    {nullptr, str::kEasySlotLine4, kText, Label, 45100, 45105, key::kSlotLine},
    {nullptr, str::kEasySlotLine5, kText, Label, 45100, 45106, key::kSlotLine},
    {nullptr, str::kEasySlotLine6, kText, Label, 45100, 45107, key::kSlotLine},
    {nullptr, str::kEasySlotLine7, kText, Label, 45100, 45108, key::kSlotLine},
    {nullptr, str::kEasySlotLine8, kText, Label, 45100, 45109, key::kSlotLine},
    {nullptr, kNoText, kNone, RowContainer, 45099, 45115, key::kSataRow},
    {nullptr, str::kEasySataInformation, kText, Label, 45115, 45117, key::kSectionTitle},
    {nullptr, kNoText, kNone, VerticalList, 45115, 45116, key::kSataList},
    {nullptr, str::kEasyPortLine1, kText, Label, 45116, 45118, key::kPortLine},
    {nullptr, str::kEasyPortLine2, kText, Label, 45116, 45119, key::kPortLine},
    {nullptr, str::kEasyPortLine3, kText, Label, 45116, 45120, key::kPortLine},
    {nullptr, str::kEasyPortLine4, kText, Label, 45116, 45121, key::kPortLine},
    {nullptr, str::kEasyPortLine5, kText, Label, 45116, 45122, key::kPortLine},
    {nullptr, kNoText, kNone, RowContainer, 45099, 45111, key::kProfileRow},
    {nullptr, str::kEasyMemoryProfile, kText, Label, 45111, 45112, key::kProfileTitle},
    {OnMemoryProfileChanged, kNoText, ValueType::Option, ComboBox, 45111, 45113, key::kMemoryProfile},
    {nullptr, str::kEasyProfileDescription, kText, Label, 45111, 45114, key::kProfileDescription},
    // Fan profile
    {nullptr, kNoText, kNone, PageContainer, 45056, 45133, key::kFanSection},
    {nullptr, str::kEasyFanProfile, kText, Label, 45133, 45134, key::kFanTitle},
    {nullptr, kNoText, kNone, VerticalList, 45133, 45135, key::kFanList},
    {nullptr, kNoText, kNone, RowContainer, 45135, 45136, key::kFanRows},
    {nullptr, str::kEasyFanGraphTitle, kText, Label, 45133, 45141, key::kFanGraphTitle},
    {nullptr, kNoText, kNone, Image, 45133, 45142, key::kFanGraphIcon},
    {nullptr, kNoText, kNone, FanProfileGraph, 45133, 45143, key::kFanGraph},
    {OnFanButton, str::kEasyFanControl, kText, Button, 45133, 45144, key::kFanButton},
    // Right column: the tuning mode, the boot priority and the boot menu
    {nullptr, kNoText, kNone, PageContainer, 45056, 45146, key::kRightColumn},
    {nullptr, kNoText, kNone, PageContainer, 45146, easy_record::kTuningSection, key::kTuning},
    {nullptr, str::kEasySystemTuning, kText, Label, 45148, 45149, key::kTuningTitle},
    {nullptr, str::kEasySystemTuningHint, kText, Label, 45148, 45150, key::kTuningHint},
    {nullptr, str::kEasyQuiet, kText, Label, 45148, 45160, key::kTuningCaption},
    {nullptr, str::kEasyPerformance, kText, Label, 45148, 45162, key::kTuningCaption + 1},
    {nullptr, str::kEasyEnergySaving, kText, Label, 45148, 45164, key::kTuningCaption + 2},
    {OnTuningNext, kNoText, kNone, AnimatedImage, 45148, 45151, key::kTuningSmallPicture},
    {OnTuningNext, kNoText, kNone, AnimatedImage, 45148, 45155, key::kTuningLargePicture},
    {OnTuningNext, str::kEasyTuningModeButton, kText, Button, 45148, 45165, key::kTuningModeButton},
    {OnTuningPrevious, kNoText, kNone, Button, 45148, 45166, key::kPreviousArrow},
    {OnTuningNextButton, kNoText, kNone, Button, 45148, 45167, key::kNextArrow},
    {nullptr, kNoText, kNone, PageContainer, 45146, easy_record::kBootSection, key::kBootSection},
    {nullptr, str::kEasyBootPriority, kText, Label, 45168, 45169, key::kBootTitle},
    {nullptr, str::kEasyBootPriorityHint, kText, Label, 45168, 45170, key::kBootHint},
    {OnSwitchAllBootItems, str::kEasySwitchAll, kText, Button, 45168, 45171, key::kSwitchAll},
    {OnBootPriorityItemFocus, kNoText, kNone, ScrollContainer, 45168, easy_record::kBootList, key::kBootList},
    {nullptr, kNoText, kNone, PageContainer, 45146, 45173, key::kBootMenuPanel},
    {nullptr, kNoText, kNone, Image, 45173, 45174, key::kBootMenuPlate},
    {ShowGraphicalBootMenu, str::kEasyBootMenu, kText, Button, 45173, 45175, key::kBootMenuButton},
    // Toolbar
    {nullptr, kNoText, kNone, RowContainer, 45056, 45176, key::kBottomBar},
    {OnEasyDefaultButton, str::kEasyDefault, kText, Button, 45176, 45178, key::kBottomButton},
    {nullptr, kNoText, kNone, Image, 45176, 45177, key::kBottomDivider},
    {OnEasySaveButton, str::kEasySaveAndExit, kText, Button, 45176, 45179, key::kBottomButton},
    {nullptr, kNoText, kNone, Image, 45176, 45177, key::kBottomDivider},
    {OnEasyAdvancedButton, str::kEasyAdvancedMode, kText, Button, 45176, 45180, key::kBottomButton},
    {nullptr, kNoText, kNone, Image, 45176, 45177, key::kBottomDivider},
    {ShowFaqPopup, str::kEasyFaqButton, kText, Button, 45176, 45181, key::kBottomButton},
});
// Catches a record added or dropped by accident. Change the number together with the table;
// BuildEasyPage sizes its working copy from the table itself. The children name their parents by
// plain numbers, so easy_record::kTuningSection has to be 45148 and easy_record::kBootSection
// 45168 for their sections to be found.
static_assert(kEasyPageTable.size() == 90);

// The temperature history's scale: no curve, and samples up to 100 degrees.
constexpr UINT8 kTemperatureScale[16] = {0, 0, 0, 0, 0, 0, 100, 0};
// The fan graph shows the curve of the fan's mode, in a plot of this size within the graph.
constexpr UINT8 kFanCurveScale[16] = {1};
// The plot must fit inside the 270 by 169 graph of the layout: 24 + 236 = 260 leaves 10 on the
// right, and 12 + 143 = 155 leaves 14 below. The curve is computed for this width and height while
// the layout places it by the left and top, so resizing the graph means checking all four.
constexpr int kFanPlotWidth = 236;
constexpr int kFanPlotHeight = 143;
constexpr int kFanPlotLeft = 24;
constexpr int kFanPlotTop = 12;

// The toolbar: four buttons of this width, centred with their dividers.
constexpr int kBottomButtonWidth = 184;
// Half of what the row leaves over: four buttons of 184 make 736, three dividers of 6 make 18, and
// the six gaps of 6 between the seven items make 36, together 790. Then (1024 - 790) / 2 = 117.
// Another button, width or spacing needs a new margin.
constexpr int kBottomBarMargin = 117;

// A boot priority entry of one device class.
#define EASY_ENTRY(key, icon)                                                                                 \
  {key, {Property::Width, 259}}, {key, {Property::Height, 40}}, {key, {Property::Font, kMainFontGuid}},       \
      {key, {Property::FontSize, 14}}, {key, {Property::TextColor, easy_look::kText}},                        \
      {key, {Property::FocusedTextColor, easy_look::kEntryFocusedText}},                                      \
      {key, {Property::HoverTextColor, easy_look::kText}},                                                    \
      {key, {Property::HoverFocusedTextColor, easy_look::kEntryFocusedText}},                                 \
      {key, {Property::Background, easy_look::kEntry}}, {key, {Property::FocusedBackground, kAccent}},        \
      {key, {Property::HoverBackground, easy_look::kEntryHover}},                                             \
      {key, {Property::HoverFocusedBackground, easy_look::kSoftAccent}}, {key, {Property::TextAlignment, 0}}, \
      {key, {Property::VerticalTextAlignment, 1}}, {key, {Property::IconPlacement, IconLayout::IconLeft}},    \
      {key, {Property::IconSize, 24}}, EASY_ICON(key, icon), EndOfNode(key)

// Looks by node key, not by record, so one block serves every node with that key. Each block
// closes with EndOfNode, which some of the macros already contain, and the whole table closes with
// kEndOfLayout. Where a macro and a later line set the same property, as EASY_BUTTON_COLOURS and
// the Background of the fan button do, the single line is the override and has to stay below the
// macro. Positions count from the parent: the tuning section sits at 0, 0 within the right column,
// which itself begins at 727, 78.
constexpr LAYOUT_PROPERTY kEasyPageLayout[] = {
    EASY_BOX(key::kRoot, 0, 0, 1024, 768),
    {key::kRoot, {Property::Background, easy_look::kScreen}},
    {key::kRoot, {Property::PageNavigationMode, 7}},
    EndOfNode(key::kRoot),
    EASY_BOX(key::kBackground, 0, 0, 1024, 768),
    {key::kBackground, {Property::Focusable, 0}},
    EndOfNode(key::kBackground),
    EASY_IMAGE(key::kBackdrop, 0, 0, 1024, 768, easy_image::kBackdrop),
    EASY_BOX(key::kSpare, 0, 0, 0, 0),
    {key::kSpare, {Property::Focusable, 0}},
    EndOfNode(key::kSpare),
    EASY_IMAGE(key::kLogo, 19, 15, 67, 14, image::kFrameSmallLogo),
    EASY_IMAGE(key::kTitle, 105, 14, 360, 19, easy_image::kTitle),
    EASY_IMAGE(key::kLowerFan, 0, 688, 370, 80, image::kFirstFanFrames),
    EASY_IMAGE(key::kUpperFan, 654, 0, 370, 80, image::kSecondFanFrames),

    // Top bar
    EASY_BOX(key::kTopBar, 0, 0, 1024, 90),
    {key::kTopBar, {Property::PageNavigationMode, 2}},
    EndOfNode(key::kTopBar),
    EASY_BOX(key::kClockGroup, 18, 43, 170, 36),
    EndOfNode(key::kClockGroup),
    EASY_BOX(key::kClock, 0, 0, 170, 36),
    {key::kClock, {Property::FontSize, 16}},
    {key::kClock, {Property::TextColor, easy_look::kText}},
    {key::kClock, {Property::FocusedTextColor, kAccent}},
    {key::kClock, {Property::HoverTextColor, kAccent}},
    {key::kClock, {Property::HoverFocusedTextColor, kAccent}},
    {key::kClock, {Property::IconPackage, kDefaultImagePackageGuid}},
    {key::kClock, {Property::IconIndex, image::kClockIcon}},
    {key::kClock, {Property::FocusedIconPackage, kDefaultImagePackageGuid}},
    {key::kClock, {Property::FocusedIconIndex, image::kClockIconFocused}},
    EndOfNode(key::kClock),
    EASY_IMAGE(key::kDivider, 198, 45, 3, 24, image::kFrameDivider),
    EASY_IMAGE(key::kToolbarSurface, 202, 41, 828, 30, image::kToolbarBackground),
    EASY_BOX(key::kToolbar, 208, 46, 816, 20),
    {key::kToolbar, {kHorizontalListSpacing, 16}},
    {key::kToolbar, {kHorizontalListStart, 0}},
    EndOfNode(key::kToolbar),
    {key::kLanguageButton, {Property::Width, 120}},
    {key::kLanguageButton, {Property::Height, 20}},
    {key::kLanguageButton, {Property::FontSize, 13}},
    EASY_BUTTON_COLOURS(key::kLanguageButton),
    {key::kLanguageButton, {Property::TextAlignment, 0}},
    {key::kLanguageButton, {Property::IconPlacement, IconLayout::IconLeft}},
    {key::kLanguageButton, {Property::IconSize, 18}},
    {key::kLanguageButton, {Property::TextAutoSize, 1}},
    {key::kLanguageButton, {Property::ButtonReportPointer, 1}},
    {key::kLanguageButton, {Property::IconPackage, kDefaultImagePackageGuid}},
    {key::kLanguageButton, {Property::IconIndex, image::kLanguageIcon}},
    {key::kLanguageButton, {Property::FocusedIconPackage, kDefaultImagePackageGuid}},
    {key::kLanguageButton, {Property::FocusedIconIndex, image::kLanguageIconHot}},
    {key::kLanguageButton, {Property::HoverIconPackage, kDefaultImagePackageGuid}},
    {key::kLanguageButton, {Property::HoverIconIndex, image::kLanguageIconHot}},
    {key::kLanguageButton, {Property::HoverFocusedIconPackage, kDefaultImagePackageGuid}},
    {key::kLanguageButton, {Property::HoverFocusedIconIndex, image::kLanguageIconHot}},
    EndOfNode(key::kLanguageButton),

    // Information: the board, the processor and its clock, the memory; the processor's temperature with its history;
    // the core voltage and the board's temperature.
    EASY_SECTION(key::kInformation, 0, 78, 726, 128, easy_image::kInformationPanel),
    EASY_BOX(key::kInformationRow, 18, 12, 300, 110),
    {key::kInformationRow, {kRowSpacingY, 2}},
    {key::kInformationRow, {Property::Focusable, 0}},
    EndOfNode(key::kInformationRow),
    EASY_LINE(key::kSectionTitle, 300, 24, 16, easy_look::kTitle),
    EASY_LINE(key::kInformationLine, 300, 19, 13, easy_look::kText),
    EASY_BOX(key::kTemperatureRow, 330, 12, 204, 110),
    {key::kTemperatureRow, {kRowSpacingY, 2}},
    {key::kTemperatureRow, {Property::Focusable, 0}},
    EndOfNode(key::kTemperatureRow),
    EASY_LINE(key::kTemperatureTitle, 204, 20, 13, easy_look::kQuietText),
    {key::kTemperatureGraph, {Property::Width, 200}},
    {key::kTemperatureGraph, {Property::Height, 80}},
    {key::kTemperatureGraph, {Property::Background, 0xff0a2630}},
    {key::kTemperatureGraph, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {key::kTemperatureGraph, {Property::FanGraphScale, Bytes(kTemperatureScale)}},
    EndOfNode(key::kTemperatureGraph),
    EASY_TEXT(key::kTemperatureReading, 6, 2, 120, 26, 20, easy_look::kText),
    EASY_BOX(key::kVoltageRow, 544, 12, 176, 110),
    {key::kVoltageRow, {kRowSpacingY, 0}},
    {key::kVoltageRow, {Property::Focusable, 0}},
    EndOfNode(key::kVoltageRow),
    EASY_LINE(key::kReadingName, 176, 22, 12, easy_look::kQuietText),
    EASY_LINE(key::kReadingValue, 176, 30, 20, easy_look::kText),

    // Memory slots, drives, and the memory profile
    EASY_SECTION(key::kStorage, 0, 207, 726, 229, easy_image::kStoragePanel),
    EASY_BOX(key::kSlotRow, 18, 8, 340, 144),
    {key::kSlotRow, {Property::Focusable, 0}},
    EndOfNode(key::kSlotRow),
    EASY_LINE(key::kSlotLine, 340, 18, 13, easy_look::kText),
    EASY_BOX(key::kSataRow, 372, 8, 346, 212),
    {key::kSataRow, {Property::Focusable, 0}},
    EndOfNode(key::kSataRow),
    {key::kSataList, {Property::Width, 346}},
    {key::kSataList, {Property::Height, 180}},
    {key::kSataList, {kListStart, 0}},
    {key::kSataList, {kListSpacing, 2}},
    {key::kSataList, {Property::Focusable, 0}},
    EndOfNode(key::kSataList),
    EASY_LINE(key::kPortLine, 346, 22, 13, easy_look::kText),
    EASY_BOX(key::kProfileRow, 18, 154, 340, 70),
    {key::kProfileRow, {kRowSpacingX, 8}},
    {key::kProfileRow, {kRowSpacingY, 4}},
    EndOfNode(key::kProfileRow),
    EASY_LINE(key::kProfileTitle, 340, 24, 16, easy_look::kTitle),
    {key::kMemoryProfile, {Property::Width, 140}},
    {key::kMemoryProfile, {Property::Height, 28}},
    {key::kMemoryProfile, {Property::FontSize, 14}},
    EASY_BUTTON_COLOURS(key::kMemoryProfile),
    {key::kMemoryProfile, {Property::Background, 0xff13222a}},
    EndOfNode(key::kMemoryProfile),
    EASY_LINE(key::kProfileDescription, 190, 28, 12, easy_look::kQuietText),

    // Fans: their speeds, the CPU fan's curve, and the way to the fan page
    EASY_SECTION(key::kFanSection, 0, 437, 726, 246, easy_image::kFanPanel),
    EASY_TEXT(key::kFanTitle, 18, 8, 330, 24, 16, easy_look::kTitle),
    EASY_BOX(key::kFanList, 18, 38, 340, 200),
    {key::kFanList, {kListStart, 0}},
    {key::kFanList, {Property::Focusable, 0}},
    EndOfNode(key::kFanList),
    {key::kFanRows, {Property::Width, 340}},
    {key::kFanRows, {Property::Height, 200}},
    {key::kFanRows, {kRowSpacingY, 6}},
    {key::kFanRows, {Property::Focusable, 0}},
    EndOfNode(key::kFanRows),
    {key::kFanRow, {Property::Width, 340}},
    {key::kFanRow, {Property::Height, 52}},
    {key::kFanRow, {kRowSpacingX, 12}},
    {key::kFanRow, {kRowMarginY, 2}},
    {key::kFanRow, {Property::Focusable, 0}},
    EndOfNode(key::kFanRow),
    {key::kFanSpinner, {Property::Width, 48}},
    {key::kFanSpinner, {Property::Height, 48}},
    {key::kFanSpinner, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {key::kFanSpinner, {Property::ImageIndex, easy_image::kFanRow}},
    EndOfNode(key::kFanSpinner),
    EASY_LINE(key::kFanName, 140, 48, 14, easy_look::kQuietText),
    EASY_LINE(key::kFanSpeed, 120, 48, 20, easy_look::kText),
    EASY_IMAGE(key::kFanGraphIcon, 371, 8, 24, 24, easy_image::kFanLabel),
    EASY_TEXT(key::kFanGraphTitle, 401, 8, 240, 24, 14, easy_look::kText),
    EASY_BOX(key::kFanGraph, 371, 36, 270, 169),
    {key::kFanGraph, {Property::Background, 0xff0a2630}},
    {key::kFanGraph, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {key::kFanGraph, {Property::FanCurveLeft, kFanPlotLeft}},
    {key::kFanGraph, {Property::FanCurveTop, kFanPlotTop}},
    EndOfNode(key::kFanGraph),
    EASY_BOX(key::kFanButton, 371, 209, 270, 30),
    {key::kFanButton, {Property::FontSize, 14}},
    EASY_BUTTON_COLOURS(key::kFanButton),
    {key::kFanButton, {Property::Background, 0xff13222a}},
    {key::kFanButton, {Property::ButtonReportPointer, 1}},
    {key::kFanButton, {Property::IconPlacement, IconLayout::IconLeft}},
    {key::kFanButton, {Property::IconSize, 18}},
    EASY_ICON(key::kFanButton, image::kFanIcon),
    EndOfNode(key::kFanButton),

    // Right column
    EASY_BOX(key::kRightColumn, 727, 78, 297, 608),
    EndOfNode(key::kRightColumn),
    EASY_SECTION(key::kTuning, 0, 0, 297, 228, easy_image::kTuningPanel),
    EASY_TEXT(key::kTuningTitle, 14, 8, 270, 24, 16, easy_look::kTitle),
    EASY_TEXT(key::kTuningHint, 14, 31, 270, 16, 11, easy_look::kQuietText),
    // The small picture of the mode shows through the middle of the dial.
    EASY_IMAGE(key::kTuningSmallPicture, 121, 98, 56, 56, easy_image::kFirstTuningMode + 1),
    EASY_IMAGE(key::kTuningLargePicture, 49, 60, 200, 132, easy_image::kFirstTuningDial + 1),
    // Around the dial: Normal's band at the top, Power Saving's on the left and Optimal's on the right.
    EASY_BOX(key::kTuningCaption, 84, 47, 130, 13),
    {key::kTuningCaption, {Property::Font, kMainFontGuid}},
    {key::kTuningCaption, {Property::FontSize, 10}},
    {key::kTuningCaption, {Property::TextColor, easy_look::kQuietText}},
    {key::kTuningCaption, {Property::TextAlignment, 1}},
    {key::kTuningCaption, {Property::VerticalTextAlignment, 1}},
    EndOfNode(key::kTuningCaption),
    EASY_BOX(key::kTuningCaption + 1, 214, 62, 80, 28),
    {key::kTuningCaption + 1, {Property::Font, kMainFontGuid}},
    {key::kTuningCaption + 1, {Property::FontSize, 10}},
    {key::kTuningCaption + 1, {Property::TextColor, easy_look::kQuietText}},
    {key::kTuningCaption + 1, {Property::TextAlignment, 2}},
    {key::kTuningCaption + 1, {Property::VerticalTextAlignment, 0}},
    EndOfNode(key::kTuningCaption + 1),
    EASY_BOX(key::kTuningCaption + 2, 4, 62, 80, 28),
    {key::kTuningCaption + 2, {Property::Font, kMainFontGuid}},
    {key::kTuningCaption + 2, {Property::FontSize, 10}},
    {key::kTuningCaption + 2, {Property::TextColor, easy_look::kQuietText}},
    {key::kTuningCaption + 2, {Property::VerticalTextAlignment, 0}},
    EndOfNode(key::kTuningCaption + 2),
    EASY_BOX(key::kTuningModeButton, 64, 194, 170, 28),
    {key::kTuningModeButton, {Property::FontSize, 16}},
    EASY_BUTTON_COLOURS(key::kTuningModeButton),
    {key::kTuningModeButton, {Property::Background, 0xff13222a}},
    EndOfNode(key::kTuningModeButton),
    EASY_BOX(key::kPreviousArrow, 24, 192, 32, 32),
    EASY_PICTURE_BUTTON(key::kPreviousArrow, easy_image::kPrevious, easy_image::kPreviousHover,
                        easy_image::kPreviousFocused),
    EndOfNode(key::kPreviousArrow),
    EASY_BOX(key::kNextArrow, 242, 192, 32, 32),
    EASY_PICTURE_BUTTON(key::kNextArrow, easy_image::kNext, easy_image::kNextHover, easy_image::kNextFocused),
    EndOfNode(key::kNextArrow),
    EASY_SECTION(key::kBootSection, 0, 230, 297, 311, easy_image::kBootPanel),
    EASY_TEXT(key::kBootTitle, 14, 8, 170, 24, 16, easy_look::kTitle),
    EASY_BOX(key::kSwitchAll, 188, 8, 98, 24),
    {key::kSwitchAll, {Property::FontSize, 12}},
    EASY_BUTTON_COLOURS(key::kSwitchAll),
    EndOfNode(key::kSwitchAll),
    EASY_TEXT(key::kBootHint, 14, 34, 272, 28, 12, easy_look::kQuietText),
    EASY_BOX(key::kBootList, 13, 66, 271, 245),
    {key::kBootList, {kScrollOrientation, kVerticalScrollList}},
    {key::kBootList, {kScrollMargin, 4}},
    {key::kBootList, {kScrollSpacing, 6}},
    EndOfNode(key::kBootList),
    EASY_ENTRY(key::kFirstEntry + 0, page_image::kHardDisk),
    EASY_ENTRY(key::kFirstEntry + 1, page_image::kFloppy),
    EASY_ENTRY(key::kFirstEntry + 2, page_image::kHardDisk),
    EASY_ENTRY(key::kFirstEntry + 3, page_image::kOptical),
    EASY_ENTRY(key::kFirstEntry + 4, page_image::kHardDisk),
    EASY_ENTRY(key::kFirstEntry + 5, page_image::kUsb),
    EASY_ENTRY(key::kFirstEntry + 6, page_image::kHardDisk),
    EASY_ENTRY(key::kFirstEntry + 7, page_image::kHardDisk),
    EASY_BOX(key::kBootMenuPanel, 0, 541, 297, 66),
    EndOfNode(key::kBootMenuPanel),
    EASY_IMAGE(key::kBootMenuPlate, 0, 0, 297, 66, easy_image::kBootMenuPlate),
    EASY_BOX(key::kBootMenuButton, 13, 13, 271, 40),
    {key::kBootMenuButton, {Property::FontSize, 15}},
    EASY_BUTTON_COLOURS(key::kBootMenuButton),
    {key::kBootMenuButton, {Property::FocusedBackground, 0}},
    {key::kBootMenuButton, {Property::HoverBackground, 0}},
    {key::kBootMenuButton, {Property::HoverFocusedBackground, 0}},
    EASY_PICTURE_BUTTON(key::kBootMenuButton, easy_image::kBootMenuButton, easy_image::kBootMenuButtonHover,
                        easy_image::kBootMenuButtonFocused),
    EndOfNode(key::kBootMenuButton),

    // Toolbar
    EASY_BOX(key::kBottomBar, 0, 708, 1024, 29),
    {key::kBottomBar, {kRowMarginX, kBottomBarMargin}},
    {key::kBottomBar, {kRowSpacingX, 6}},
    {key::kBottomBar, {Property::RowMode, RowMode::TabMoves}},
    EndOfNode(key::kBottomBar),
    {key::kBottomButton, {Property::Width, kBottomButtonWidth}},
    {key::kBottomButton, {Property::Height, 26}},
    {key::kBottomButton, {Property::FontSize, 14}},
    EASY_BUTTON_COLOURS(key::kBottomButton),
    {key::kBottomButton, {Property::ButtonReportPointer, 1}},
    EndOfNode(key::kBottomButton),
    {key::kBottomDivider, {Property::Width, 6}},
    {key::kBottomDivider, {Property::Height, 29}},
    {key::kBottomDivider, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {key::kBottomDivider, {Property::ImageIndex, easy_image::kToolbarSeparator}},
    EndOfNode(key::kBottomDivider),
    kEndOfLayout,
};

// Item subtypes of the page's own items.
namespace subtype {
constexpr ItemSubtype kRoot = 0x1001A;      // Its ticks refresh the readings.
constexpr ItemSubtype kReadings = 0x10019;  // The temperature history.
}  // namespace subtype

// Maps the record ids of the table to the behaviour of their items. The plain numbers repeat the
// own ids of the records, so renumbering a record means changing its case here too. A result of 0
// leaves the decision to EasyItem.
ItemSubtype EasySubtype(UINT32 own_id) {
  using graphical_item::kActionText2, graphical_item::kChoice, graphical_item::kUnfocusable, graphical_item::kBootOrder;
  switch (own_id) {
    case easy_record::kRoot: return subtype::kRoot;
    case 45066:
    case 45151:
    case 45155:
    case 45165:
    case 45171:
    case 45175:
    case 45178:
    case 45179:
    case 45180: return graphical_item::kText;
    // The language button, the fan button and the FAQ button.
    case 45074:
    case 45144:
    case 45181: return kActionText2;
    case 45091: return subtype::kReadings;
    case 45113: return kChoice;
    case 45166:
    case 45167: return kUnfocusable;
    case easy_record::kBootList: return kBootOrder;
    default: return 0;
  }
}

// Called by BuildPageNodes to choose the item for a record. Most records need only a subtype; the
// memory profile and the boot list also get a data block, which is handed over with the returned
// choice.
PageItemChoice EasyItem(const PAGE_RECORD& record) {
  ItemSubtype subtype = EasySubtype(record.own_id);
  // A record that has a string but no case of its own is a plain label. Containers and pictures
  // have no string and stay at 0.
  if (subtype == 0 && record.text != kNoText) subtype = graphical_item::kTitleText;
  if (subtype == graphical_item::kChoice) {
    auto choice = std::make_unique<CHOICE_DATA>();
    choice->package = kEnginePackage;
    // The options are taken when the page is built, so a changed set of profiles reaches the combo
    // box only with the next build.
    choice->text_ids = CurrentMemoryProfileChoice().options;
    choice->on_select = OnMemoryProfileChanged;
    return {subtype, std::move(choice)};
  }
  // The list's entries are not in the record table. Only the callback for a new order is attached
  // here; EnterEasyPage has the entries built.
  if (subtype == graphical_item::kBootOrder) {
    auto list = std::make_unique<ITEM_DATA>();
    list->on_change = OnBootPriorityReordered;
    return {subtype, std::move(list)};
  }
  return {subtype, nullptr};
}

// Holds the table's nodes by value, and EasyRecord hands out pointers into it. Growing the vector
// after the build could move the nodes and leave those pointers dangling.
std::vector<MENU_NODE> gEasyNodes;
// Owns the nodes of the fan rows. Each is allocated on its own so that its address holds while the
// vector grows: the tree links to the nodes, and BuildEasyFanRows keeps a reference to a row while
// it appends that row's children.
std::vector<std::unique_ptr<MENU_NODE>> gFanRowNodes;
// Tells EnterEasyPage that a boot priority list from an earlier visit is still there to be freed.
// FreeEasyPage clears it, as it frees the list itself.
bool gEnteredBefore = false;

// The board's sensors that the page reads in turn, and the strings that show them.
struct SensorRow {
  // The id by which the board is asked. Ids from kInfoProcessorFan to kInfoUnwiredFan count as
  // fans, and their raw value is kept as a speed.
  InfoId info;
  EFI_STRING_ID name;
  EFI_STRING_ID value;
};
// The order matters. BuildEasyFanRows takes its rows from the front, so the fans stand before the
// other sensors. RefreshEasySensors reads one entry a call, so a longer table also makes a round
// longer, and with it the time between two temperature samples.
constexpr std::array<SensorRow, 4> kSensorRows = {{
    {kInfoProcessorFan, str::kEasyCpuFan, str::kEasyCpuFanReading},
    {kInfoChassisFan, str::kEasyChassisFan, str::kEasyChassisFanReading},
    {kInfoCoreVoltage, str::kEasyCoreVoltage, str::kEasyCoreVoltageReading},
    {kInfoBoardTemperature, str::kEasyBoardTemperature, str::kEasyBoardTemperatureReading},
}};
// Both ends of the id range count, hence the + 1. A speed lies at its info id minus
// kInfoProcessorFan, which puts the processor's fan at index 0.
constexpr size_t kFanSpeedSlots = kInfoUnwiredFan - kInfoProcessorFan + 1;
std::array<UINT64, kFanSpeedSlots> gFanSpeeds{};
// The entry of kSensorRows that the next refresh reads. It stays below the table's size because
// RefreshEasySensors sets it back to 0 after the last entry.
size_t gSensorPosition = 0;
size_t gHistorySamples = 0;  // Taken since the page was built, up to the graph's width.
// The readings reach the debug console with the first round and then with every tenth, about every ten seconds:
// enough to follow them without drowning the other lines.
constexpr size_t kRoundsPerReadingsTrace = 10;
size_t gReadingRounds = 0;

// Fans below this speed turn with the slower set of frames.
constexpr UINT64 kSlowFanRpm = 1000;
// Spinner modes, chosen by comparing the speed with kSlowFanRpm: 999 rpm gives the slow one and
// 1000 already the fast one.
constexpr uint8_t kFastFanSpinner = 0;
constexpr uint8_t kSlowFanSpinner = 1;
// The fan pictures of the background step through their frames at this pace.
constexpr uint8_t kFanPictureMode = 5;

// A string that cannot be read becomes an empty one, so callers can join or trace the result
// without a check of their own.
std::u16string OwnString(EFI_STRING_ID id) { return GetHiiString(kEnginePackage, id).value_or(std::u16string()); }

// Texts that the board reports, into the page's strings.
void SetInfoString(EFI_STRING_ID id, std::u16string_view prefix, UINT32 info) {
  // Stays null when the board has no text callback or sets no text. The string then keeps what it
  // held before.
  CHAR16* text = nullptr;
  if (gBoardProfile.get_system_info_text) gBoardProfile.get_system_info_text(info, &text, nullptr);
  if (!text) return;
  // The text is copied, and cut at kInfoTextLength, before the pool buffer goes back. The format
  // below then works on the copy.
  const std::u16string reading(BoundedText(text, kInfoTextLength));
  gBS->FreePool(text);
  // The reading goes in as an argument and not as the format, so a percent sign in a board's text
  // is shown as it is.
  SetHiiStringPrintf(gEngineHiiHandle, id, u"%s%s", std::u16string(prefix), reading);
}

// The lines that the page shows of the board, once for each run of the setup, for a developer to compare with the
// screen.
void TraceLine(EFI_STRING_ID id) {
  const std::u16string line = OwnString(id);
  // Empty lines are left out, and the escape sequences that style the text on the screen are
  // stripped for the console.
  if (!line.empty()) Trace("graphical setup: easy page line \"%s\"\n", StripAnsiEscapes(line));
}

// Fills the strings that stay the same while the setup runs. It works on HII strings alone and
// needs no page, so BuildEasyPageData can call it before the nodes exist.
void WriteInformationStrings() {
  SetInfoString(str::kEasyBoardLine, u"", kInfoBoardAndFirmware);
  SetInfoString(str::kEasyProcessorLine, u"", kInfoProcessorName);
  // The prefix is a string of its own, so it follows the language in which it is read here; the
  // reading is appended to it.
  SetInfoString(str::kEasySpeedLine, OwnString(str::kEasySpeedPrefix), kInfoProcessorClock);
  SetInfoString(str::kEasyMemoryLine, OwnString(str::kEasyMemoryPrefix), kInfoMemory);
  // The page has eight slot lines, so further slots of a larger board are not shown.
  for (UINT32 slot = 0; slot < gBoardProfile.dimm_slot_count && slot < 8; ++slot) {
    CHAR16* text = nullptr;
    if (!gBoardProfile.get_dimm_text) break;
    gBoardProfile.get_dimm_text(slot, &text);
    if (!text) continue;
    // The ids of neighbouring lines lie two apart: slot 0 writes kEasySlotLine1 itself and slot 3
    // writes kEasySlotLine1 + 6. The string ids must keep this spacing, or the texts land in other
    // strings.
    SetHiiStringPrintf(gEngineHiiHandle, static_cast<EFI_STRING_ID>(str::kEasySlotLine1 + 2 * slot), u"%s",
                       BoundedText(text, kInfoTextLength));
    gBS->FreePool(text);
  }
  // Five port lines, with ids two apart like those of the slots. A port that fails or gives no
  // text is passed over and the later ports are still read.
  for (UINT32 port = 0; port < gBoardProfile.sata_port_count && port < 5; ++port) {
    CHAR16* text = nullptr;
    if (!gBoardProfile.get_sata_port_text || EFI_ERROR(gBoardProfile.get_sata_port_text(port, &text)) || !text) {
      continue;
    }
    SetHiiStringPrintf(gEngineHiiHandle, static_cast<EFI_STRING_ID>(str::kEasyPortLine1 + 2 * port), u"%s",
                       BoundedText(text, kSataTextLength));
  }
  // Traced from the stored strings and not from the board's texts, so the console shows what the
  // labels will show.
  for (const EFI_STRING_ID id :
       {str::kEasyBoardLine, str::kEasyProcessorLine, str::kEasySpeedLine, str::kEasyMemoryLine}) {
    TraceLine(id);
  }
  for (UINT32 slot = 0; slot < gBoardProfile.dimm_slot_count && slot < 8; ++slot) {
    TraceLine(static_cast<EFI_STRING_ID>(str::kEasySlotLine1 + 2 * slot));
  }
  for (UINT32 port = 0; port < gBoardProfile.sata_port_count && port < 5; ++port) {
    TraceLine(static_cast<EFI_STRING_ID>(str::kEasyPortLine1 + 2 * port));
  }
}

// The two wrappers give the tuning functions the signatures of the board profile's hooks, which
// BuildEasyPageData installs.
EFI_STATUS GetTuningModeForBoard(UINT8* mode, UINT8* count) { return GetSystemTuningMode(mode, count); }
// The hook has to return a status. The mode is handed on and the answer is success in every case.
EFI_STATUS SetTuningModeForBoard(UINT8 mode) {
  SetSystemTuningMode(mode);
  return EFI_SUCCESS;
}

// The fan rows: a spinner, the fan's name and its speed for each fan of the board.
void BuildEasyFanRows() {
  // The rows need their container from the record table, so this does nothing until BuildEasyPage
  // has run.
  MENU_NODE* rows = EasyNode(easy_key::kFanRows);
  if (!rows) return;
  gFanRowNodes.clear();
  rows->first_child = nullptr;
  // Makes one node with its item, links it under the parent and returns it, so that a row can
  // serve as the parent of its own three parts.
  const auto append = [](MENU_NODE& parent, WidgetKind kind, UINT32 node_key, ValueType type, ItemSubtype subtype,
                         UINT32 text) -> MENU_NODE& {
    auto* item = new MENU_ITEM{.category = ItemCategory::Graphical, .subtype = subtype};
    item->data = std::make_unique<ITEM_DATA>();
    item->data->text_or_value = text;
    // Ownership goes to gFanRowNodes first; the tree gets only a link. The node starts with
    // dirty::kValue because it joins a page that is already built.
    auto& node = *gFanRowNodes.emplace_back(std::make_unique<MENU_NODE>(MENU_NODE{
        .item = item, .value_type = type, .widget_kind = kind, .dirty = dirty::kValue, .node_key = node_key}));
    AppendChildNode(parent, node);
    return node;
  };
  // Bounded by the sensor table as well, so a board that reports more fans than there are entries
  // cannot read past its end.
  for (size_t fan = 0; fan < gBoardProfile.fan_row_count && fan < kSensorRows.size(); ++fan) {
    MENU_NODE& row = append(*rows, RowContainer, easy_key::kFanRow, ValueType::None, 0, kNoText);
    // The spinner shows no text. Its item carries the id of the fan's speed string only as a mark,
    // by which UpdateFanSpinners finds the speed that belongs to it. It must also stay the first
    // child of its row.
    append(row, Spinner, easy_key::kFanSpinner, ValueType::None, 0, kSensorRows[fan].value);
    append(row, Label, easy_key::kFanName, ValueType::Text, graphical_item::kTitleText, kSensorRows[fan].name);
    append(row, Label, easy_key::kFanSpeed, ValueType::Text, graphical_item::kTitleText, kSensorRows[fan].value);
  }
  // BuildPageNodes applied the layout before these rows existed, so the same table is applied
  // again from their container down. Without this they would have neither size nor font.
  ApplyPropertyTable(*rows, kEasyPageLayout);
}

void FreeEasyFanRows() {
  for (const auto& node : gFanRowNodes) {
    DestroyNodeWidgets(*node);
    FreeNodeTree(node.get());
  }
  gFanRowNodes.clear();
  // Cuts the link to the rows just freed. FreeEasyPage walks the page's tree right afterwards and
  // must not reach them.
  if (MENU_NODE* rows = EasyNode(easy_key::kFanRows)) rows->first_child = nullptr;
}

// The spinners of the fan rows follow the fans: turning while a fan runs, faster above kSlowFanRpm, and a still
// picture of a stopped fan while it stands.
void UpdateFanSpinners(bool start) {
  MENU_NODE* rows = EasyNode(easy_key::kFanRows);
  // Without a page or its row container the loop does not start, so callers need no check.
  for (MENU_NODE* row = rows ? rows->first_child : nullptr; row; row = row->next) {
    // Relies on the order in which BuildEasyFanRows appends: spinner, name, speed.
    MENU_NODE* spinner_node = row->first_child;
    auto* spinner = WidgetOfKind<CSpinner>(spinner_node, Spinner);
    if (!spinner || !spinner_node->HasItem()) continue;
    const UINT32 value_id = spinner_node->item->data->text_or_value;
    UINT64 speed = 0;
    // Looks for the sensor whose value string the spinner carries. If none matches, or the match
    // is not a fan, the speed stays 0 and the fan is drawn as standing.
    for (size_t fan = 0; fan < kSensorRows.size(); ++fan) {
      if (kSensorRows[fan].value == value_id && kSensorRows[fan].info >= kInfoProcessorFan &&
          kSensorRows[fan].info <= kInfoUnwiredFan) {
        speed = gFanSpeeds[kSensorRows[fan].info - kInfoProcessorFan];
      }
    }
    // Callers pass false for start when the page is going away or is not shown. Even a running fan
    // then stops turning.
    if (speed != 0 && start) {
      spinner->still_image = 0;
      spinner->rotating_image = easy_image::kFanRow;
      spinner->rotate = true;
      spinner->SetMode(speed < kSlowFanRpm ? kSlowFanSpinner : kFastFanSpinner);
      // This runs after every sensor round, so a spinner that already turns is left running and
      // only its mode follows the speed.
      if (!spinner->IsRunning()) spinner->SetRunning(true);
    } else {
      spinner->rotating_image = 0;
      // Two kinds of rest: a fan at 0 rpm gets the picture of a stopped fan, while one that runs
      // but may not be animated now keeps its normal picture without turning.
      spinner->still_image = speed == 0 ? easy_image::kStoppedFan : easy_image::kFanRow;
      spinner->SetRunning(false);
    }
    spinner->GetView()->Invalidate();
  }
}

// The background's two fans step through their animations together.
void StartFanPictures() {
  auto* lower = WidgetOfKind<CSpinner>(EasyNode(easy_key::kLowerFan), Spinner);
  auto* upper = WidgetOfKind<CSpinner>(EasyNode(easy_key::kUpperFan), Spinner);
  // The two pictures move as a pair, so neither starts unless both widgets exist.
  if (!lower || !upper) return;
  for (CSpinner* spinner : {lower, upper}) {
    // These spinners do not rotate a picture. The tick handler swaps the still picture for the
    // next frame instead.
    spinner->rotate = false;
    spinner->rotating_image = 0;
  }
  lower->still_image = image::kFirstFanFrames;
  upper->still_image = image::kSecondFanFrames;
  // One handler on the lower spinner sets both pictures from the same tick count, which keeps them
  // on the same frame. It looks the widgets up by key at every tick and captures no pointers, so a
  // widget that has gone meanwhile is simply passed over.
  lower->on_tick = [](uint64_t ticks) {
    // The remainder wraps the count: tick 0 shows the first frame, and tick kFanFrameCount shows
    // it again. The frames of each fan must have consecutive image numbers from its base.
    const auto frame = static_cast<UINT16>(ticks % image::kFanFrameCount);
    if (auto* lower = WidgetOfKind<CSpinner>(EasyNode(easy_key::kLowerFan), Spinner)) {
      lower->still_image = image::kFirstFanFrames + frame;
    }
    if (auto* upper = WidgetOfKind<CSpinner>(EasyNode(easy_key::kUpperFan), Spinner)) {
      upper->still_image = image::kSecondFanFrames + frame;
      // The upper spinner is never set running here, so its redraw has to be requested from the
      // lower one's tick.
      upper->GetView()->Invalidate();
    }
  };
  lower->SetMode(kFanPictureMode);
  upper->SetMode(kFanPictureMode);
  lower->SetRunning(true);
}

void StopFanPictures() {
  // Puts both fans back on their first frame. Unlike the start, each is handled on its own, so one
  // is reset even if the other has no widget.
  const std::pair<UINT32, UINT16> pictures[] = {{easy_key::kLowerFan, image::kFirstFanFrames},
                                                {easy_key::kUpperFan, image::kSecondFanFrames}};
  for (const auto& [node_key, base] : pictures) {
    if (auto* spinner = WidgetOfKind<CSpinner>(EasyNode(node_key), Spinner)) {
      spinner->SetRunning(false);
      spinner->still_image = base;
      spinner->GetView()->Invalidate();
    }
  }
}

// The curve of the CPU fan's mode from the fans' profiles, in the small plot of the graph; without profiles the
// graph stays empty.
void RefreshEasyFanGraph() {
  auto* graph = WidgetOfKind<CFanProfileGraph>(EasyNode(easy_key::kFanGraph), FanProfileGraph);
  if (!graph) return;
  // The record is computed for the plot's size, not the graph's. The layout places that plot in
  // the graph by kFanPlotLeft and kFanPlotTop.
  const std::optional<Buffer> curves = EasyFanCurveRecord(kFanPlotWidth, kFanPlotHeight);
  if (!curves) {
    // The empty case replaces only the scale, with zeros of the same length; no new curve block is
    // sent.
    const UINT8 none[sizeof(kFanCurveScale)] = {};
    const PropertyRecord empty[] = {{Property::FanGraphScale, Bytes(none)}};
    graph->ApplyProperties(empty);
  } else {
    // The curve block goes with the scale in one call. The records refer to the bytes of curves,
    // which lives until ApplyProperties has returned.
    const PropertyRecord records[] = {{Property::FanCurveBlock, Bytes(*curves)},
                                      {Property::FanGraphScale, Bytes(kFanCurveScale)}};
    graph->ApplyProperties(records);
  }
  graph->GetView()->Invalidate();
}

void ShowTooltip(std::u16string_view text, int x, int y) {
  CView* tooltip_view = CRedrawManager::GetInstance().tooltip_view.Get();
  if (!tooltip_view) return;
  const CView* screen = tooltip_view->GetParent();
  // The tip's size is given for the unscaled layout and is brought to the real screen here. The
  // pointer's position and the 32 below it are used as they come.
  const int width = static_cast<int>(kTooltipWidth * gHorizontalScale);
  const int height = static_cast<int>(kTooltipHeight * gVerticalScale);
  constexpr int kBelowPointer = 32;
  // A tip that would cross the right or lower edge is not shown at all; it is neither moved nor
  // cut. With the pointer at y = 700 on a screen 768 high the tip would begin at 732, so anything
  // taller than 36 is dropped.
  if (screen && (x + width > screen->GetWidth() || y + kBelowPointer + height > screen->GetHeight())) return;
  tooltip_view->SetBounds(x, y + kBelowPointer, width, height);
  tooltip_view->SetVisible(true);
  if (CTooltip* tooltip = CTooltip::Of(tooltip_view)) tooltip->SetText(text);
  // HideTooltip only sends the view behind the others, so each showing has to raise it again.
  tooltip_view->BringToFront();
}

void HideTooltip() {
  // The view stays visible and keeps its text; it just goes to the back, and the redraw lets what
  // lies above it cover it.
  if (CView* tooltip_view = CRedrawManager::GetInstance().tooltip_view.Get()) {
    tooltip_view->SendToBack();
    tooltip_view->Invalidate();
  }
}

// The pointer's part of a hover button: 0 when it enters, 1 when it leaves; nothing for an activation.
std::optional<bool> Leaving(const Value* hover) {
  // No value, or a value of another type, means that the button was activated. Mind the two levels
  // of the result: entering gives an optional that holds false, and that optional itself still
  // tests as true. Handlers ask the optional whether this is a pointer event and only then ask the
  // bool which one.
  const auto* number = hover ? std::get_if<uint64_t>(hover) : nullptr;
  if (!number) return std::nullopt;
  return *number != 0;
}

// Serves both the pointer and the activation, since the layout sets ButtonReportPointer for this
// button. The pointer shows or hides the tip; an activation opens the list.
void OnLanguageButton(MENU_ITEM& item, const Value* hover) {
  if (const auto leaving = Leaving(hover)) {
    // Over the open language list the tip would hide the languages.
    if (*leaving || gShownPage != gEasyPage) return HideTooltip();
    const SkIPoint pointer = CApplication::GetInstance().PointerPosition();
    return ShowTooltip(OwnString(str::kEasyLanguageTip), pointer.x(), pointer.y());
  }
  // The activation comes while the pointer may still be on the button, so its tip has to go before
  // the list opens.
  HideTooltip();
  gCurrentItem = &item;
  MENU_NODE* button = EasyNode(easy_key::kLanguageButton);
  // The list is given the button's view, or null when the button has none.
  ShowLanguageList(button ? button->View() : nullptr);
}

// While the pointer is on the button the popup is only raised, as a preview, and goes to the back
// when the pointer leaves. An activation shows it as a page over the easy page.
void ShowFaqPopup(MENU_ITEM& item, const Value* hover) {
  // BuildEasyPageData normally builds the popup. If it is not there, it is built now, and if that
  // fails the button does nothing.
  if (!gQyFaqPopup) BuildQyFaqPopup();
  if (!gQyFaqPopup) return;
  // Done for pointer events too, because the view that is raised or lowered below does not exist
  // until the widgets are created.
  CreateNodeWidgets(*gQyFaqPopup);
  InitNodeWidgets(*gQyFaqPopup, InitPass::Bind);
  InvalidateNodeTree(*gQyFaqPopup);
  ApplyDirtyLevel(*gQyFaqPopup);
  CView* view = gQyFaqPopup->View();
  if (!view) return;
  if (const auto leaving = Leaving(hover)) {
    if (*leaving) {
      view->SendToBack();
    } else {
      view->BringToFront();
    }
    return;
  }
  // The order carries the result. The popup is shown first, then the easy page becomes the shown
  // page again with the focus on the button, and last the popup's view is raised, since showing
  // the page after it would leave the page on top.
  ShowPage(gQyFaqPopup, static_cast<MENU_ITEM*>(nullptr));
  ShowPage(gEasyPage, &item);
  view->BringToFront();
}

void OnEasyDefaultButton(MENU_ITEM&, const Value* hover) {
  // Toolbar buttons report the pointer as well. Both entering and leaving end here, because the
  // optional holds a value in either case; without this line, merely crossing the button would run
  // the defaults action.
  if (Leaving(hover)) return;
  OnOptimizedDefaultsHotKey();
}

void OnEasySaveButton(MENU_ITEM&, const Value* hover) {
  // Pointer events stop here, so that only an activation starts the save and the reset.
  if (Leaving(hover)) return;
  OnSaveAndResetHotKey();
}

void OnEasyAdvancedButton(MENU_ITEM&, const Value* hover) {
  if (Leaving(hover)) return;
  // ShowAdvancedMode takes its focus from gCurrentItem, so the item to return to must be set
  // before the call.
  gCurrentItem = gAdvancedReturnItem;
  ShowAdvancedMode();
}

void OnTuningNextButton(MENU_ITEM& item, const Value* data) { OnTuningNext(item, data); }

void BuildEasyPage() {
  // The table is constant and RemovePageRecords changes what it is given, so the build works on a
  // copy. The count is passed along to be lowered, and only that many records are built.
  std::array<PAGE_RECORD, kEasyPageTable.size()> table = kEasyPageTable;
  size_t count = table.size();
  if (gHideLogo) RemovePageRecords(table, count, easy_record::kLogo);
  // The nodes do not free their items themselves. After FreeEasyPage the vector is empty and this
  // does nothing; it matters when nodes of an earlier build are still there.
  for (MENU_NODE& node : gEasyNodes) delete (node.HasItem() ? node.item : nullptr);
  gEasyPage = BuildPageNodes(gEasyNodes, std::span(table).first(count), kEasyPageLayout, EasyItem);
  if (!gEasyPage) return;
  gEasyPage->interactive = true;
  if (MENU_NODE* combo = EasyNode(easy_key::kMemoryProfile)) combo->bound_kind = ValueStyle::List;
}

// The readings of one sensor row into its string; a fan's speed is kept for its spinner too.
void ReadSensorRow(const SensorRow& row) {
  // Both stay at their defaults if the board has no callback. A fan then counts as standing, while
  // its string keeps the last text.
  CHAR16* text = nullptr;
  UINT64 raw = 0;
  if (gBoardProfile.get_system_info_text) gBoardProfile.get_system_info_text(row.info, &text, &raw);
  // Stored before the text is checked, so a fan's spinner follows the raw speed even when the
  // board gives no text for it.
  if (row.info >= kInfoProcessorFan && row.info <= kInfoUnwiredFan) gFanSpeeds[row.info - kInfoProcessorFan] = raw;
  if (!text) return;
  SetHiiStringPrintf(gEngineHiiHandle, row.value, u"%s", BoundedText(text, kInfoTextLength));
  gBS->FreePool(text);
}

void InvalidateReadings() {
  // Only these three containers hold readings that change. Redrawing them alone spares the rest of
  // the page at every sensor tick.
  for (const UINT32 node_key : {easy_key::kFanRows, easy_key::kTemperatureRow, easy_key::kVoltageRow}) {
    if (MENU_NODE* node = EasyNode(node_key)) {
      InvalidateNodeTree(*node);
      ApplyDirtyLevel(*node);
    }
  }
}

// The sections are page containers, which show their picture only when asked.
void ShowSectionPlates() {
  // These are the sections that EASY_SECTION gives a plate. A new one has to be added here too, or
  // its plate does not appear.
  for (const UINT32 node_key : {key::kInformation, key::kStorage, key::kFanSection, key::kTuning, key::kBootSection}) {
    MENU_NODE* node = EasyNode(node_key);
    // Views exist only once the page's widgets do, which is why EnterEasyPage calls this after
    // ShowPage. A section without a picture has its showing switched off.
    if (CView* view = node ? node->View() : nullptr) view->SetShowImage(view->GetBackgroundImage() != nullptr);
  }
}

}  // namespace

// The root is compared on its own and the search covers the rest of the tree. The result is null
// without a page or a match, so each caller has to check it.
MENU_NODE* EasyNode(UINT32 node_key) {
  if (!gEasyPage) return nullptr;
  return gEasyPage->node_key == node_key ? gEasyPage : FindNodeByKey(gEasyPage, node_key);
}

// Finds a node by its record id, which tells apart nodes that share a key. Fan rows are not in
// this vector and cannot be found this way. The three toolbar dividers share id 45177, so that id
// gives the first of them.
MENU_NODE* EasyRecord(UINT32 own_id) {
  for (MENU_NODE& node : gEasyNodes) {
    if (node.record_id == own_id) return &node;
  }
  return nullptr;
}

// The table also holds blocks for keys that no record of the page carries, such as the boot
// entries from kFirstEntry on. They take effect when the table is applied to nodes added later, as
// BuildEasyFanRows does for its rows.
std::span<const LAYOUT_PROPERTY> EasyPageLayout() { return kEasyPageLayout; }

MENU_NODE* GetEasyPage() { return gEasyPage; }

// May be called again, as it frees the previous page itself. The tuning state is reset, checked
// for an override and read before the page is built, and the fan rows come last because they hang
// under a node that BuildEasyPage creates.
void BuildEasyPageData() {
  gBoardProfile.get_system_tuning_mode = GetTuningModeForBoard;
  gBoardProfile.set_system_tuning_mode = SetTuningModeForBoard;
  WriteInformationStrings();
  FreeEasyPage();
  ResetTuningState();
  CheckTuningModeOverride();
  ReadTuningMode();
  BuildEasyPage();
  BuildQyFaqPopup();
  BuildEasyFanRows();
}

void FreeEasyPage() {
  // What was attached from outside goes first, while gEasyPage is still set: FreeEasyFanRows finds
  // its container through EasyNode, which gives null once the pointer is cleared.
  FreeBootPriorityList();
  FreeQyBootOrder();
  FreeEasyFanRows();
  // The widgets go before the nodes, because the walk that destroys them needs the nodes and their
  // links.
  if (gEasyPage) DestroyNodeWidgets(*gEasyPage);
  for (MENU_NODE& node : gEasyNodes) {
    FreePropertyList(node.properties);
    delete (node.HasItem() ? node.item : nullptr);
  }
  gEasyNodes.clear();
  // Cleared together with the nodes. Every entry point tests this pointer, so later ticks and hot
  // keys do nothing instead of touching freed nodes.
  gEasyPage = nullptr;
  // The state of the visit and of the sensor round starts afresh with the next page: the first
  // sensor is read first, and the first full round is traced again.
  gEnteredBefore = false;
  gSensorPosition = 0;
  gHistorySamples = 0;
  gReadingRounds = 0;
  gFanSpeeds = {};
}

void EnterEasyPage() {
  if (!gEasyPage) return;
  // The list is rebuilt at every visit. On the first one there is nothing to free, as FreeEasyPage
  // already dropped any older list.
  if (gEnteredBefore) FreeBootPriorityList();
  gEnteredBefore = true;
  BuildBootPriorityList();
  RefreshMemoryProfile(false);
  // The same pair in the same order as in BuildEasyPageData: the override is checked first, so the
  // mode read after it takes the check into account.
  CheckTuningModeOverride();
  ReadTuningMode();
  InvalidateNodeTree(*gEasyPage);
  // Everything that may have changed elsewhere is marked before ShowPage, so the page comes up
  // with current values.
  RaiseDirtyLevel(gEasyPage->dirty, dirty::kValue);
  ShowPage(gEasyPage, static_cast<MENU_ITEM*>(nullptr));
  // From here on the steps work on widgets and views, which they look up and skip when absent.
  // Moved above ShowPage on a first visit, they would find none and have no effect.
  ShowSectionPlates();
  TagBootPriorityEntries();
  RefreshEasyFanGraph();
  UpdateFanSpinners(true);
  RefreshTuningDisplay();
  gCurrentPage = gEasyPage;
  // No item of the page is chosen yet, so the current item is the page's own.
  gCurrentItem = gEasyPage->item;
  StartFanPictures();
}

void ShowEasyPage() {
  if (!gEasyPage) return;
  EnterEasyPage();
  Trace("graphical setup: easy page shown\n");
}

void ShowAdvancedMode() {
  // Tested before anything else: without an advanced frame the easy page stays as it is, with its
  // fans still turning.
  if (!gAdvancedFrame) return;
  // The animations are stopped while the page is still up; EnterEasyPage starts them again on the
  // way back.
  StopFanPictures();
  UpdateFanSpinners(false);
  // Hands over what was set on this page before the advanced mode shows it: the boot order goes to
  // the cache and the chosen tuning mode is set.
  CopyQyBootOrderToCache();
  SetSystemTuningMode(gTuningMode);
  // gCurrentItem can be null or the marker kNoItem, and neither can take the focus. The frame's
  // own item stands in for both.
  MENU_ITEM* focus = gCurrentItem && gCurrentItem != kNoItem ? gCurrentItem : gAdvancedFrame->item;
  if (gShownEnginePage) {
    // The engine page inside the frame may still show values from before the visit here. It is
    // marked and refreshed before the frame is shown; its dirty level is applied afterwards.
    InvalidateNodeTree(*gShownEnginePage);
    RefreshPageControls(*gShownEnginePage);
  }
  ShowPage(gAdvancedFrame, focus);
  if (gShownEnginePage) ApplyDirtyLevel(*gShownEnginePage);
  gCurrentPage = gAdvancedFrame;
  Trace("graphical setup: advanced mode shown\n");
}

// Reads a single sensor per call, which spreads the cost over several ticks. With four entries,
// calls one to three only update their own string; the fourth also updates the spinners and takes
// a temperature sample.
void RefreshEasySensors(MENU_ITEM&) {
  // Nothing is read while another page is shown, so the round pauses at gSensorPosition and the
  // history gets no samples for that time.
  if (!gEasyPage || gShownPage != gEasyPage) return;
  ReadSensorRow(kSensorRows[gSensorPosition]);
  InvalidateReadings();
  if (++gSensorPosition < kSensorRows.size()) return;
  gSensorPosition = 0;
  UpdateFanSpinners(true);
  // Remains 0 without a sensor callback, and a sample of 0 is then drawn.
  UINT64 temperature = 0;
  if (gBoardProfile.get_sensor_value) gBoardProfile.get_sensor_value(kSensorProcessorTemperature, &temperature);
  if (auto* graph = WidgetOfKind<CFanProfileGraph>(EasyNode(easy_key::kTemperatureGraph), FanProfileGraph)) {
    // Samples have 16 bits. The value is limited before the cast, so 70000 becomes 65535 and does
    // not wrap to 4464.
    graph->AppendSample(static_cast<uint16_t>(std::min<UINT64>(temperature, UINT16_MAX)));
    // Counts only as far as the graph has room; older samples beyond that are no longer part of
    // the history. The number is used just for the trace.
    gHistorySamples = std::min(gHistorySamples + 1, graph->Samples().size());
  }
  SetInfoString(str::kEasyCpuTemperatureReading, u"", kInfoProcessorTemperature);
  // A second pass is needed: the temperature string and the sample were written after the one
  // above.
  InvalidateReadings();
  // The counter is compared before it is raised, so rounds 0, 10 and 20 are traced. With four
  // sensors that is one trace for every 40 calls.
  if (gReadingRounds++ % kRoundsPerReadingsTrace != 0) return;
  Trace("graphical setup: easy page readings: %s, %s, %s; %u temperature samples\n",
        StripAnsiEscapes(OwnString(str::kEasyCpuTemperatureReading)),
        StripAnsiEscapes(OwnString(str::kEasyCpuFanReading)), StripAnsiEscapes(OwnString(str::kEasyChassisFanReading)),
        gHistorySamples);
}

// Brings the fan curve and the spinners up to date. The graph is refreshed even while another page
// is shown, but the spinners turn only if the easy page is the one on the screen.
void RefreshEasyFanPreview() {
  if (!gEasyPage) return;
  RefreshEasyFanGraph();
  UpdateFanSpinners(gShownPage == gEasyPage);
}

void OnBootMenuHotKey() {
  // The hot key acts only while the easy page is shown. Without a page the first test already
  // fails, so a null gShownPage cannot match a null gEasyPage.
  if (gEasyPage && gShownPage == gEasyPage) ShowGraphicalBootMenu();
}
