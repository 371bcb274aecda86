// The network page over the flash page: the connection-type panel, the PPPoE and fixed-address panels that ask for
// what those types need, the download panel that offers the newest image, and the result panel. A connection type,
// like an update method, takes two activations: the first marks it, the second one (or Next) carries it out.
#include <algorithm>
#include <array>

#include "engine/text/hii_strings.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "resources/images.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/widget.h"
#include "update/network_page.h"

namespace {

using enum WidgetKind;

namespace own {
constexpr UINT32 kRoot = 0xab032;
constexpr UINT32 kBackdrop = 0xab033;
constexpr UINT32 kBand = 0xab034;

constexpr UINT32 kConnectionPanel = 0xab035;
constexpr UINT32 kConnectionTitle = 0xab036;
constexpr UINT32 kConnectionQuestion = 0xab037;
constexpr UINT32 kConnectionSeparator = 0xab038;
constexpr UINT32 kButtonRow = 0xab039;
constexpr UINT32 kDhcp = 0xab03a;
constexpr UINT32 kPppoe = 0xab03b;
constexpr UINT32 kFixedIp = 0xab03c;
constexpr UINT32 kNext = 0xab03d;
constexpr UINT32 kConnectionCancel = 0xab03e;

constexpr UINT32 kPppoePanel = 0xab03f;
constexpr UINT32 kPppoeTitle = 0xab040;
constexpr UINT32 kPppoeQuestion = 0xab041;
constexpr UINT32 kPppoeSeparator = 0xab042;
constexpr UINT32 kAccountLabel = 0xab043;
constexpr UINT32 kAccount = 0xab044;
constexpr UINT32 kPasswordLabel = 0xab045;
constexpr UINT32 kPassword = 0xab046;
constexpr UINT32 kPppoeBack = 0xab047;
constexpr UINT32 kPppoeOk = 0xab048;

constexpr UINT32 kFixedIpPanel = 0xab049;
constexpr UINT32 kFixedIpTitle = 0xab04a;
constexpr UINT32 kFixedIpQuestion = 0xab04b;
constexpr UINT32 kFixedIpSeparator = 0xab04c;
// Each address is a heading, then four boxes with a dot between each two; the next address starts 8 ids on.
constexpr UINT32 kAddressHeading = 0xab04d;
constexpr UINT32 kMaskHeading = 0xab055;
constexpr UINT32 kGatewayHeading = 0xab05d;
constexpr UINT32 kDnsHeading = 0xab065;
constexpr UINT32 kFixedIpBack = 0xab06f;
constexpr UINT32 kFixedIpOk = 0xab070;

constexpr UINT32 kDownloadPanel = 0xab071;
constexpr UINT32 kDownloadPicture = 0xab072;
constexpr UINT32 kDownloadTitle = 0xab073;
constexpr UINT32 kLatest = 0xab074;
constexpr UINT32 kImageName = 0xab075;
constexpr UINT32 kDownloadQuestion = 0xab076;
constexpr UINT32 kDownloading = 0xab077;
constexpr UINT32 kDownloadOk = 0xab078;
constexpr UINT32 kDownloadCancel = 0xab079;

constexpr UINT32 kResultPanel = 0xab07a;
constexpr UINT32 kResultTitle = 0xab07b;
constexpr UINT32 kResultText = 0xab07c;
constexpr UINT32 kResultOk = 0xab07d;
}  // namespace own

constexpr UINT32 kKeyOffset = 2048;
constexpr UINT32 Key(UINT32 own_id) { return own_id + kKeyOffset; }

constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;
constexpr ValueType kSecret = ValueType::Password;
constexpr ValueType kOctet = ValueType::Signed16;

#define ROW(callback, text, type, kind, parent, id) \
  { callback, text, type, kind, parent, id, Key(id) }
#define TEXT(text, parent, id) ROW(nullptr, text, kText, Label, parent, id)
#define OCTET(parent, id) ROW(nullptr, kNoText, kOctet, EditBox, parent, id)
#define DOT(parent, id) TEXT(str::kFixedIpDot, parent, id)
// One address of the fixed-IP panel: its heading and its four octets.
#define ADDRESS(heading, text)                                                      \
  TEXT(text, own::kFixedIpPanel, heading), OCTET(own::kFixedIpPanel, heading + 1),  \
      DOT(own::kFixedIpPanel, heading + 2), OCTET(own::kFixedIpPanel, heading + 3), \
      DOT(own::kFixedIpPanel, heading + 4), OCTET(own::kFixedIpPanel, heading + 5), \
      DOT(own::kFixedIpPanel, heading + 6), OCTET(own::kFixedIpPanel, heading + 7)

constexpr PAGE_RECORD kNetworkRecords[] = {
    ROW(nullptr, kNoText, kNone, AnimatedPageContainer, 0, own::kRoot),
    ROW(nullptr, kNoText, kNone, Image, own::kRoot, own::kBackdrop),
    ROW(nullptr, kNoText, kNone, Image, own::kRoot, own::kBand),

    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kConnectionPanel),
    TEXT(str::kNetworkTitle, own::kConnectionPanel, own::kConnectionTitle),
    TEXT(str::kNetworkTypeQuestion, own::kConnectionPanel, own::kConnectionQuestion),
    ROW(nullptr, kNoText, kNone, Separator, own::kConnectionPanel, own::kConnectionSeparator),
    ROW(nullptr, kNoText, kNone, PageContainer, own::kConnectionPanel, own::kButtonRow),
    ROW(OnDhcpButton, str::kNetworkDhcp, kText, Button, own::kButtonRow, own::kDhcp),
    ROW(OnPppoeButton, str::kNetworkPppoe, kText, Button, own::kButtonRow, own::kPppoe),
    ROW(OnFixedIpButton, str::kNetworkFixedIp, kText, Button, own::kButtonRow, own::kFixedIp),
    ROW(OnConnectionNextButton, str::kMethodNext, kText, Button, own::kConnectionPanel, own::kNext),
    ROW(OnNetworkCancelButton, str::kNetworkCancel, kText, Button, own::kConnectionPanel, own::kConnectionCancel),

    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kPppoePanel),
    TEXT(str::kPppoeTitle, own::kPppoePanel, own::kPppoeTitle),
    TEXT(str::kPppoeQuestion, own::kPppoePanel, own::kPppoeQuestion),
    ROW(nullptr, kNoText, kNone, Separator, own::kPppoePanel, own::kPppoeSeparator),
    TEXT(str::kPppoeAccount, own::kPppoePanel, own::kAccountLabel),
    ROW(nullptr, kNoText, kText, EditBox, own::kPppoePanel, own::kAccount),
    TEXT(str::kPppoePassword, own::kPppoePanel, own::kPasswordLabel),
    ROW(nullptr, kNoText, kSecret, EditBox, own::kPppoePanel, own::kPassword),
    ROW(OnConnectionSettingsBack, str::kNetworkBack, kText, Button, own::kPppoePanel, own::kPppoeBack),
    ROW(OnConnectionSettingsOk, str::kNetworkOk, kText, Button, own::kPppoePanel, own::kPppoeOk),

    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kFixedIpPanel),
    TEXT(str::kFixedIpTitle, own::kFixedIpPanel, own::kFixedIpTitle),
    TEXT(str::kFixedIpQuestion, own::kFixedIpPanel, own::kFixedIpQuestion),
    ROW(nullptr, kNoText, kNone, Separator, own::kFixedIpPanel, own::kFixedIpSeparator),
    ADDRESS(own::kAddressHeading, str::kFixedIpAddress),
    ADDRESS(own::kMaskHeading, str::kFixedIpMask),
    ADDRESS(own::kGatewayHeading, str::kFixedIpGateway),
    ADDRESS(own::kDnsHeading, str::kFixedIpDns),
    ROW(OnConnectionSettingsBack, str::kNetworkBack, kText, Button, own::kFixedIpPanel, own::kFixedIpBack),
    ROW(OnConnectionSettingsOk, str::kNetworkOk, kText, Button, own::kFixedIpPanel, own::kFixedIpOk),

    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kDownloadPanel),
    ROW(nullptr, kNoText, kNone, Image, own::kDownloadPanel, own::kDownloadPicture),
    TEXT(str::kDownloadTitle, own::kDownloadPanel, own::kDownloadTitle),
    TEXT(str::kDownloadLatest, own::kDownloadPanel, own::kLatest),
    TEXT(str::kDownloadImageName, own::kDownloadPanel, own::kImageName),
    TEXT(str::kDownloadQuestion, own::kDownloadPanel, own::kDownloadQuestion),
    TEXT(str::kDownloading, own::kDownloadPanel, own::kDownloading),
    ROW(OnDownloadOkButton, str::kDownloadOk, kText, Button, own::kDownloadPanel, own::kDownloadOk),
    ROW(OnNetworkCancelButton, str::kNetworkCancel, kText, Button, own::kDownloadPanel, own::kDownloadCancel),

    ROW(nullptr, kNoText, kNone, PageContainer, own::kRoot, own::kResultPanel),
    TEXT(str::kNetworkResultTitle, own::kResultPanel, own::kResultTitle),
    TEXT(str::kNetworkResultText, own::kResultPanel, own::kResultText),
    ROW(OnNetworkResultOk, str::kNetworkOk, kText, Button, own::kResultPanel, own::kResultOk),
};
static_assert(std::size(kNetworkRecords) == 74);

