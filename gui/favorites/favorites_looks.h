// The editor page's nodes and looks: one dark theme with the advanced frame, at 1024 x 768 before scaling.
#pragma once

#include <span>

#include "gui/menu/menu_types.h"

// Own ids of the editor's page table.
namespace fav_own {
inline constexpr UINT32 kRoot = 36864;
inline constexpr UINT32 kBackground = 36865;
inline constexpr UINT32 kPanels = 36866;
inline constexpr UINT32 kHeading = 36868;
inline constexpr UINT32 kTabArea = 36870;
inline constexpr UINT32 kTabList = 36871;
inline constexpr UINT32 kTreeMaps = 36872;
inline constexpr UINT32 kListArea = 36874;
inline constexpr UINT32 kList = 36875;
inline constexpr UINT32 kToolBar = 36876;
inline constexpr UINT32 kSpare = 36877;
inline constexpr UINT32 kPageUp = 36878;
inline constexpr UINT32 kPageDown = 36879;
inline constexpr UINT32 kExpandAll = 36880;
inline constexpr UINT32 kExpandLabel = 36881;
inline constexpr UINT32 kButtons = 36887;
inline constexpr UINT32 kHelpText = 36888;
inline constexpr UINT32 kRecover = 36889;
inline constexpr UINT32 kDeleteAll = 36890;
inline constexpr UINT32 kExit = 36891;
inline constexpr UINT32 kHelpIcon = 36899;
}  // namespace fav_own

// Node keys of the editor, those of the nodes made at run time included.
namespace fav_key {
inline constexpr UINT32 kRoot = 38912;
inline constexpr UINT32 kBackground = 38913;
inline constexpr UINT32 kPanels = 38914;
inline constexpr UINT32 kTitleImage = 38915;
inline constexpr UINT32 kTreeHeading = 38916;
inline constexpr UINT32 kListHeading = 38917;
inline constexpr UINT32 kTabArea = 38918;
inline constexpr UINT32 kTabList = 38919;
inline constexpr UINT32 kTab = 38920;
inline constexpr UINT32 kTreeMaps = 38921;
inline constexpr UINT32 kTreeMap = 38922;
inline constexpr UINT32 kListArea = 38923;
inline constexpr UINT32 kList = 38924;
inline constexpr UINT32 kEntry = 38925;
inline constexpr UINT32 kToolBar = 38926;
inline constexpr UINT32 kSpare = 38927;
inline constexpr UINT32 kPageUp = 38928;
inline constexpr UINT32 kPageDown = 38929;
inline constexpr UINT32 kExpandAll = 38930;
inline constexpr UINT32 kExpandLabel = 38931;
inline constexpr UINT32 kButtons = 38937;
inline constexpr UINT32 kHelpText = 38938;
inline constexpr UINT32 kRecover = 38939;
inline constexpr UINT32 kDeleteAll = 38940;
inline constexpr UINT32 kExit = 38941;
inline constexpr UINT32 kTreeBranch = 38942;  // A link whose page adds entries below it.
inline constexpr UINT32 kTreeLeaf = 38943;
inline constexpr UINT32 kHelpIcon = 38944;
}  // namespace fav_key

extern const std::span<const LAYOUT_PROPERTY> kFavoritesLayout;

// The editor's tabs at rest, and the tab whose tree is shown.
inline constexpr UINT32 kTabText = 0xff8fa3ad;
inline constexpr UINT32 kShownTabText = 0xff1cecfe;
inline constexpr UINT32 kShownTabBackground = 0xff0f2a33;

// The pictures of the expand-all button: at rest, under the pointer, with the focus.
struct ButtonImages {
  UINT16 normal;
  UINT16 hover;
  UINT16 focused;
};
extern const ButtonImages kExpandAllImages;
extern const ButtonImages kCollapseAllImages;
