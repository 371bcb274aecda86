// The front page: a title, a row of five tiles and a hint. The user may drag the tiles into another order, which the
// page keeps as the indices of the tiles' records and writes to "FPLayoutOrder" when the setup saves.
#include <algorithm>
#include <array>

#include "boot/launch/launcher.h"
#include "boot/logo/graphics_modes.h"
#include "gui/dialogs/dialog_looks.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/front_pages.h"
#include "gui/pages/page_looks.h"
#include "gui/session/session.h"
#include "platform/variables.h"
#include "resources/string_ids.h"
#include "toolkit/containers/scroll_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/back_buffer.h"

namespace {

// The shell among the firmware's files, and on a file system when it is not there.
constexpr EFI_GUID kShellFileGuid = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");
constexpr char16_t kShellPath[] = u"shell.efi";

namespace own {
constexpr UINT32 kRoot = 40;
constexpr UINT32 kBackdrop = 41;
constexpr UINT32 kTiles = 42;
constexpr UINT32 kHint = 43;
constexpr UINT32 kTitle = 44;
constexpr UINT32 kEnterSetup = 45;
constexpr UINT32 kContinue = 46;
constexpr UINT32 kShell = 47;
constexpr UINT32 kBootOrder = 48;
constexpr UINT32 kBootMenu = 49;
// Each tile's picture and caption lie on the tile.
constexpr UINT32 kFirstPicture = 70;
constexpr UINT32 kFirstCaption = 80;
}  // namespace own

namespace key {
constexpr UINT32 kRoot = 256;
constexpr UINT32 kBackdrop = 257;
constexpr UINT32 kTiles = 258;
constexpr UINT32 kHint = 259;
constexpr UINT32 kTitle = 260;
constexpr UINT32 kEnterSetup = 261;
constexpr UINT32 kContinue = 262;
constexpr UINT32 kShell = 263;
constexpr UINT32 kBootOrder = 264;
constexpr UINT32 kBootMenu = 265;
constexpr UINT32 kFirstPicture = 270;
constexpr UINT32 kCaption = 275;
}  // namespace key

namespace subtype {
constexpr ItemSubtype kRoot = 0x10037;
constexpr ItemSubtype kEnterSetup = 0x10032;
constexpr ItemSubtype kContinue = 0x10033;
constexpr ItemSubtype kShell = 0x10034;
constexpr ItemSubtype kBootOrder = 0x10035;
constexpr ItemSubtype kBootMenu = 0x10036;
}  // namespace subtype

void NoAction(MENU_ITEM&, const Value*) {}

using enum WidgetKind;
constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;

// The first ten rows are the page's own; the tiles' pictures and captions follow, so that a stored order, which names
// rows by their index, means the same tiles whatever lies on them.
constexpr PAGE_RECORD kFrontPageRecords[] = {
    {nullptr, kNoText, kNone, PageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, kNone, Image, own::kRoot, own::kBackdrop, key::kBackdrop},
    {NoAction, kNoText, kTagOrder, ScrollContainer, own::kRoot, own::kTiles, key::kTiles},
    {nullptr, str::kFrontPageHint, kText, Label, own::kRoot, own::kHint, key::kHint},
    {nullptr, str::kFrontPageTitle, kText, Label, own::kRoot, own::kTitle, key::kTitle},
    {EnterSetupFromFrontPage, kNoText, kNone, Button, own::kTiles, own::kEnterSetup, key::kEnterSetup},
    {QuitFromFrontPage, kNoText, kNone, Button, own::kTiles, own::kContinue, key::kContinue},
    {LaunchShellFromFrontPage, kNoText, kNone, Button, own::kTiles, own::kShell, key::kShell},
    {ShowBootOrderPage, kNoText, kNone, Button, own::kTiles, own::kBootOrder, key::kBootOrder},
    {ShowBootNowPage, kNoText, kNone, Button, own::kTiles, own::kBootMenu, key::kBootMenu},

    {nullptr, kNoText, kNone, Image, own::kEnterSetup, own::kFirstPicture, key::kFirstPicture},
    {nullptr, kNoText, kNone, Image, own::kContinue, own::kFirstPicture + 1, key::kFirstPicture + 1},
    {nullptr, kNoText, kNone, Image, own::kShell, own::kFirstPicture + 2, key::kFirstPicture + 2},
    {nullptr, kNoText, kNone, Image, own::kBootOrder, own::kFirstPicture + 3, key::kFirstPicture + 3},
    {nullptr, kNoText, kNone, Image, own::kBootMenu, own::kFirstPicture + 4, key::kFirstPicture + 4},
    {nullptr, str::kTileEnterSetup, kText, Label, own::kEnterSetup, own::kFirstCaption, key::kCaption},
    {nullptr, str::kTileContinue, kText, Label, own::kContinue, own::kFirstCaption + 1, key::kCaption},
    {nullptr, str::kTileShell, kText, Label, own::kShell, own::kFirstCaption + 2, key::kCaption},
    {nullptr, str::kBootOrderTab, kText, Label, own::kBootOrder, own::kFirstCaption + 3, key::kCaption},
    {nullptr, str::kBootMenuTitle, kText, Label, own::kBootMenu, own::kFirstCaption + 4, key::kCaption},
};
// The rows that the stored order may name.
constexpr size_t kFrontPageOwnRows = 10;

// Five tiles and their spacing fill the row exactly, so none is cut at the edge.
constexpr int kTileWidth = 156;
constexpr int kTileHeight = 200;
constexpr int kTilesTop = 150;
constexpr int kTilesHeight = 400;

#define FRONT_TILE(tile_key, picture_key, picture)                                                          \
  {tile_key, {Property::Top, (kTilesHeight - kTileHeight) / 2}}, {tile_key, {Property::Width, kTileWidth}}, \
      {tile_key, {Property::Height, kTileHeight}}, {tile_key, {Property::Background, look::kTile}},         \
      {tile_key, {Property::FocusedBackground, look::kTileFocused}},                                        \
      {tile_key, {Property::HoverBackground, look::kTileHover}},                                            \
      {tile_key, {Property::HoverFocusedBackground, look::kTileFocused}}, EndOfNode(tile_key),              \
      {picture_key, {Property::Left, (kTileWidth - 64) / 2}}, {picture_key, {Property::Top, 36}},           \
      {picture_key, {Property::Width, 64}}, {picture_key, {Property::Height, 64}},                          \
      {picture_key, {Property::ImagePackage, kDefaultImagePackageGuid}},                                    \
      {picture_key, {Property::ImageIndex, picture}}, EndOfNode(picture_key)

constexpr LAYOUT_PROPERTY kFrontPageLayout[] = {
    PAGE_ROOT(key::kRoot),
    PAGE_BACKDROP(key::kBackdrop),
    {key::kTiles, {Property::Left, 90}},
    {key::kTiles, {Property::Top, kTilesTop}},
    {key::kTiles, {Property::Width, 844}},
    {key::kTiles, {Property::Height, kTilesHeight}},
    {key::kTiles, {kScrollOrientation, kHorizontalScrollList}},
    {key::kTiles, {kScrollExtraBreadth, 100}},
    {key::kTiles, {Property::LayoutWord2, 10}},
    {key::kTiles, {Property::LayoutWord3, 10}},
    {key::kTiles, {Property::LayoutWord4, 10}},
    {key::kTiles, {Property::LayoutWord5, 10}},
    {key::kTiles, {kScrollMargin, 0}},
    {key::kTiles, {kScrollSpacing, 16}},
    EndOfNode(key::kTiles),
    // The title and the hint take the row's whole width, which the longest of the nine translations needs.
    PAGE_TEXT(key::kHint, 90, 705, 844, 24, 14, look::kQuietText),
    PAGE_TEXT(key::kTitle, 90, 50, 844, 64, 50, look::kTitle),
    FRONT_TILE(key::kEnterSetup, key::kFirstPicture, page_image::kEnterSetup),
    FRONT_TILE(key::kContinue, key::kFirstPicture + 1, page_image::kContinue),
    FRONT_TILE(key::kShell, key::kFirstPicture + 2, page_image::kShell),
    FRONT_TILE(key::kBootOrder, key::kFirstPicture + 3, page_image::kBootOrder),
    FRONT_TILE(key::kBootMenu, key::kFirstPicture + 4, page_image::kBootMenu),
    {key::kCaption, {Property::Left, 6}},
    {key::kCaption, {Property::Top, 116}},
    {key::kCaption, {Property::Width, kTileWidth - 12}},
    {key::kCaption, {Property::Height, 72}},
    {key::kCaption, {Property::Font, kMainFontGuid}},
    {key::kCaption, {Property::FontSize, 16}},
    {key::kCaption, {Property::TextColor, look::kText}},
    {key::kCaption, {Property::TextAlignment, 1}},
    {key::kCaption, {Property::VerticalTextAlignment, 0}},
    EndOfNode(key::kCaption),
    kEndOfLayout,
};

#undef FRONT_TILE

PageItemChoice FrontPageItem(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case own::kRoot: return {subtype::kRoot};
    case own::kTiles: return {graphical_item::kFrontPageOrder};
    // A click or Enter on a tile reaches the callback that the item data holds first.
    case own::kEnterSetup: return {subtype::kEnterSetup, DialogItemData(record)};
    case own::kContinue: return {subtype::kContinue, DialogItemData(record)};
    case own::kShell: return {subtype::kShell, DialogItemData(record)};
    case own::kBootOrder: return {subtype::kBootOrder, DialogItemData(record)};
    case own::kBootMenu: return {subtype::kBootMenu, DialogItemData(record)};
    default: return {record.text == kNoText ? 0 : graphical_item::kCaption};
  }
}

