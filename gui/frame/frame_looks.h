// The looks of the advanced mode: one dark theme around the accent colour, at 1024 x 768 before scaling.
#pragma once

#include <span>

#include "gui/menu/menu_types.h"

inline constexpr UINT32 kAccent = 0xff1cecfe;

// The theme's colours that the frame's looks repeat.
namespace frame_look {
inline constexpr UINT32 kScreen = 0xff081015;         // Behind everything.
inline constexpr UINT32 kText = 0xffe6f4f7;           // Prompts and values.
inline constexpr UINT32 kQuietText = 0xff8fa3ad;      // What is there to read but not to act on.
inline constexpr UINT32 kDisabledText = 0xff56656d;   // Greyed questions.
inline constexpr UINT32 kHotRow = 0xff12303a;         // Behind a focused or pointed-at row.
inline constexpr UINT32 kOnAccentText = 0xff06141a;   // Text on the accent colour.
inline constexpr UINT32 kPointedAtText = 0xffffffff;  // Text under the pointer.
}  // namespace frame_look

// The tabs at rest, and the tab of the shown page.
inline constexpr UINT32 kTabTextColor = frame_look::kQuietText;
inline constexpr UINT32 kShownTabBackground = 0xff0f2a33;

// The tooltip of a toolbar button.
inline constexpr int kTooltipWidth = 115;
inline constexpr int kTooltipHeight = 25;

// The frame, its tabs, the hardware-monitor panel and the FAQ popups.
extern const std::span<const LAYOUT_PROPERTY> kFrameLayout;
// An engine page: its container, background and body list, its rows and their prompts.
extern const std::span<const LAYOUT_PROPERTY> kPageLayout;

// Node keys of the rows of an engine page and of their prompts.
namespace page_key {
inline constexpr UINT32 kPlainRow = 0x10000;
inline constexpr UINT32 kTextRow = 0x10020;
inline constexpr UINT32 kDateTimeRow = 0x10021;
inline constexpr UINT32 kSubmenuRow = 0x10022;
inline constexpr UINT32 kBackRow = 0x10011;

inline constexpr UINT32 kPrompt = 0x10001;
inline constexpr UINT32 kLinkPrompt = 0x10002;
inline constexpr UINT32 kHelp = 0x10003;  // A row's help text, shown on the help line.
inline constexpr UINT32 kSubtitlePrompt = 0x10005;
inline constexpr UINT32 kTextPrompt = 0x10006;
inline constexpr UINT32 kCheckBoxPrompt = 0x10009;
inline constexpr UINT32 kOneOfPrompt = 0x1000B;
inline constexpr UINT32 kSubtitleTypePrompt = 0x1000D;
inline constexpr UINT32 kInfoSubtitlePrompt = 0x1001D;
inline constexpr UINT32 kInfoTextPrompt = 0x1001E;
inline constexpr UINT32 kInfoTextValue = 0x1001F;
// Prompts beside indicator marks, narrowed by the number of marks.
inline constexpr UINT32 kOneOfMarkedPrompt = 0x10018;  // To 0x1001B for 0 to 3 marks, 0x1001C for more.
inline constexpr UINT32 kMarkedPrompt = 0x10013;       // To 0x10016 for 0 to 3 marks, 0x10017 for more.

inline constexpr UINT32 kSeparator = 30789;
inline constexpr UINT32 kSubmenuArrow = 30790;
inline constexpr UINT32 kBackArrow = 30791;
inline constexpr UINT32 kFirstMark = 30783;  // One for each mark, up to three.
inline constexpr UINT32 kManyMarks = 30787;
inline constexpr UINT32 kUnknownMarks = 30788;
}  // namespace page_key

// Node keys of the hardware-monitor panel.
namespace panel_key {
inline constexpr UINT32 kTitleRow = 30756;
inline constexpr UINT32 kGroupTitle = 30759;
inline constexpr UINT32 kHalfRow = 30760;
inline constexpr UINT32 kFullRow = 30761;
inline constexpr UINT32 kHalfName = 30762;
inline constexpr UINT32 kFullName = 30763;
inline constexpr UINT32 kHalfValue = 30764;
inline constexpr UINT32 kFullValue = 30765;
inline constexpr UINT32 kSeparator = 30766;
}  // namespace panel_key
