// Every widget class in each of its states on one sheet, at the two screen sizes that the setup is designed for. The
// lasting states are built in; the focus, the pointer and the popups are brought about as a user does, one cell at a
// time, and each cell is kept as it looked then. The sheets are saved for people to look at.
#include "tests/toolkit/widget_sheet.h"

#include <gmock/gmock.h>

#include <SkCanvas.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "gui/session/pointer_source.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/pointer_driver.h"
#include "tests/support/sim_board.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/text/font_table.h"
#include "toolkit/widgets/widget.h"

namespace {

using widget_sheet::Act;
using widget_sheet::Cell;

// States that the classes do not tell apart yet: a label's state backgrounds lie under its text's own background,
// and a tree header under the pointer shows the focus alone when it has it. An image button with a picture for each
// state shows its focused picture under the pointer, as it is meant to.
constexpr std::tuple<std::u16string_view, std::u16string_view, std::u16string_view> kKnownAlike[] = {
    {u"CLabel", u"focused", u"hovered+focused"},
    {u"CTreeNodeContainer", u"focused", u"hovered+focused"},
    {u"CImageButton", u"focused", u"hovered"},
};

bool KnownAlike(const Cell& one, const Cell& other) {
  return std::ranges::any_of(kKnownAlike, [&](const auto& alike) {
    const auto& [name, state, other_state] = alike;
    return one.class_name == name && one.state == state && other.state == other_state;
  });
}

// The first page keeps the plain names; the others are numbered from 2.
std::string PageSuffix(int page) { return page == 0 ? "" : std::to_string(page + 1) + "_"; }

struct Screen {
  int width;
  int height;
  int page = 0;
};

class WidgetSheetTest : public testing::TestWithParam<Screen> {
 protected:
  WidgetSheetTest() {
    gHorizontalScale = static_cast<float>(GetParam().width) / 1024;
    gVerticalScale = static_cast<float>(GetParam().height) / 768;
    EXPECT_TRUE(CRootControl::GetInstance().UseDisplay(*machine.screen->Protocol()));
    LoadGuiFonts();
    LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid);
    driver_->SetRange(driver_, 0, 0, GetParam().width, GetParam().height);
    driver_->Open(driver_, kAllPointingDevices);
    application.SetPointerSource(&pointer_);
  }
  ~WidgetSheetTest() override { gHorizontalScale = gVerticalScale = 1; }

  void Settle(sim::Duration time = 300ms) { machine.firmware.RunFor(time); }
  // Long enough for a slide panel to come in or go.
  static constexpr sim::Duration kSlide = 1s;

  const SkBitmap& Shown() {
    redraw.Update();
    return redraw.GetScreenBitmap();
  }

  // A place over no widget, for the pointer to rest on: the caption of the first cell.
  sim::Position Away() const { return {cells.front().area.x() + 1, cells.front().area.y() + 1}; }

  static sim::Position MiddleOf(const CView& view) {
    const SkIRect rect = view.GetRect();
    return {rect.centerX(), rect.centerY()};
  }

  // Whether the focus is on the view or on one of its own, such as a popup's field.
  bool HoldsFocus(const CView& view) const {
    for (const CView* focused = focus.GetFocus(); focused; focused = focused->GetParent()) {
      if (focused == &view) return true;
    }
    return false;
  }

  // Brings the cell's widget into its state, and yields whether the widget says that it is in it.
  bool Act(const Cell& cell) {
    CWidget& widget = *cell.widget->GetListener()->AsWidget();
    if (cell.act == Act::OpenByCorner) {
      const SkIRect rect = cell.widget->GetRect();
      machine.pointer->MoveTo({rect.right() - 2, rect.top() + 2});
      Settle(kSlide);
      return widget.GetContentView()->IsVisible();
    }
    if (cell.act != Act::Hover) focus.SetFocus(cell.widget);
    machine.pointer->MoveTo(cell.act == Act::Hover || cell.act == Act::HoverFocus ? MiddleOf(*cell.widget) : Away());
    if (cell.act == Act::OpenByEnter) machine.keyboard->Press(sim::key::kEnter);
    Settle();
    switch (cell.act) {
      case Act::Focus: return widget.IsFocused() && !widget.IsHovered();
      case Act::Hover: return widget.IsHovered() && !widget.IsFocused();
      case Act::HoverFocus: return widget.IsHovered() && widget.IsFocused();
      default: return HoldsFocus(*cell.widget);
    }
  }

  void Undo(const Cell& cell) {
    if (cell.act == Act::OpenByEnter) machine.keyboard->Press(sim::key::kEscape);
    machine.pointer->MoveTo(Away());
    Settle(cell.act == Act::OpenByCorner ? kSlide : 300ms);
  }