bool IsTile(size_t index) { return index < kFrontPageOwnRows && kFrontPageRecords[index].parent_id == own::kTiles; }

// The stored order, or the tiles in table order.
TagList StoredOrder(size_t tiles) {
  TagList order;
  if (const auto stored = ReadVariable(kFrontPageOrderName, kFrontPageOrderGuid)) {
    for (const UINT16 index : ReadArray<UINT16>(*stored)) order.push_back(index);
  }
  if (order.empty()) {
    for (size_t index = 0; index < kFrontPageOwnRows; ++index) {
      if (IsTile(index)) order.push_back(static_cast<UINT16>(index));
    }
  }
  order.resize(std::min(order.size(), tiles));
  return order;
}

// Puts the tiles in the stored order. A stored entry that names no tile, or a tile already placed, or that is missing,
// gives its place to the first tile not yet placed, so that every tile has exactly one place.
std::array<PAGE_RECORD, std::size(kFrontPageRecords)> ArrangeTiles(const TagList& stored, TagList& placed) {
  std::array<PAGE_RECORD, std::size(kFrontPageRecords)> rows = std::to_array(kFrontPageRecords);
  std::array<bool, kFrontPageOwnRows> taken{};
  placed.clear();
  size_t cursor = 0;
  for (size_t place = 0; place < kFrontPageOwnRows; ++place) {
    if (!IsTile(place)) continue;
    size_t chosen = kFrontPageOwnRows;
    if (cursor < stored.size()) {
      const size_t wanted = stored[cursor++];
      if (IsTile(wanted) && !taken[wanted]) chosen = wanted;
    }
    if (chosen == kFrontPageOwnRows) {
      for (size_t index = 0; index < kFrontPageOwnRows; ++index) {
        if (IsTile(index) && !taken[index]) {
          chosen = index;
          break;
        }
      }
    }
    taken[chosen] = true;
    rows[place] = kFrontPageRecords[chosen];
    placed.push_back(static_cast<UINT16>(chosen));
  }
  return rows;
}