#undef ROW
#undef TEXT
#undef OCTET
#undef DOT
#undef ADDRESS

static_assert(Key(own::kAddressHeading + 1) == OctetBoxKey(0) && Key(own::kDnsHeading + 7) == OctetBoxKey(15));
static_assert(Key(own::kConnectionPanel) == network_key::kConnectionPanel &&
              Key(own::kResultOk) == network_key::kResultOk);

constexpr UINT32 kTitleSize = 16;
constexpr UINT32 kTextSize = 16;
constexpr UINT32 kFieldNameSize = 15;
constexpr UINT32 kImageNameSize = 20;
constexpr UINT32 kButtonTextSize = 13;
constexpr UINT32 kLineHeight = 28;
constexpr UINT32 kDownloadingColour = 0xfffff100;
constexpr UINT32 kFieldFrame = 0xff727271;
constexpr UINT32 kFocusedFieldFill = 0xff1b3440;
constexpr UINT32 kDisabledText = 0xff6b7378;

// The panels' texts end where the separator ends, 20 pixels inside the panel; beside the download picture they end
// before it.
constexpr UINT32 kPanelWidth = 512;
constexpr UINT32 kTextWidth = 472;
constexpr UINT32 kBesidePictureWidth = 376;

#define BOX(key, left, top, width, height)                                                       \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}}, { \
    key, { Property::Height, height }                                                            \
  }

