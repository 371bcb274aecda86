#include "gui/favorites/favorites_looks.h"

#include "gui/pages/page_looks.h"
#include "resources/images.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/containers/tree_node_container.h"
#include "toolkit/containers/vertical_list_container.h"

namespace {

constexpr UINT32 kPanel = 0xff0b161c;
constexpr UINT32 kArea = 0xff0f1d24;
constexpr UINT32 kQuiet = 0xff8fa3ad;
constexpr UINT32 kEntryText = 0xffd6e3ea;
constexpr UINT32 kHover = 0xff1b3440;
constexpr UINT32 kFocusedEntry = 0xff12303a;
constexpr UINT32 kDisabledText = 0xff5a6770;
// Left and Right walk an area's entries, and past its last one on to the next area.
constexpr UINT32 kToNextArea = static_cast<UINT32>(PageNavigation::PassUpAtEnd);

#define FAV_BOX(key, left, top, width, height, color)                                                           \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}},                  \
      {key, {Property::Height, height}}, {key, {Property::Background, color}}, {key, {Property::Focusable, 0}}, \
      {key, {Property::PageNavigationMode, kToNextArea}}, EndOfNode(key)

#define FAV_LIST(key, left, top, width, height)                                                \
  {key, {Property::Left, left}}, {key, {Property::Top, top}}, {key, {Property::Width, width}}, \
      {key, {Property::Height, height}}, {key, {kListStart, 0}}, {key, {kListSpacing, 1}}, EndOfNode(key)

#define FAV_IMAGE_BUTTON(key, left, normal, hover, focused)                                                            \
  {key, {Property::Left, left}}, {key, {Property::Top, 4}}, {key, {Property::Width, 24}},                              \
      {key, {Property::Height, 24}}, {key, {Property::Background, 0}},                                                 \
      {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, {key, {Property::ImageIndex, normal}},                \
      {key, {Property::HoverImagePackage, kDefaultImagePackageGuid}}, {key, {Property::HoverImageIndex, hover}},       \
      {key, {Property::FocusedImagePackage, kDefaultImagePackageGuid}}, {key, {Property::FocusedImageIndex, focused}}, \
      {key, {Property::HoverFocusedImagePackage, kDefaultImagePackageGuid}},                                           \
      {key, {Property::HoverFocusedImageIndex, focused}}, EndOfNode(key)

#define FAV_TREE_ENTRY(key, expandable)                                                                         \
  {key, {Property::Width, 445}}, {key, {Property::AutoHeight, 1}}, {key, {Property::Focusable, 1}},             \
      {key, {Property::Font, kMainFontGuid}}, {key, {Property::FontSize, 14}},                                  \
      {key, {Property::TextColor, kEntryText}}, {key, {Property::FocusedTextColor, look::kAccent}},             \
      {key, {Property::HoverTextColor, look::kTitle}}, {key, {Property::DisabledTextColor, kDisabledText}},     \
      {key, {Property::TreeExpandable, expandable}}, {key, {Property::ImagePackage, kDefaultImagePackageGuid}}, \
      {key, {Property::TreeCollapsedImage, image::kTreeCollapsed}},                                             \
      {key, {Property::TreeExpandedImage, image::kTreeExpanded}},                                               \
      {key, {Property::TreeButtonImage, image::kTreeButton}},                                                   \
      {key, {Property::TreeButtonHotImage, image::kTreeButtonHot}}, EndOfNode(key)

constexpr LAYOUT_PROPERTY kRows[] = {
    PAGE_ROOT(fav_key::kRoot),
    {fav_key::kBackground, {Property::Left, 0}},
    {fav_key::kBackground, {Property::Top, 0}},
    {fav_key::kBackground, {Property::Width, 1024}},
    {fav_key::kBackground, {Property::Height, 768}},
    {fav_key::kBackground, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {fav_key::kBackground, {Property::ImageIndex, image::kFrameBackground}},
    {fav_key::kBackground, {Property::Focusable, 0}},
    EndOfNode(fav_key::kBackground),
    FAV_BOX(fav_key::kPanels, 0, 54, 1024, 649, kPanel),
    {fav_key::kTitleImage, {Property::Left, 19}},
    {fav_key::kTitleImage, {Property::Top, 15}},
    {fav_key::kTitleImage, {Property::Width, 67}},
    {fav_key::kTitleImage, {Property::Height, 14}},
    {fav_key::kTitleImage, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {fav_key::kTitleImage, {Property::ImageIndex, image::kFrameSmallLogo}},
    {fav_key::kTitleImage, {Property::Focusable, 0}},
    EndOfNode(fav_key::kTitleImage),
    PAGE_TEXT(fav_key::kTreeHeading, 14, 82, 598, 22, 16, look::kAccent),
    PAGE_TEXT(fav_key::kListHeading, 624, 82, 382, 22, 16, look::kAccent),

    FAV_BOX(fav_key::kTabArea, 15, 108, 127, 550, kArea),
    FAV_LIST(fav_key::kTabList, 2, 2, 123, 546),
    {fav_key::kTab, {Property::Width, 123}},
    {fav_key::kTab, {Property::Height, 23}},
    {fav_key::kTab, {Property::Font, kMainFontGuid}},
    {fav_key::kTab, {Property::FontSize, 14}},
    {fav_key::kTab, {Property::TextColor, kTabText}},
    {fav_key::kTab, {Property::FocusedTextColor, look::kFocusedText}},
    {fav_key::kTab, {Property::HoverTextColor, look::kText}},
    {fav_key::kTab, {Property::HoverFocusedTextColor, look::kFocusedText}},
    {fav_key::kTab, {Property::Background, 0}},
    {fav_key::kTab, {Property::FocusedBackground, look::kAccent}},
    {fav_key::kTab, {Property::HoverBackground, kHover}},
    {fav_key::kTab, {Property::HoverFocusedBackground, look::kSoftAccent}},
    {fav_key::kTab, {Property::TextAlignment, 0}},
    {fav_key::kTab, {Property::TextLeft, 10}},
    {fav_key::kTab, {Property::VerticalTextAlignment, 1}},
    EndOfNode(fav_key::kTab),

    FAV_BOX(fav_key::kTreeMaps, 143, 108, 469, 516, kArea),
    FAV_LIST(fav_key::kTreeMap, 5, 2, 459, 512),
    FAV_TREE_ENTRY(fav_key::kTreeBranch, 1),
    FAV_TREE_ENTRY(fav_key::kTreeLeaf, 0),

    FAV_BOX(fav_key::kToolBar, 143, 626, 469, 31, kArea),
    FAV_IMAGE_BUTTON(fav_key::kPageUp, 9, image::kTreePageUp, image::kTreePageUpHot, image::kTreePageUpHot),
    FAV_IMAGE_BUTTON(fav_key::kPageDown, 48, image::kTreePageDown, image::kTreePageDownHot, image::kTreePageDownHot),
    FAV_IMAGE_BUTTON(fav_key::kExpandAll, 90, image::kExpandAll, image::kExpandAllHover, image::kExpandAllFocused),
    {fav_key::kExpandLabel, {Property::Left, 118}},
    {fav_key::kExpandLabel, {Property::Top, 4}},
    {fav_key::kExpandLabel, {Property::Width, 220}},
    {fav_key::kExpandLabel, {Property::Height, 24}},
    {fav_key::kExpandLabel, {Property::Font, kMainFontGuid}},
    {fav_key::kExpandLabel, {Property::FontSize, 14}},
    {fav_key::kExpandLabel, {Property::TextColor, kQuiet}},
    {fav_key::kExpandLabel, {Property::VerticalTextAlignment, 1}},
    EndOfNode(fav_key::kExpandLabel),

    FAV_BOX(fav_key::kListArea, 624, 108, 382, 357, kArea),
    FAV_LIST(fav_key::kList, 5, 2, 372, 353),
    {fav_key::kEntry, {Property::Width, 362}},
    {fav_key::kEntry, {Property::Height, 23}},
    {fav_key::kEntry, {Property::Background, kArea}},
    {fav_key::kEntry, {Property::FocusedBackground, kFocusedEntry}},
    {fav_key::kEntry, {Property::HoverBackground, kHover}},
    {fav_key::kEntry, {Property::HoverFocusedBackground, kHover}},
    {fav_key::kEntry, {Property::DisabledBackground, kArea}},
    {fav_key::kEntry, {Property::TextColor, kEntryText}},
    {fav_key::kEntry, {Property::FocusedTextColor, look::kAccent}},
    {fav_key::kEntry, {Property::HoverTextColor, look::kTitle}},
    {fav_key::kEntry, {Property::HoverFocusedTextColor, look::kAccent}},
    {fav_key::kEntry, {Property::DisabledTextColor, kDisabledText}},
    {fav_key::kEntry, {Property::Font, kMainFontGuid}},
    {fav_key::kEntry, {Property::FontSize, 14}},
    {fav_key::kEntry, {Property::TextLeft, 26}},
    {fav_key::kEntry, {Property::VerticalTextAlignment, 1}},
    {fav_key::kEntry, {Property::IconPlacement, 1}},
    {fav_key::kEntry, {Property::IconSize, 23}},
    {fav_key::kEntry, {Property::IconPackage, kDefaultImagePackageGuid}},
    {fav_key::kEntry, {Property::IconIndex, image::kFavouriteStar}},
    {fav_key::kEntry, {Property::IndicatorImage, image::kRemoveMark}},
    {fav_key::kEntry, {Property::IndicatorHotImage, image::kRemoveMarkHot}},
    EndOfNode(fav_key::kEntry),
    FAV_BOX(fav_key::kSpare, 0, 0, 0, 0, 0),

    FAV_BOX(fav_key::kButtons, 623, 624, 384, 34, 0),
    PAGE_DIALOG_BUTTON(fav_key::kRecover, 0, 0, 126, 35),
    PAGE_DIALOG_BUTTON(fav_key::kDeleteAll, 129, 0, 126, 35),
    PAGE_DIALOG_BUTTON(fav_key::kExit, 258, 0, 126, 35),

    {fav_key::kHelpIcon, {Property::Left, 623}},
    {fav_key::kHelpIcon, {Property::Top, 515}},
    {fav_key::kHelpIcon, {Property::Width, 26}},
    {fav_key::kHelpIcon, {Property::Height, 26}},
    {fav_key::kHelpIcon, {Property::ImagePackage, kDefaultImagePackageGuid}},
    {fav_key::kHelpIcon, {Property::ImageIndex, image::kHelpIcon}},
    {fav_key::kHelpIcon, {Property::Focusable, 0}},
    EndOfNode(fav_key::kHelpIcon),
    {fav_key::kHelpText, {Property::Left, 657}},
    {fav_key::kHelpText, {Property::Top, 516}},
    {fav_key::kHelpText, {Property::Width, 349}},
    {fav_key::kHelpText, {Property::Height, 100}},
    {fav_key::kHelpText, {Property::Font, kMainFontGuid}},
    {fav_key::kHelpText, {Property::FontSize, 13}},
    {fav_key::kHelpText, {Property::TextColor, kQuiet}},
    {fav_key::kHelpText, {Property::ButtonWrapText, 1}},
    EndOfNode(fav_key::kHelpText),
    kEndOfLayout,
};

#undef FAV_BOX
#undef FAV_LIST
#undef FAV_IMAGE_BUTTON
#undef FAV_TREE_ENTRY

}  // namespace

const std::span<const LAYOUT_PROPERTY> kFavoritesLayout = kRows;

const ButtonImages kExpandAllImages = {image::kExpandAll, image::kExpandAllHover, image::kExpandAllFocused};
const ButtonImages kCollapseAllImages = {image::kCollapseAll, image::kCollapseAllHover, image::kCollapseAllFocused};