  // The sheet as each cell looked in its state.
  SkBitmap Compose() {
    SkBitmap sheet;
    sheet.allocN32Pixels(GetParam().width, GetParam().height);
    SkCanvas canvas(sheet);
    canvas.writePixels(Shown(), 0, 0);
    for (const Cell& cell : cells) {
      if (cell.act == Act::None) continue;
      EXPECT_TRUE(Act(cell)) << Name(cell);
      SkBitmap part;
      Shown().extractSubset(&part, cell.area);
      canvas.writePixels(part, cell.area.x(), cell.area.y());
      Undo(cell);
    }
    return sheet;
  }

  static std::string Name(const Cell& cell) {
    std::string name;
    for (const char16_t* text : {cell.class_name, u" ", cell.state}) {
      for (; *text; ++text) name += static_cast<char>(*text);
    }
    return name;
  }

  static std::vector<SkColor> Pixels(const SkBitmap& sheet, SkIRect rect) {
    std::vector<SkColor> pixels;
    for (int y = rect.top(); y < rect.bottom(); ++y) {
      for (int x = rect.left(); x < rect.right(); ++x) pixels.push_back(sheet.getColor(x, y));
    }
    return pixels;
  }

  struct Machine : SimBoard {
    Machine() : SimBoard({}, {{static_cast<UINT32>(GetParam().width), static_cast<UINT32>(GetParam().height)}}) {
      AnnounceConsoles();
      LoadProduct();
    }
  };

  Machine machine;
  CApplication& application = CApplication::GetInstance();
  CRedrawManager& redraw = CRedrawManager::GetInstance();
  CFocusManager& focus = CInputRouter::GetInstance().Focus();
  std::vector<Cell> cells;

 private:
  POINTER_DRIVER_PROTOCOL* driver_ = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  CPointerDriverSource pointer_{driver_};
};

TEST_P(WidgetSheetTest, ShowsEveryStateOfEveryClassApart) {
  cells = widget_sheet::Build(*CRootControl::GetInstance().GetView(), GetParam().page);
  for (const Cell& cell : cells) {
    EXPECT_TRUE(SkIRect::MakeWH(GetParam().width, GetParam().height).contains(cell.area)) << Name(cell);
  }
  machine.firmware.Start([this] { application.Run(); });
  machine.pointer->MoveTo(Away());
  Settle();
  const SkBitmap sheet = Compose();

  std::map<std::u16string, std::vector<std::pair<const Cell*, std::vector<SkColor>>>> looks;
  for (const Cell& cell : cells) {
    std::vector<SkColor> pixels = Pixels(sheet, cell.body);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), widget_sheet::kBackground), pixels.size())
        << Name(cell) << " drew nothing";
    looks[cell.class_name].emplace_back(&cell, std::move(pixels));
  }
  for (const auto& [name, states] : looks) {
    for (size_t i = 0; i < states.size(); ++i) {
      for (size_t j = i + 1; j < states.size(); ++j) {
        if (KnownAlike(*states[i].first, *states[j].first)) continue;
        EXPECT_TRUE(states[i].second != states[j].second)
            << Name(*states[i].first) << " looks as " << Name(*states[j].first);
      }
    }
  }

  // The page around the widgets moves the focus on by the keys that they pass up.
  focus.SetFocus(cells[0].widget);
  for (const sim::Key key : {sim::key::kTab, sim::key::kDown}) {
    machine.keyboard->Press(key);
    Settle();
  }
  EXPECT_EQ(focus.GetFocus(), cells[2].widget);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* screen = machine.screen->Protocol();
  auto* pixels = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(sheet.getPixels());
  ASSERT_EQ(screen->Blt(screen, pixels, EfiBltBufferToVideo, 0, 0, 0, 0, sheet.width(), sheet.height(), 0),
            EFI_SUCCESS);
  machine.screen->SavePng("widget_sheet_" + PageSuffix(GetParam().page) + std::to_string(GetParam().width) + "x" +
                          std::to_string(GetParam().height));
}

std::vector<Screen> EveryPageAtEverySize() {
  std::vector<Screen> screens;
  for (int page = 0; page < widget_sheet::kPages; ++page) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1024, 600}})
      screens.push_back({width, height, page});
  }
  return screens;
}

INSTANTIATE_TEST_SUITE_P(Screens, WidgetSheetTest, testing::ValuesIn(EveryPageAtEverySize()), [](const auto& info) {
  const std::string suffix = PageSuffix(info.param.page);
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
         (suffix.empty() ? "" : "_" + suffix.substr(0, suffix.size() - 1));
});

}  // namespace