#define PANEL(key) BOX(key, 256, dialog_look::kBandTop, kPanelWidth, 340), EndOfNode(key)

#define SEPARATOR(key, height) \
  BOX(key, 20, 74, kTextWidth, height), {key, {Property::TextColor, dialog_look::kSeparator}}, EndOfNode(key)

// A connection type: its picture in each state, and its name under the picture.
#define TYPE_BUTTON(key, left, normal, focused, chosen)                                                              \
  BOX(key, left, 10, 150, 84), {key, {Property::ImagePackage, kDefaultImagePackageGuid}},                            \
      {key, {Property::ImageIndex, normal}}, {key, {Property::FocusedImagePackage, kDefaultImagePackageGuid}},       \
      {key, {Property::FocusedImageIndex, focused}}, {key, {Property::HoverImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::HoverImageIndex, chosen}},                                                                    \
      {key, {Property::HoverFocusedImagePackage, kDefaultImagePackageGuid}},                                         \
      {key, {Property::HoverFocusedImageIndex, chosen}}, {key, {Property::Font, kMainFontGuid}},                     \
      {key, {Property::FontSize, kButtonTextSize}}, {key, {Property::TextAlignment, 1}},                             \
      {key, {Property::VerticalTextAlignment, 2}}, {key, {Property::TextColor, dialog_look::kText}},                 \
      {key, {Property::FocusedTextColor, dialog_look::kAccent}},                                                     \
      {key, {Property::HoverTextColor, dialog_look::kText}},                                                         \
      {key, {Property::HoverFocusedTextColor, dialog_look::kAccent}},                                                \
      {key, {Property::DisabledTextColor, kDisabledText}}, EndOfNode(key)