std::vector<MENU_NODE> gFrontPageNodes;

}  // namespace

void BuildFrontPage() {
  // A setup that runs again in the same boot builds the page again: the widgets of the old nodes go first.
  if (gFrontPage) {
    DestroyNodeWidgets(*gFrontPage);
    FreeNodeTree(gFrontPage);
  }
  size_t tiles = 0;
  for (size_t index = 0; index < kFrontPageOwnRows; ++index) tiles += IsTile(index) ? 1 : 0;
  const auto rows = ArrangeTiles(StoredOrder(tiles), gFrontPageOrder);
  gFrontPage = BuildPageNodes(gFrontPageNodes, rows, kFrontPageLayout, FrontPageItem);
}

void SaveFrontPageLayout() {
  if (gFrontPageOrder.empty()) return;
  // The order is not dropped after the write: the tiles' container reads it for as long as the page lives, and
  // without it a drag after a save that stays in setup would never be written.
  // A failed write leaves the order that was stored before; it is not worth a message.
  WriteVariable(kFrontPageOrderName, kFrontPageOrderGuid, kStoredRuntime,
                ElementBytes(std::span<const UINT16>(gFrontPageOrder)));
}

void EnterSetupFromFrontPage(MENU_ITEM&, const Value*) { EnterGraphicalSession(); }

void QuitFromFrontPage(MENU_ITEM&, const Value*) { CApplication::GetInstance().Quit(); }

void LaunchShellFromFrontPage(MENU_ITEM&, const Value*) {
  const ScreenSize size = GetGraphicsResolution();
  CBackBuffer& screen = CBackBuffer::GetInstance();
  screen.CaptureScreen();
  if (EFI_ERROR(BootFromFirmwareFile(kShellFileGuid))) BootFromFilePath(kShellPath);
  SetClosestGraphicsMode(size);
  screen.RestoreScreen();
  ShowPage(gCurrentPage, gCurrentItem);
}

void ShowBootOrderPage(MENU_ITEM&, const Value*) {
  RefreshBootOrderList();
  ShowPage(gBootOrderPage, static_cast<MENU_ITEM*>(nullptr));
}

void ShowBootNowPage(MENU_ITEM&, const Value*) { ShowPage(gBootNowPage, static_cast<MENU_ITEM*>(nullptr)); }