// A white text in a dark box whose frame takes the accent with the focus and lightens under the pointer.
#define FIELD(key, left, top, width, height, margin)                                                                  \
  BOX(key, left, top, width, height), {key, {Property::Font, kMainFontGuid}},                                         \
      {key, {Property::FontSize, kFieldNameSize}}, {key, {Property::MarginX, margin}}, {key, {Property::MarginY, 5}}, \
      {key, {Property::TextColor, dialog_look::kText}}, {key, {Property::FocusedTextColor, dialog_look::kText}},      \
      {key, {Property::DisabledTextColor, kDisabledText}}, {key, {Property::BorderColor, kFieldFrame}},               \
      {key, {Property::FocusedBorderColor, dialog_look::kAccent}},                                                    \
      {key, {Property::HoverBorderColor, dialog_look::kSoftAccent}},                                                  \
      {key, {Property::HoverFocusedBorderColor, dialog_look::kAccent}},                                               \
      {key, {Property::FillColor, dialog_look::kFieldFill}}, {key, {Property::FocusedFillColor, kFocusedFieldFill}},  \
      {key, {Property::HoverFillColor, dialog_look::kFieldFill}},                                                     \
      {key, {Property::HoverFocusedFillColor, kFocusedFieldFill}}, EndOfNode(key)

#define TITLE(key) DIALOG_TEXT(key, 20, 10, kTextWidth, kLineHeight, kTitleSize, dialog_look::kAccent)
#define QUESTION(key, width) DIALOG_TEXT(key, 20, 44, width, kLineHeight, kTextSize, dialog_look::kText)
#define FIELD_NAME(key, top, width) DIALOG_TEXT(key, 20, top, width, 30, kFieldNameSize, dialog_look::kText)
// The two buttons at the foot of a panel; the right one ends where the texts end.
#define LEFT_BUTTON(key) DIALOG_BUTTON(key, 222, 300, 130, 35)
#define RIGHT_BUTTON(key) DIALOG_BUTTON(key, 362, 300, 130, 35)

// The fixed-IP panel: headings up to the boxes, four boxes of three digits 50 pixels apart, a dot between each two.
constexpr UINT32 kHeadingWidth = 275;
// The first digit typed replaces the octet, and leaving the box keeps what was typed.
#define OCTET_FIELD(key, left, top) {key, {Property::AutoCommit, 1}}, FIELD(key, left, top, 40, 30, 6)
#define OCTET_ROW(heading, top)                                                               \
  FIELD_NAME(Key(heading), top + 5, kHeadingWidth), OCTET_FIELD(Key(heading + 1), 300, top),  \
      DIALOG_TEXT(Key(heading + 2), 343, top + 4, 7, 24, kFieldNameSize, dialog_look::kText), \
      OCTET_FIELD(Key(heading + 3), 350, top),                                                \
      DIALOG_TEXT(Key(heading + 4), 393, top + 4, 7, 24, kFieldNameSize, dialog_look::kText), \
      OCTET_FIELD(Key(heading + 5), 400, top),                                                \
      DIALOG_TEXT(Key(heading + 6), 443, top + 4, 7, 24, kFieldNameSize, dialog_look::kText), \
      OCTET_FIELD(Key(heading + 7), 450, top)

// The layout keeps the page's places with these changes: the three connection types are 150 wide, the width of the
// update-method page's buttons whose Internet picture DHCP shares, and stand 15 pixels apart; the foot buttons end
// where the texts end; the PPPoE names have 150 pixels and their boxes the rest of the line, for the longer
// translations; the fixed-IP panel's separator is 10 high, so that it ends above the first address; and the texts
// beside the download picture end before it.
constexpr LAYOUT_PROPERTY kNetworkLayout[] = {
    BOX(Key(own::kRoot), 0, 0, dialog_look::kScreenWidth, dialog_look::kScreenHeight),
    EndOfNode(Key(own::kRoot)),
    BOX(Key(own::kBackdrop), 0, 0, dialog_look::kScreenWidth, dialog_look::kScreenHeight),
    {Key(own::kBackdrop), {Property::Background, dialog_look::kDimmer}},
    {Key(own::kBackdrop), {Property::Alpha, 100}},
    {Key(own::kBackdrop), {Property::Focusable, 0}},
    EndOfNode(Key(own::kBackdrop)),
    BOX(Key(own::kBand), 0, dialog_look::kBandTop, dialog_look::kScreenWidth, 340),
    {Key(own::kBand), {Property::Background, dialog_look::kBand}},
    {Key(own::kBand), {Property::Focusable, 0}},
    EndOfNode(Key(own::kBand)),

    PANEL(Key(own::kConnectionPanel)),
    TITLE(Key(own::kConnectionTitle)),
    QUESTION(Key(own::kConnectionQuestion), kTextWidth),
    SEPARATOR(Key(own::kConnectionSeparator), 34),
    BOX(Key(own::kButtonRow), 0, 118, kPanelWidth, 104),
    EndOfNode(Key(own::kButtonRow)),
    TYPE_BUTTON(Key(own::kDhcp), 16, image::kDhcpButton, image::kDhcpButtonFocused, image::kDhcpButtonChosen),
    TYPE_BUTTON(Key(own::kPppoe), 181, image::kPppoeButton, image::kPppoeButtonFocused, image::kPppoeButtonChosen),
    TYPE_BUTTON(Key(own::kFixedIp), 346, image::kFixedIpButton, image::kFixedIpButtonFocused,
                image::kFixedIpButtonChosen),
    LEFT_BUTTON(Key(own::kNext)),
    RIGHT_BUTTON(Key(own::kConnectionCancel)),

    PANEL(Key(own::kPppoePanel)),
    TITLE(Key(own::kPppoeTitle)),
    QUESTION(Key(own::kPppoeQuestion), kTextWidth),
    SEPARATOR(Key(own::kPppoeSeparator), 34),
    FIELD_NAME(Key(own::kAccountLabel), 124, 150),
    FIELD(Key(own::kAccount), 180, 124, 312, 30, 8),
    FIELD_NAME(Key(own::kPasswordLabel), 174, 150),
    FIELD(Key(own::kPassword), 180, 174, 312, 30, 8),
    LEFT_BUTTON(Key(own::kPppoeBack)),
    RIGHT_BUTTON(Key(own::kPppoeOk)),

    PANEL(Key(own::kFixedIpPanel)),
    TITLE(Key(own::kFixedIpTitle)),
    QUESTION(Key(own::kFixedIpQuestion), kTextWidth),
    SEPARATOR(Key(own::kFixedIpSeparator), 10),
    OCTET_ROW(own::kAddressHeading, 84),
    OCTET_ROW(own::kMaskHeading, 124),
    OCTET_ROW(own::kGatewayHeading, 164),
    OCTET_ROW(own::kDnsHeading, 204),
    LEFT_BUTTON(Key(own::kFixedIpBack)),
    RIGHT_BUTTON(Key(own::kFixedIpOk)),

    PANEL(Key(own::kDownloadPanel)),
    BOX(Key(own::kDownloadPicture), 404, 15, 106, 104),
    {Key(own::kDownloadPicture), {Property::ImagePackage, kDefaultImagePackageGuid}},
    {Key(own::kDownloadPicture), {Property::ImageIndex, image::kDownloadPicture}},
    {Key(own::kDownloadPicture), {Property::Focusable, 0}},
    EndOfNode(Key(own::kDownloadPicture)),
    DIALOG_TEXT(Key(own::kDownloadTitle), 20, 10, kBesidePictureWidth, kLineHeight, kTitleSize, dialog_look::kAccent),
    QUESTION(Key(own::kLatest), kBesidePictureWidth),
    DIALOG_TEXT(Key(own::kImageName), 20, 69, kBesidePictureWidth, 30, kImageNameSize, dialog_look::kText),
    DIALOG_TEXT(Key(own::kDownloadQuestion), 20, 104, kTextWidth, 56, kTextSize, dialog_look::kText),
    DIALOG_TEXT(Key(own::kDownloading), 20, 199, kTextWidth, kLineHeight, kTextSize, kDownloadingColour),
    LEFT_BUTTON(Key(own::kDownloadOk)),
    RIGHT_BUTTON(Key(own::kDownloadCancel)),

    PANEL(Key(own::kResultPanel)),
    TITLE(Key(own::kResultTitle)),
    DIALOG_TEXT(Key(own::kResultText), 20, 44, kTextWidth, 84, kTextSize, dialog_look::kText),
    RIGHT_BUTTON(Key(own::kResultOk)),
    kEndOfLayout,
};

#undef BOX
#undef PANEL
#undef SEPARATOR
#undef TYPE_BUTTON
#undef FIELD
#undef TITLE
#undef QUESTION
#undef FIELD_NAME
#undef LEFT_BUTTON
#undef RIGHT_BUTTON
#undef OCTET_FIELD
#undef OCTET_ROW

bool IsOctetBox(UINT32 own_id) {
  return own_id > own::kAddressHeading && own_id <= own::kDnsHeading + 7 && (own_id - own::kAddressHeading) % 2 == 1;
}

// The position of an octet box in gFixedIpOctets.
ItemSubtype OctetSubtype(UINT32 own_id) {
  const UINT32 offset = own_id - own::kAddressHeading;
  return graphical_item::kFixedAddressFirst + offset / 8 * 4 + offset % 8 / 2;
}

PageItemChoice NetworkItem(const PAGE_RECORD& record) {
  if (IsOctetBox(record.own_id)) return {OctetSubtype(record.own_id)};
  switch (record.own_id) {
    case own::kRoot: return {graphical_item::kDialogRoot};
    case own::kAccount: return {graphical_item::kPppoeAccount};
    case own::kPassword: return {graphical_item::kPppoePassword};
    default: break;
  }
  if (record.widget_kind == Button) return {graphical_item::kText};
  return {record.text == kNoText ? 0 : graphical_item::kTitleText};
}

std::vector<MENU_NODE> gNetworkNodes;

MENU_NODE* Node(UINT32 node_key) { return gNetworkPage ? FindNodeByKey(gNetworkPage, node_key) : nullptr; }

CView* ViewOf(UINT32 node_key) {
  MENU_NODE* node = Node(node_key);
  return node ? node->View() : nullptr;
}

MENU_ITEM* ItemOf(UINT32 node_key) {
  MENU_NODE* node = Node(node_key);
  return node && node->HasItem() ? node->item : nullptr;
}

constexpr std::array kPanels = {network_key::kConnectionPanel, network_key::kPppoePanel, network_key::kFixedIpPanel,
                                network_key::kDownloadPanel, network_key::kResultPanel};

struct TypeButton {
  UINT32 own_id;
  ConnectionType type;
  UINT16 normal;
  UINT16 focused;
  UINT16 chosen;
};
constexpr TypeButton kTypeButtons[] = {
    {own::kDhcp, ConnectionType::Dhcp, image::kDhcpButton, image::kDhcpButtonFocused, image::kDhcpButtonChosen},
    {own::kPppoe, ConnectionType::Pppoe, image::kPppoeButton, image::kPppoeButtonFocused, image::kPppoeButtonChosen},
    {own::kFixedIp, ConnectionType::FixedIp, image::kFixedIpButton, image::kFixedIpButtonFocused,
     image::kFixedIpButtonChosen},
};

// The chosen type keeps its chosen picture until it is carried out, so that the user sees what Next will do.
void ShowChoice() {
  for (const TypeButton& button : kTypeButtons) {
    MENU_NODE* node = Node(Key(button.own_id));
    if (!node || !node->widget) continue;
    const bool chosen = gConnectionChoice == button.type;
    const std::array pictures = {PropertyRecord(Property::ImageIndex, chosen ? button.chosen : button.normal),
                                 PropertyRecord(Property::FocusedImageIndex, chosen ? button.chosen : button.focused)};
    node->widget->ApplyProperties(pictures);
  }
}

void Choose(ConnectionType type) {
  gConnectionChoice = type;
  ShowChoice();
}

void CarryOutDhcp() {
  Choose(ConnectionType::None);
  gConnectionType = ConnectionType::Dhcp;
  InstallNetworkProtocols();
  if (ConnectAndFetchIndex() == EFI_SUCCESS) FetchUpdateIndex();
}

void CarryOutPppoe() {
  Choose(ConnectionType::None);
  gConnectionType = ConnectionType::Pppoe;
  ShowNetworkPanel(network_key::kPppoePanel, network_key::kAccountBox);
}

void CarryOutFixedIp() {
  Choose(ConnectionType::None);
  gConnectionType = ConnectionType::FixedIp;
  ShowNetworkPanel(network_key::kFixedIpPanel, OctetBoxKey(0));
}

// What a panel says, for whoever reads the debug console (the machine tests do): the texts of its shown labels.
void TracePanel(UINT32 panel_key) {
  MENU_NODE* panel = Node(panel_key);
  if (!panel) return;
  std::u16string texts;
  for (const MENU_NODE* child = panel->first_child; child; child = child->next) {
    const CWidget* label = child->widget_kind == Label ? child->widget.Get() : nullptr;
    if (!label || !child->View()->IsVisible()) continue;
    const auto* text = std::get_if<std::u16string>(&label->GetDisplayValue());
    if (text && !text->empty()) texts += u" \"" + *text + u"\"";
  }
  Trace("graphical setup: network panel:%s\n", texts);
}

void ShowCurrentPageWithoutFocus() { ShowPage(gCurrentPage, static_cast<MENU_ITEM*>(nullptr)); }

}  // namespace

void BuildNetworkPage() {
  if (gNetworkPage) {
    DestroyNodeWidgets(*gNetworkPage);
    FreeNodeTree(gNetworkPage);
    gNetworkPage = nullptr;
  }
  gNetworkPage = BuildPageNodes(gNetworkNodes, kNetworkRecords, kNetworkLayout, NetworkItem);
  for (MENU_NODE& node : gNetworkNodes) {
    if (node.widget_kind != EditBox && node.record_id != own::kRoot) continue;
    node.interactive = true;
    if (node.widget_kind != EditBox) continue;
    // The PPPoE texts are held to their length, the octets to their range.
    node.bound_kind = node.value_type == kOctet ? ValueStyle::Signed16Range : ValueStyle::LengthLimits;
  }
}

void ShowNetworkPanel(UINT32 panel_key, UINT32 focus_key) {
  if (CView* panel = ViewOf(panel_key)) {
    panel->SetVisible(true);
    panel->BringToFront();
  }
  MENU_NODE* focus = Node(focus_key);
  if (focus && focus->widget) CApplication::GetInstance().SetFocus(focus->View());
  if (gNetworkPanel != panel_key) {
    if (CView* shown = ViewOf(gNetworkPanel)) {
      shown->SetVisible(false);
      shown->SendToBack();
    }
  }
  gNetworkPanel = panel_key;
  TracePanel(panel_key);
}

void HideNetworkPanel(UINT32 panel_key) {
  if (CView* panel = ViewOf(panel_key)) panel->SetVisible(false);
}

void ShowNetworkPageWith(UINT32 panel_key, UINT32 focus_key) {
  gNetworkPanel = network_key::kConnectionPanel;
  ShowCurrentPageWithoutFocus();
  gConnectionChoice = ConnectionType::None;
  ShowPage(gNetworkPage, ItemOf(network_key::kDhcpButton));
  ShowChoice();
  for (const UINT32 panel : kPanels) {
    if (panel != network_key::kConnectionPanel) HideNetworkPanel(panel);
  }
  ShowNetworkPanel(panel_key, focus_key);
}

void SetDownloadingShown(bool shown) {
  if (CView* line = ViewOf(network_key::kDownloading)) line->SetVisible(shown);
}

void SetNodeText(EFI_STRING_ID id, std::u16string_view text, MENU_NODE* root, UINT32 node_key) {
  SetHiiStringPrintf(gEngineHiiHandle, id, u"%s", std::u16string(text));
  MENU_NODE* node = root ? FindNodeByKey(root, node_key) : nullptr;
  if (!node) return;
  RaiseDirtyLevel(node->dirty, dirty::kRebuild);
  if (node->widget) ApplyDirtyLevel(*node);
}

void CopyStringToNode(EFI_STRING_ID target, UINT32 node_key, EFI_STRING_ID source) {
  SetNodeText(target, EngineText(source), gNetworkPage, node_key);
}

void CommitEditBox(UINT32 node_key) {
  MENU_NODE* node = Node(node_key);
  if (node && node->widget) node->widget->OnKey(KeyAction::Enter);
}

void OnDhcpButton(MENU_ITEM&, const Value*) {
  if (gConnectionChoice == ConnectionType::Dhcp) return CarryOutDhcp();
  Choose(ConnectionType::Dhcp);
}

void OnPppoeButton(MENU_ITEM&, const Value*) {
  if (gConnectionChoice == ConnectionType::Pppoe) return CarryOutPppoe();
  Choose(ConnectionType::Pppoe);
}

void OnFixedIpButton(MENU_ITEM&, const Value*) {
  if (gConnectionChoice == ConnectionType::FixedIp) return CarryOutFixedIp();
  Choose(ConnectionType::FixedIp);
}

void OnConnectionNextButton(MENU_ITEM&, const Value*) {
  switch (gConnectionChoice) {
    case ConnectionType::Dhcp: return CarryOutDhcp();
    case ConnectionType::Pppoe: return CarryOutPppoe();
    case ConnectionType::FixedIp: return CarryOutFixedIp();
    case ConnectionType::None: return;
  }
}

void OnNetworkCancelButton(MENU_ITEM&, const Value*) { ShowCurrentPageWithoutFocus(); }

void OnConnectionSettingsBack(MENU_ITEM&, const Value*) {
  ShowNetworkPanel(network_key::kConnectionPanel, network_key::kDhcpButton);
}

void OnConnectionSettingsOk(MENU_ITEM&, const Value*) {
  switch (gConnectionType) {
    case ConnectionType::Pppoe:
      CommitEditBox(network_key::kAccountBox);
      CommitEditBox(network_key::kPasswordBox);
      InstallNetworkProtocols();
      if (ConnectAndFetchIndex() == EFI_SUCCESS) FetchUpdateIndex();
      return;
    case ConnectionType::FixedIp:
      for (size_t octet = 0; octet < 16; ++octet) CommitEditBox(OctetBoxKey(octet));
      InstallNetworkProtocols();
      ConnectWithFixedAddresses();
      return;
    default: return;
  }
}

void OnNetworkResultOk(MENU_ITEM&, const Value*) {
  gNetworkPanel = network_key::kConnectionPanel;
  ShowCurrentPageWithoutFocus();
}
