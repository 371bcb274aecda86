/*
 * Builds a sheet of labelled cells, each holding one toolkit widget in one state, for three pages.
 * Tables of ClassRow give a class name, a designed size, a maker and the states to show; Build
 * walks one table, works out each cell's rectangle, lets the maker create the widget there, then
 * gives it an owner, its state and its caption. Designed sizes pass through ScaledX and ScaledY,
 * which read the global scales, so those must be set before Build runs. The acts that focus, point
 * at or open a widget are only recorded in the returned cells.
 */
#include "tests/toolkit/widget_sheet.h"

#include <functional>
#include <optional>

#include "toolkit/containers/animated_page_container.h"
#include "toolkit/containers/fan_curve_container.h"
#include "toolkit/containers/flow_container.h"
#include "toolkit/containers/horizontal_list_container.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/containers/scroll_container.h"
#include "toolkit/containers/slide_panel_container.h"
#include "toolkit/containers/tree_node_container.h"
#include "toolkit/containers/vertical_list_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/text/text_control.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/clock_display.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/date_time_edit.h"
#include "toolkit/widgets/dial_scale.h"
#include "toolkit/widgets/drop_down_list.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/fan_profile_graph.h"
#include "toolkit/widgets/icon_text_button.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/image_button.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/multi_line_edit.h"
#include "toolkit/widgets/progress_bar.h"
#include "toolkit/widgets/redirect_panel.h"
#include "toolkit/widgets/separator.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/toggle_switch.h"

namespace widget_sheet {
namespace {

// SkColor keeps alpha in its top byte, so the leading ff makes this and the colours below opaque;
// a colour written without it would be fully transparent.
constexpr SkColor kAccent = 0xff1cecfe;
constexpr SkColor kCaptionColor = 0xff8a9aa4;
// As designed; the sheet scales them with the rest, down to what can still be read.
constexpr int kCaptionSize = 10;
constexpr int kCaptionLine = 12;
// Floors that hold after scaling. At a vertical scale of 0.5 the caption size of 10 comes to 5 and
// is raised to 8, and the line of 12 comes to 6 and is raised to 10.
constexpr int kSmallestCaption = 8;
constexpr int kShortestCaptionLine = 10;
constexpr int kGap = 2;           // Below each widget.
constexpr int kFieldHeight = 30;  // Of buttons and boxes, as designed.
// Margin at the left and right of a cell's body: a cell 102 wide leaves a body of 90.
constexpr int kInset = 6;

// The looks that a setup page gives these classes where the toolkit has none of its own.
constexpr PropertyRecord kLabelLook[] = {
    {Property::TextColor, 0xffd6e3ea},
    {Property::FocusedTextColor, 0xff06141a},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::HoverFocusedTextColor, 0xff06141a},
    {Property::DisabledTextColor, 0xff5a6770},
    {Property::Background, 0xff17232b},
    {Property::FocusedBackground, kAccent},
    {Property::HoverBackground, 0xff24404c},
    {Property::HoverFocusedBackground, 0xff8ff6ff},
    {Property::DisabledBackground, 0xff11181d},
    {Property::FontSize, 14},
    {Property::TextLeft, 6},
    {Property::VerticalTextAlignment, 1},
};

constexpr PropertyRecord kEditLook[] = {
    {Property::TextColor, 0xffd8e0e8},
    {Property::FocusedTextColor, SK_ColorWHITE},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::DisabledTextColor, 0xff6a7680},
    {Property::BorderColor, 0xff3a4a55},
    {Property::FocusedBorderColor, kAccent},
    {Property::HoverBorderColor, 0xff8ff6ff},
    {Property::HoverFocusedBorderColor, 0xff8ff6ff},
    {Property::DisabledBorderColor, 0xff263038},
    {Property::FillColor, 0xff17232b},
    {Property::FocusedFillColor, 0xff1b3440},
    {Property::HoverFillColor, 0xff1f313c},
    {Property::HoverFocusedFillColor, 0xff21404d},
    {Property::DisabledFillColor, 0xff11181d},
    {Property::FontSize, 14},
    {Property::TextLeft, 8},
    {Property::MarginY, 6},
};

// Shared by MakeCombo and MakeDropDownList, so a change here shows on the first page and on the
// second. The List and Row entries are for the list of options, the others for the box.
constexpr PropertyRecord kComboLook[] = {
    {Property::MarginX, 4},
    {Property::TextLeft, 8},
    {Property::FontSize, 14},
    {Property::TextColor, 0xffd6e3ea},
    {Property::FocusedTextColor, SK_ColorWHITE},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::HoverFocusedTextColor, SK_ColorWHITE},
    {Property::DisabledTextColor, 0xff5a6770},
    {Property::BorderColor, 0xff3a4a55},
    {Property::FocusedBorderColor, kAccent},
    {Property::HoverBorderColor, 0xff8ff6ff},
    {Property::HoverFocusedBorderColor, 0xff8ff6ff},
    {Property::DisabledBorderColor, 0xff263038},
    {Property::FillColor, 0xff17232b},
    {Property::FocusedFillColor, 0xff1b3440},
    {Property::HoverFillColor, 0xff1f313c},
    {Property::HoverFocusedFillColor, 0xff21404d},
    {Property::DisabledFillColor, 0xff11181d},
    {Property::ListTextColor, 0xffd6e3ea},
    {Property::ListFocusedTextColor, 0xff06141a},
    {Property::ListHoverTextColor, SK_ColorWHITE},
    {Property::ListBackground, 0xff17232b},
    {Property::RowFocusedBackground, kAccent},
    {Property::RowHoverBackground, 0xff24404c},
    {Property::RowHoverFocusedBackground, 0xff8ff6ff},
    {Property::RowHoverFocusedTextColor, 0xff06141a},
};

// Width and height are left out because they depend on the cell; MakeEntry applies them as a
// second set of properties.
constexpr PropertyRecord kEntryLook[] = {
    {Property::Background, 0xff17232b},
    {Property::FocusedBackground, 0xff1b3440},
    {Property::HoverBackground, 0xff24404c},
    {Property::HoverFocusedBackground, 0xff21404d},
    {Property::DisabledBackground, 0xff11181d},
    {Property::TextColor, 0xffd6e3ea},
    {Property::FocusedTextColor, SK_ColorWHITE},
    {Property::HoverTextColor, 0xffe6eef2},
    {Property::HoverFocusedTextColor, kAccent},
    {Property::DisabledTextColor, 0xff5c6f7a},
    {Property::FontSize, 14},
    {Property::TextLeft, 6},
    {Property::VerticalTextAlignment, 1},
    {Property::IndicatorImage, image::kRemoveMark},
    {Property::IndicatorHotImage, image::kRemoveMarkHot},
};

// For the parent node only. Its leaves take kTreeLeafLook, which asks neither for focus nor for
// expanding and names no button pictures.
constexpr PropertyRecord kTreeLook[] = {
    {Property::AutoHeight, 1},
    {Property::Focusable, 1},
    {Property::FontSize, 14},
    {Property::TextColor, 0xffd6e3ea},
    {Property::FocusedTextColor, kAccent},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::DisabledTextColor, 0xff5a6770},
    {Property::TreeExpandable, 1},
    {Property::TreeCollapsedImage, image::kTreeCollapsed},
    {Property::TreeExpandedImage, image::kTreeExpanded},
    {Property::TreeButtonImage, image::kTreeButton},
    {Property::TreeButtonHotImage, image::kTreeButtonHot},
};
constexpr PropertyRecord kTreeLeafLook[] = {
    {Property::AutoHeight, 1}, {Property::FontSize, 14}, {Property::TextColor, 0xffd6e3ea}};

constexpr PropertyRecord kDateLook[] = {
    {Property::AutoHeight, 1},
    {Property::FontSize, 14},
    {Property::Background, 0xff17232b},
    {Property::TextColor, 0xffd0d6dc},
    {Property::FocusedTextColor, kAccent},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::DisabledTextColor, 0xff5a636c},
    {Property::LayoutWord2, 5},
    {Property::LayoutWord3, 5},
    {Property::LayoutWord4, 10},
    {Property::LayoutWord5, 6},
    {Property::DateTimeFieldWidth, 56},
    {Property::DateTimeFieldHeight, 28},
};

constexpr PropertyRecord kSeparatorLook[] = {{Property::TextColor, kAccent}};

// Chart pixels of the points that the fan page would place on the editor.
constexpr SkIPoint kFanPoints[] = {{0, 225}, {100, 180}, {200, 120}, {300, 60}, {474, 0}};
// In screen pixels and not scaled, unlike the places of the points, which go through ToScreenX and
// ToScreenY.
constexpr int kFanPointSize = 21;

// The cast drops the fraction: 30 at a scale of 0.75 is 22.5 and comes out as 22. The scale is
// read at each call, which is why scaled sizes are worked out inside functions and the constants
// keep the designed ones.
int ScaledY(int designed) { return static_cast<int>(static_cast<float>(designed) * gVerticalScale); }
int ScaledX(int designed) { return static_cast<int>(static_cast<float>(designed) * gHorizontalScale); }

// Moves the focus as a page does with the keys that its widgets pass up, and passes the others on.
class SheetPage : public CControl {
 public:
  using CControl::CControl;

  // Navigate only finds the view to go to; SetFocus makes the move. A command that matches neither
  // direction goes up from this page's own view rather than being dropped.
  void OnCommand(uint32_t code) override {
    CFocusManager& focus = CInputRouter::GetInstance().Focus();
    if (code == command::kTab || code == command::kDown || code == command::kRight) {
      focus.SetFocus(focus.Navigate(FocusStep::Next));
    } else if (code == command::kUp || code == command::kLeft) {
      focus.SetFocus(focus.Navigate(FocusStep::Previous));
    } else {
      GetView()->BubbleCommand(code);
    }
  }
  // Turns the Tab key into the command that OnCommand already answers, so both ways in move the
  // focus alike. Only Tab is reported as handled; for other keys the result is false.
  bool OnKey(KeyAction key) override {
    if (key == KeyAction::Tab) OnCommand(command::kTab);
    return key == KeyAction::Tab;
  }
};

// Stores the value that a switch or a combo box asks for, as the menu tree does with a question's.
void TakeRequestedValue(uintptr_t widget, WIDGET_EVENT& event) {
  // get_if yields null when the event carries another type, so an event without a number is passed
  // over, as is one that is not an activation.
  if (const auto* value = std::get_if<uint64_t>(&event.data); value && event.type == WidgetEventType::Activated) {
    // The number is the widget's own address, which Own stores as its user data. A maker may set
    // this callback earlier, but it can only work once Own has run on the same widget.
    reinterpret_cast<CWidget*>(widget)->SetDisplayValue(*value);
  }
}

// The other widgets only need an owner, without which they would take no part.
void Ignore(uintptr_t, WIDGET_EVENT&) {}

// A callback that a maker has set is kept, and Ignore goes in only where there is none, so Own has
// to run after the maker. A second call on one widget changes nothing, which matters for container
// items: Fill owns them all, and Build owns the yielded one again.
void Own(CWidget& widget) {
  widget.SetUserData(reinterpret_cast<uintptr_t>(&widget));
  if (!widget.HasCallback()) widget.SetCallback(Ignore);
}

// Each maker builds one widget in `body` for one variant of its class, and yields the widget that the cell's state is
// put on: a container yields the item in it that the user focuses or points at.
using Maker = std::function<CWidget&(CView& parent, SkIRect body, int variant)>;

// Gives the widget the whole body to begin with. A maker that wants another size sets the bounds
// again after applying its look, as MakeButton does for the field height. Classes whose
// constructor takes more than the view call AddControl themselves, since nothing further can be
// passed through here.
template <typename Widget>
Widget& Place(CView& parent, SkIRect body) {
  auto& widget = AddControl<Widget>(parent);
  widget.GetView()->SetBounds(body.x(), body.y(), body.width(), body.height());
  return widget;
}

CWidget& MakeButton(CView& parent, SkIRect body, int) {
  auto& button = Place<CButton>(parent, body);
  button.ApplyProperties(kButtonLook);
  button.GetView()->SetBounds(body.x(), body.y(), body.width(), ScaledY(kFieldHeight));
  button.SetLabel(u"Save");
  return button;
}

// Leaves owner and state unset, since its two users differ: for MakeLabel they come from Build,
// while Fill sets them itself on every item of a container.
CLabel& AddLabel(CView& parent, SkIRect place, std::u16string text) {
  auto& label = Place<CLabel>(parent, place);
  label.ApplyProperties(kLabelLook);
  label.SetEditKind(ValueType::Text);
  label.SetDisplayValue(std::move(text));
  return label;
}

CWidget& MakeLabel(CView& parent, SkIRect body, int) {
  return AddLabel(parent, SkIRect::MakeXYWH(body.x(), body.y(), body.width(), ScaledY(kFieldHeight)), u"Boot order");
}

// The variant is the value itself, 0 for off and 1 for on. The size stays 96 by 32 at every scale,
// the same as in kPictureLook, and the callback lets a click really turn the switch.
CWidget& MakeSwitch(CView& parent, SkIRect body, int on) {
  auto& toggle = Place<CToggleSwitch>(parent, body);
  toggle.ApplyProperties(kToggleSwitchLook);
  toggle.GetView()->SetBounds(body.x(), body.y(), 96, 32);
  toggle.SetEditKind(ValueType::Boolean);
  toggle.SetDisplayValue(NumberValue(on));
  toggle.SetCallback(TakeRequestedValue);
  return toggle;
}

// Any variant but 0 makes a password box. Both texts have six characters and so fit the limit of
// 12.
CWidget& MakeEdit(CView& parent, SkIRect body, int password) {
  auto& edit = Place<CEditBox>(parent, body);
  edit.ApplyProperties(kEditLook);
  edit.GetView()->SetBounds(body.x(), body.y(), body.width(), ScaledY(kFieldHeight));
  edit.SetValue(LengthLimits{.minimum = 0, .maximum = 12});
  edit.SetEditKind(password ? ValueType::Password : ValueType::Text);
  edit.SetDisplayValue(std::u16string(password ? u"secret" : u"Disk 1"));
  return edit;
}

CWidget& MakeCombo(CView& parent, SkIRect body, int) {
  auto& combo = Place<CComboBox>(parent, body);
  combo.ApplyProperties(kComboLook);
  combo.GetView()->SetBounds(body.x(), body.y(), body.width(), ScaledY(kFieldHeight));
  combo.SetEditKind(ValueType::Option);
  combo.SetValueKind(ValueStyle::List);
  combo.SetValue(OptionList{.texts = {u"Auto", u"Manual", u"Off"}});
  combo.SetDisplayValue(NumberValue(0));
  // The list is to open below the box. The cell for the "open" state keeps room for that: at a
  // scale of 1 its body is 136 high and the box takes 30, which leaves 106.
  combo.opens_upwards = false;
  combo.SetCallback(TakeRequestedValue);
  return combo;
}

CWidget& MakeEntry(CView& parent, SkIRect body, int) {
  auto& entry = Place<CIconTextButton>(parent, body);
  entry.ApplyProperties(kEntryLook);
  // The look alone cannot hold these, as they follow the cell and the scale. The bounds set below
  // repeat the same width and height, so the two must be changed together.
  const PropertyRecord size[] = {{Property::TextWidth, body.width()}, {Property::Height, ScaledY(kFieldHeight)}};
  entry.ApplyProperties(size);
  entry.GetView()->SetBounds(body.x(), body.y(), body.width(), ScaledY(kFieldHeight));
  entry.SetEditKind(ValueType::Text);
  entry.SetDisplayValue(std::u16string(u"USB drive"));
  return entry;
}

// Yields the parent node, collapsed or not. Expanding is left to ExpandIfAsked, which Build calls
// once the node has its state.
CWidget& MakeTree(CView& parent, SkIRect body, int) {
  auto& node = Place<CTreeNodeContainer>(parent, body);
  node.ApplyProperties(kTreeLook);
  node.GetView()->SetBounds(body.x(), body.y(), body.width(), ScaledY(CTreeNodeContainer::kHeaderHeight));
  node.SetEditKind(ValueType::ReadOnlyText);
  node.SetDisplayValue(std::u16string(u"Storage"));
  for (const char16_t* title : {u"SATA 1", u"SATA 2"}) {
    // The leaves go into the node's content view and not into the node's own view.
    auto& leaf = AddControl<CTreeNodeContainer>(*node.GetContentView());
    leaf.GetView()->SetWidth(body.width());
    leaf.ApplyProperties(kTreeLeafLook);
    leaf.SetEditKind(ValueType::ReadOnlyText);
    leaf.SetDisplayValue(std::u16string(title));
    // Build puts a state only on the widget that a maker yields, so the leaves get theirs here.
    leaf.SetState(WidgetState::Normal);
  }
  return node;
}

CWidget& MakeDate(CView& parent, SkIRect body, int) {
  auto& date = Place<CDateEdit>(parent, body);
  date.ApplyProperties(kDateLook);
  // The cap matters only in the wide cell: 256 less two insets of 6 is 244, which is cut to 240,
  // while the small cell's 90 is kept.
  date.GetView()->SetBounds(body.x(), body.y(), std::min(body.width(), 240), ScaledY(kFieldHeight));
  date.SetEditKind(ValueType::Date);
  // The braces zero the fields that are not set below. A fixed date, rather than today's, keeps
  // the cell the same from run to run.
  EFI_TIME time{};
  time.Year = 2026;
  time.Month = 12;
  time.Day = 29;
  date.SetDisplayValue(time);
  return date;
}

// The variant is the percentage. The bar starts a third of the way down: in a body 32 high it
// begins at 10 and, at a scale of 1, ends at 24, so it stands near the middle.
CWidget& MakeProgress(CView& parent, SkIRect body, int percent) {
  auto& bar = Place<CProgressBar>(parent, body);
  bar.GetView()->SetBounds(body.x(), body.y() + body.height() / 3, body.width(), ScaledY(14));
  bar.SetDisplayValue(NumberValue(percent));
  return bar;
}

CWidget& MakeDial(CView& parent, SkIRect body, int value) {
  auto& dial = Place<CDialScale>(parent, body);
  // The shorter side makes the dial square: a cell of 170 by 170 has a body of 158 by 170 at a
  // scale of 1, so the side is 158. The properties then replace the size that Place gave.
  const int side = std::min(body.width(), body.height());
  const PropertyRecord properties[] = {{Property::Width, side},
                                       {Property::Height, side},
                                       {Property::DialStartAngle, 135},
                                       {Property::DialEndAngle, 405}};
  dial.ApplyProperties(properties);
  dial.SetEditKind(ValueType::Unsigned16);
  dial.SetDisplayValue(NumberValue(value));
  return dial;
}

CWidget& MakeClock(CView& parent, SkIRect body, int) {
  auto& clock = Place<CClockDisplay>(parent, body);
  clock.ApplyProperties(kClockDisplayLook);
  // Its parts stand where the setup's frame has room for them: it takes the whole width of its cell.
  clock.GetView()->SetBounds(body.x() - kInset, body.y(), body.width() + 2 * kInset, body.height());
  return clock;
}

CWidget& MakeSeparator(CView& parent, SkIRect body, int) {
  auto& separator = Place<CSeparator>(parent, body);
  separator.ApplyProperties(kSeparatorLook);
  return separator;
}

// The points are added to the content view before the mode is set and SaveRestorePoints is called,
// so that both find all of them in place. The editor keeps the full chart size, whatever the
// body's width is, because ToScreenX and ToScreenY place the points for that chart.
CWidget& MakeFanCurve(CView& parent, SkIRect body, int) {
  auto& editor = Place<CFanCurveContainer>(parent, body);
  editor.GetView()->SetBounds(body.x(), body.y(), ScaledX(fan_curve::kChartWidth), ScaledY(fan_curve::kChartHeight));
  editor.GetView()->SetBackgroundColor(0xff1b2128);
  for (const SkIPoint place : kFanPoints) {
    auto& point = AddControl<CWidget>(*editor.GetContentView());
    point.GetView()->SetBounds(fan_curve::ToScreenX(place.x()), fan_curve::ToScreenY(place.y()), kFanPointSize,
                               kFanPointSize);
    point.GetView()->SetBackgroundColor(SK_ColorWHITE);
  }
  editor.SetMode(FanMode::Manual);
  editor.SaveRestorePoints();
  return editor;
}

constexpr PropertyRecord kOptionLook[] = {
    {Property::TextColor, 0xffd6e3ea},
    {Property::FocusedTextColor, 0xff06141a},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::HoverFocusedTextColor, 0xff06141a},
    {Property::DisabledTextColor, 0xff5a6770},
    {Property::Background, 0xff17232b},
    {Property::FocusedBackground, kAccent},
    {Property::HoverBackground, 0xff24404c},
    {Property::HoverFocusedBackground, 0xff8ff6ff},
    {Property::DisabledBackground, 0xff11181d},
    {Property::FontSize, 14},
    {Property::VerticalTextAlignment, 1},
};

// The item takes its width in its constructor as well as through its bounds, hence AddControl in
// place of Place.
CWidget& MakeOptionItem(CView& parent, SkIRect body, int) {
  auto& item = AddControl<CStandaloneOptionItem>(parent, body.width());
  item.ApplyProperties(kOptionLook);
  item.GetView()->SetBounds(body.x(), body.y(), body.width(), ScaledY(kFieldHeight));
  item.SetEditKind(ValueType::Text);
  item.SetDisplayValue(std::u16string(u"Manual"));
  return item;
}

// The switch's pictures serve every picture widget: each state has one of its own.
constexpr PropertyRecord kPictureLook[] = {
    {Property::Width, 96},
    {Property::Height, 32},
    {Property::ImageIndex, image::kSwitchOff},
    {Property::FocusedImageIndex, image::kSwitchFocusedOff},
    {Property::HoverImageIndex, image::kSwitchHoverOff},
    {Property::HoverFocusedImageIndex, image::kSwitchHoverFocusedOff},
};

// Works for any class that has look.images and RefreshVisualState. The size comes from Width and
// Height in the look, so only the left and top are taken from the body, and a look without those
// two would leave the picture unsized here.
template <typename Picture>
Picture& PlacePicture(CView& parent, SkIRect body, PropertyList look) {
  auto& picture = AddControl<Picture>(parent);
  // The disabled picture is written straight into the look, since none of the property lists used
  // with this function names one.
  picture.look.images.disabled.index = image::kSwitchDisabledOff;
  picture.ApplyProperties(look);
  picture.GetView()->SetLeft(body.x());
  picture.GetView()->SetTop(body.y());
  // Comes last, so that the picture shown is chosen from the images and properties set above.
  picture.RefreshVisualState();
  return picture;
}

CWidget& MakeImage(CView& parent, SkIRect body, int) {
  // There is no focused picture here because the rows for this class ask only for the normal,
  // hovered and disabled states.
  constexpr PropertyRecord kLook[] = {{Property::Width, 96},
                                      {Property::Height, 32},
                                      {Property::ImageIndex, image::kSwitchOff},
                                      {Property::HoverImageIndex, image::kSwitchHoverOff}};
  return PlacePicture<CImage>(parent, body, kLook);
}

CWidget& MakeLabelledImage(CView& parent, SkIRect body, int) {
  constexpr PropertyRecord kLook[] = {{Property::Width, 96},
                                      {Property::Height, 32},
                                      {Property::FontSize, 12},
                                      {Property::ImageIndex, image::kSwitchFocusedOff}};
  auto& picture = PlacePicture<CLabelledImage>(parent, body, kLook);
  picture.SetDisplayValue(u"12");
  return picture;
}

CWidget& MakeImageButton(CView& parent, SkIRect body, int single_package) {
  auto& button = PlacePicture<CImageButton>(parent, body, kPictureLook);
  button.single_package = single_package;
  // PlacePicture has already refreshed the button with the former value of single_package, so a
  // change to it needs another refresh to show.
  button.RefreshVisualState();
  return button;
}

// Stops on the frame that the variant names, so that the cell keeps it.
CWidget& MakeSpinner(CView& parent, SkIRect body, int frame) {
  auto& spinner = Place<CSpinner>(parent, body);
  // The body's height serves for both sides, which keeps the spinner square in a cell that is
  // wider than it is high.
  spinner.GetView()->SetBounds(body.x(), body.y(), body.height(), body.height());
  spinner.SetMode(0);
  if (frame > 0) {
    // The frame is captured by value because the parameter ends with this call. The spinner is
    // captured by reference, which holds as long as the spinner does, and the callback is stored
    // in that same spinner. Comparing with >= stops it even if a tick count jumps past the frame.
    spinner.on_tick = [&spinner, frame](uint64_t ticks) {
      if (ticks >= static_cast<uint64_t>(frame)) spinner.SetRunning(false);
    };
    // Started only after the callback is in place, so that no tick goes uncounted. For frame 0
    // neither happens and the spinner stays as it was built.
    spinner.SetRunning(true);
  }
  return spinner;
}

constexpr PropertyRecord kMultiLineLook[] = {
    {Property::TextColor, 0xffd8e0e8},
    {Property::Background, 0xff202c36},
    {Property::FocusedTextColor, SK_ColorWHITE},
    {Property::FocusedBackground, 0xff1d4650},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::HoverBackground, 0xff24404c},
    {Property::HoverFocusedTextColor, SK_ColorWHITE},
    {Property::HoverFocusedBackground, 0xff21505c},
    {Property::DisabledTextColor, 0xff6a7680},
    {Property::DisabledBackground, 0xff181e24},
    {Property::FontSize, 14},
    {Property::TextLeft, 6},
};

CWidget& MakeMultiLineEdit(CView& parent, SkIRect body, int wrapped) {
  auto& edit = Place<CMultiLineEdit>(parent, body);
  edit.ApplyProperties(kMultiLineLook);
  edit.SetValue(LengthLimits{.maximum = 200});
  edit.SetEditKind(ValueType::Text);
  // The short text carries its own line break. The long one has none, so a second line in its cell
  // can come only from wrapping; at 45 characters it is far from the limit of 200.
  edit.SetDisplayValue(std::u16string(wrapped ? u"A note long enough to wrap onto the next line" : u"Rack 4\nSlot 2"));
  return edit;
}

CWidget& MakeDropDownList(CView& parent, SkIRect body, int) {
  auto& list = AddControl<CDropDownList>(parent);
  list.ApplyProperties(kComboLook);
  list.GetView()->SetBounds(body.x(), body.y(), body.width(), 0);
  list.SetEditKind(ValueType::Option);
  list.SetValueKind(ValueStyle::List);
  list.SetValue(OptionList{.texts = {u"Auto", u"Manual", u"Off"}});
  list.SetDisplayValue(NumberValue(1));
  return list;
}

constexpr std::array<uint8_t, 16> kHistoryScale{0, 0, 0, 0, 0, 0, 100, 0};
constexpr std::array<uint8_t, 16> kCurveScale{1};

CWidget& MakeFanGraph(CView& parent, SkIRect body, int history) {
  auto& graph = Place<CFanProfileGraph>(parent, body);
  // The width also makes room for one sample for each column.
  const PropertyRecord properties[] = {{Property::Width, body.width()},
                                       {Property::Background, 0xff1b2128},
                                       {Property::FanGraphScale, Bytes(history ? kHistoryScale : kCurveScale)}};
  graph.ApplyProperties(properties);
  if (history) {
    // One sample for each column, in a sawtooth from 40 to 89: column 0 gives 40, column 7 gives
    // 89, and column 8 drops back to 46, as 56 % 50 is 6. The values depend on the column alone,
    // so the graph is the same each time.
    for (uint16_t i = 0; i < body.width(); ++i) graph.AppendSample(static_cast<uint16_t>(40 + (i * 7) % 50));
  } else {
    // The mode and the points go together: the set filled below is the one that belongs to Turbo,
    // and a change of mode needs its own set filled.
    graph.block.mode = static_cast<uint32_t>(FanMode::Turbo);
    graph.block.turbo = {{0, 40, 80, 120, 160}, {70, 60, 40, 20, 10}};
  }
  return graph;
}

// The containers hold plain labels, as many as make the lists scroll. The items are owned and shown as the sheet's own
// widgets are; Build does that for the one that the cell yields.
constexpr int kItemHeight = 24;  // As designed.
// Handed to the containers as it stands, while the heights of the items are scaled by ItemSize.
constexpr int kItemGap = 4;

// Adds numbered labels and returns them in order, so index 1 is "Item 2". All start at the origin
// of the content view with the same size; the containers arrange them, except in MakePage, which
// places them itself. The pointers are for picking the item to yield and own nothing.
std::vector<CLabel*> Fill(CView& content, int count, SkISize item) {
  std::vector<CLabel*> items;
  for (int number = 1; number <= count; ++number) {
    std::u16string text = u"Item ";
    // Makes a single character, so count must not pass 9: the tenth item would get ':' and not a
    // number. The callers ask for 8 at most.
    text += static_cast<char16_t>(u'0' + number);
    CLabel& label = AddLabel(content, SkIRect::MakeSize(item), std::move(text));
    Own(label);
    label.SetState(WidgetState::Normal);
    items.push_back(&label);
  }
  return items;
}

// The width is taken as already scaled, since callers derive it from the body or from ScaledX;
// only the height is scaled here.
SkISize ItemSize(int width) { return {width, ScaledY(kItemHeight)}; }

constexpr PropertyRecord kColumnLook[] = {{kListStart, kItemGap}, {kListSpacing, kItemGap}};

// Scrolled by a third of what lies out of sight, with the thumb part-way down.
void ScrollPartWay(CView& content, int shown) {
  // The height read below has to count the items that were just added, so the layout is brought up
  // to date first.
  content.Relayout();
  // Needs content taller than what is shown, or the top would turn positive and push the content
  // down. With 116 shown of 228, (116 - 228) / 3 gives -37, as the division drops the fraction.
  content.SetTop((shown - content.GetHeight()) / 3);
}

CWidget& MakeVerticalList(CView& parent, SkIRect body, int scrolled) {
  auto& list = Place<CVerticalListContainer>(parent, body);
  list.ApplyProperties(kColumnLook);
  CView& content = *list.GetContentView();
  const auto items = Fill(content, 8, ItemSize(body.width() - ScaledX(14)));
  if (scrolled) ScrollPartWay(content, body.height());
  // The item yielded must be in sight for the user to point at it. At a scale of 1 the items stand
  // 28 apart from 4 on: scrolled by 37, the second begins at -5 and is cut off, while the fourth
  // runs from 51 to 75 within the 116 shown. Unscrolled, the second is in full view.
  return *items[scrolled ? 3 : 1];
}

constexpr PropertyRecord kScrollListLook[] = {
    {kScrollOrientation, kVerticalScrollList}, {kScrollMargin, kItemGap}, {kScrollSpacing, kItemGap}};

// Differs from MakeVerticalList in giving the items the full width of the body. The choice between
// the fourth item and the second follows the same reasoning as there.
CWidget& MakeScrollList(CView& parent, SkIRect body, int scrolled) {
  auto& list = Place<CScrollContainer>(parent, body);
  list.ApplyProperties(kScrollListLook);
  CView& content = *list.GetContentView();
  const auto items = Fill(content, 8, ItemSize(body.width()));
  // Again, for the content to take the extent of its items at once.
  list.ApplyProperties(kScrollListLook);
  if (scrolled) ScrollPartWay(content, body.height());
  return *items[scrolled ? 3 : 1];
}

constexpr PropertyRecord kSideListLook[] = {{kHorizontalListStart, kItemGap}, {kHorizontalListSpacing, kItemGap}};

CWidget& MakeHorizontalList(CView& parent, SkIRect body, int) {
  auto& list = Place<CHorizontalListContainer>(parent, body);
  list.ApplyProperties(kSideListLook);
  // The items take the body's height, which is scaled already, so ItemSize is not used. Six of
  // them with their gaps need 4 + 6 * 76 = 460 at a scale of 1, about twice the body's 228, so the
  // row runs on out of sight.
  return *Fill(*list.GetContentView(), 6, {ScaledX(72), body.height()})[1];
}

constexpr PropertyRecord kFlowLook[] = {{kFlowLeftMargin, kItemGap},
                                        {kFlowTopMargin, kItemGap},
                                        {kFlowHorizontalSpacing, kItemGap},
                                        {kFlowVerticalSpacing, kItemGap}};

CWidget& MakeFlow(CView& parent, SkIRect body, int) {
  auto& flow = Place<CFlowContainer>(parent, body);
  flow.ApplyProperties(kFlowLook);
  // At a scale of 1 three items of 64 with gaps of 4 take 204 of the body's 208, so the five need
  // a second line.
  return *Fill(*flow.GetContentView(), 5, ItemSize(ScaledX(64)))[1];
}

// The row takes the labels' colours for its highlight, which shows round its items.
constexpr PropertyRecord kRowLook[] = {{kRowMarginX, 8}, {kRowMarginY, 6}, {kRowSpacingX, 8}};

CWidget& MakeRow(CView& parent, SkIRect body, int) {
  auto& row = Place<CRowContainer>(parent, body);
  row.ApplyProperties(kLabelLook);
  row.ApplyProperties(kRowLook);
  // The 24 stands for the two side margins and the space between the items, 8 each. At a scale of
  // 1 a body of 192 gives (192 - 24) / 2 = 84 for each item, and 84 + 84 + 24 fills the row
  // exactly.
  return *Fill(*row.GetContentView(), 2, ItemSize((body.width() - ScaledX(24)) / 2)).front();
}

// The panel's face is a label's, and it holds a column of items once it is open.
constexpr PropertyRecord kPanelLook[] = {{kSlidePanelMargin, kItemGap}, {kSlidePanelSpacing, kItemGap}};

// Yields the panel and not an item, as it is the panel that the "open" cell has to act on. The
// items are put in while it is still closed, one gap narrower than the body on either side.
CWidget& MakeSlidePanel(CView& parent, SkIRect body, int) {
  auto& panel = Place<CSlidePanelContainer>(parent, body);
  panel.ApplyProperties(kLabelLook);
  panel.ApplyProperties(kPanelLook);
  Fill(*panel.GetContentView(), 3, ItemSize(body.width() - 2 * kItemGap));
  return panel;
}

// A page of two items on a label's face.
template <typename Page>
CWidget& MakePage(CView& parent, SkIRect body, int) {
  auto& page = Place<Page>(parent, body);
  const PropertyRecord face[] = {{Property::Background, 0xff17232b}};
  page.ApplyProperties(face);
  const auto items = Fill(*page.GetContentView(), 2, ItemSize(body.width() - 2 * kItemGap));
  // Fill left both items at the same origin, so they are set apart here: at a scale of 1 the tops
  // come to 4 and 32.
  for (int index = 0; CLabel * item : items) {
    item->GetView()->SetLeft(kItemGap);
    item->GetView()->SetTop(kItemGap + index++ * (ScaledY(kItemHeight) + kItemGap));
  }
  return *items.front();
}

// Holds its change of picture at the point that the variant names, in thirds of the way, so that the cell keeps it.
class HeldAnimatedImage final : public CAnimatedImage {
 public:
  // Dividing by 3.0 keeps the fraction; with whole numbers both 1 and 2 thirds would come to 0 and
  // the picture would never leave its start.
  HeldAnimatedImage(CView& view, int thirds) : CAnimatedImage(view), held_at_(thirds / 3.0) {}

 protected:
  void OnAnimationProgress(uint32_t parameter, double progress) override {
    // The animation itself runs on to its end, but the base class is never told of more than the
    // held point, so 0.2 passes as it is and 0.9 becomes 0.33 for one third.
    CAnimatedImage::OnAnimationProgress(parameter, std::min(progress, held_at_));
  }
  // Left empty so that the base class does not carry out its own step for the end, which could
  // move the picture on from the held point.
  void OnAnimationEnd(uint32_t) override {}

 private:
  double held_at_;
};

CWidget& MakeAnimatedImage(CView& parent, SkIRect body, int thirds) {
  auto& picture = AddControl<HeldAnimatedImage>(parent, thirds);
  constexpr PropertyRecord kLook[] = {
      {Property::Width, 96}, {Property::Height, 32}, {Property::ImageIndex, image::kSwitchOff}};
  picture.ApplyProperties(kLook);
  picture.GetView()->SetLeft(body.x());
  picture.GetView()->SetTop(body.y());
  // At 0 no change is begun and the first picture just stands there. Otherwise the new picture is
  // named before the transition starts, so that there is one to slide to.
  if (thirds > 0) {
    picture.SetImage(image::kSwitchOn);
    picture.StartTransition();
  }
  return picture;
}

// Without an on-screen keyboard the panel keeps the place it is given, with its title band and an empty picture.
CWidget& MakeRedirectPanel(CView& parent, SkIRect body, int) { return Place<CRedirectPanel>(parent, body); }

// One cell of a class. The name goes into the caption and the act is passed on to the caller in
// the Cell; Build itself uses disabled for the widget's state and hands the variant to the maker
// and to the row's last step. What a variant means is up to each maker.
struct State {
  const char16_t* name;
  Act act = Act::None;
  bool disabled = false;
  int variant = 0;
};

constexpr State kNormal{u"normal"};
constexpr State kFocused{u"focused", Act::Focus};
constexpr State kHovered{u"hovered", Act::Hover};
constexpr State kHoverFocused{u"hovered+focused", Act::HoverFocus};
constexpr State kDisabled{u"disabled", Act::None, true};

// Where a class's cells start. They flow from left to right through their region of the sheet, and on below.
enum class Start { OnFromLast, NewLine, Top, BottomLeft, BottomRight };

// The tables fill these fields by position, so a field put in between would shift the values after
// it in every row; a new one belongs at the end, with a default.
struct ClassRow {
  const char16_t* name;
  SkISize body;  // As designed, beneath the caption.
  Maker make;
  std::vector<State> states;
  // When false, Build leaves the focus settings of the widget alone, as for bars, pictures and
  // other things that are only looked at.
  bool focusable = true;
  Start start = Start::OnFromLast;
  bool fixed_height = false;  // The widgets are as tall as their pictures and texts on every screen.
  // What the variant asks for once the widget has its state, which would undo it.
  void (*then)(CWidget& widget, int variant) = nullptr;
};

// The cast is unchecked and holds only for a row whose maker yields a tree node, as MakeTree does.
// With another maker the behaviour would be undefined.
void ExpandIfAsked(CWidget& node, int expanded) {
  if (expanded) static_cast<CTreeNodeContainer&>(node).Expand();
}

// The five states that most input widgets are shown in, each with the same variant. Rows that lack
// one of the looks list their states themselves.
std::vector<State> Interactive(int variant = 0) {
  std::vector<State> states = {kNormal, kFocused, kHovered, kHoverFocused, kDisabled};
  for (State& state : states) state.variant = variant;
  return states;
}

// The small widgets across the top, then the fan curve and the popups on the left, the clocks and the dials on the
// right.
constexpr SkISize kSmall{102, 32};
constexpr SkISize kClock{170, 58};

// The order counts. A row marked OnFromLast goes on where the row before it ended, so moving or
// widening one row shifts those after it, and the rows ahead of the first bottom one settle where
// both lower halves begin.
std::vector<ClassRow> Rows() {
  std::vector<State> switch_states = Interactive();
  const std::vector<State> on = {{u"on", Act::None, false, 1},
                                 {u"on, focused", Act::Focus, false, 1},
                                 {u"on, hovered", Act::Hover, false, 1},
                                 {u"on, hovered+focused", Act::HoverFocus, false, 1},
                                 {u"on, disabled", Act::None, true, 1}};
  switch_states.insert(switch_states.end(), on.begin(), on.end());
  std::vector<State> edit_states = Interactive();
  edit_states.push_back({u"password masked", Act::None, false, 1});
  // Split over two rows to fit the halves of the sheet, each 512 wide as designed. Three clocks
  // take 510 beneath the fan curve; the last stands on the other side, after two dials that take
  // 340, and ends at 510 there.
  const std::vector<State> clocks = {kNormal, kFocused, kHovered, kHoverFocused};
  return {
      {u"CButton", kSmall, MakeButton, Interactive(), true, Start::Top, true},
      {u"CLabel", kSmall, MakeLabel, Interactive(), true, Start::OnFromLast, true},
      {u"CToggleSwitch", kSmall, MakeSwitch, switch_states, true, Start::OnFromLast, true},
      {u"CEditBox", kSmall, MakeEdit, edit_states, true, Start::OnFromLast, true},
      {u"CComboBox", kSmall, MakeCombo, Interactive(), true, Start::OnFromLast, true},
      {u"CIconTextButton", kSmall, MakeEntry, Interactive(), true, Start::OnFromLast, true},
      // A node that is not normal leaves the tree, so there is no disabled look.
      {u"CTreeNodeContainer",
       kSmall,
       MakeTree,
       {kNormal, kFocused, kHovered, kHoverFocused},
       true,
       Start::OnFromLast,
       true},
      // The closed date editor answers keys only: the pointer changes nothing on it.
      {u"CDateEdit", kSmall, MakeDate, {kNormal, kFocused, kDisabled}, true, Start::OnFromLast, true},
      {u"CProgressBar",
       kSmall,
       MakeProgress,
       {{u"0 %", Act::None, false, 0},
        {u"50 %", Act::None, false, 50},
        {u"100 %", Act::None, false, 100},
        {u"50 %, disabled", Act::None, true, 50}},
       false,
       Start::OnFromLast,
       true},
      {u"CSeparator", kSmall, MakeSeparator, {kNormal}, false, Start::OnFromLast, true},
      {u"CFanCurveContainer",
       {512, fan_curve::kChartHeight},
       MakeFanCurve,
       {{u"manual curve"}},
       false,
       Start::BottomLeft},
      // The clock has no disabled look: it goes on showing the time.
      {u"CClockDisplay", kClock, MakeClock, {clocks.begin(), clocks.end() - 1}, true, Start::NewLine},
      {u"CDateEdit", {256, 136}, MakeDate, {{u"popup open", Act::OpenByEnter}}, true, Start::BottomRight},
      {u"CComboBox", {128, 136}, MakeCombo, {{u"open", Act::OpenByEnter}}, true, Start::OnFromLast},
      {u"CTreeNodeContainer",
       {128, 72},
       MakeTree,
       {{u"expanded", Act::None, false, 1}},
       true,
       Start::OnFromLast,
       true,
       ExpandIfAsked},
      // Near the size that the dial is drawn for, at which its numbers stand apart.
      {u"CDialScale",
       {170, 170},
       MakeDial,
       {{u"0", Act::None, false, 0}, {u"900", Act::None, false, 900}},
       false,
       Start::NewLine},
      {u"CClockDisplay", kClock, MakeClock, {clocks.back()}, true, Start::OnFromLast},
  };
}

// The classes for which the first sheet has no room: the option row, the pictures, the busy spinner, the multi-line
// editor, the list of options on its own and the fan's small charts.
constexpr SkISize kPicture{110, 32};
constexpr SkISize kNote{204, 58};

// No row here starts at the bottom left or right, so the cells flow through the full width of the
// screen.
std::vector<ClassRow> SecondRows() {
  // The maker sees only the variant and the caption shows only the name, so the two numbers have
  // to be kept in step by hand.
  const std::vector<State> frames = {
      {u"frame 0"}, {u"frame 2", Act::None, false, 2}, {u"frame 4", Act::None, false, 4}};
  // Under the pointer a button shows the same picture with the focus or without, so hovered+focused is left out.
  const std::vector<State> buttons = {kNormal,
                                      kFocused,
                                      kHovered,
                                      kDisabled,
                                      {u"paired, normal", Act::None, false, 1},
                                      {u"paired, focused", Act::Focus, false, 1},
                                      {u"paired, hovered", Act::Hover, false, 1},
                                      {u"paired, disabled", Act::None, true, 1}};
  // The editor has no hover look: the pointer only places the caret.
  const std::vector<State> notes = {kNormal,
                                    {u"focused, caret", Act::Focus},
                                    kDisabled,
                                    {u"wrapped", Act::None, false, 1},
                                    {u"wrapped, caret", Act::Focus, false, 1}};
  return {
      {u"CStandaloneOptionItem", {128, 32}, MakeOptionItem, Interactive(), true, Start::Top, true},
      {u"CImageButton", kPicture, MakeImageButton, buttons, true, Start::NewLine, true},
      {u"CImage", kPicture, MakeImage, {kNormal, kHovered, kDisabled}, false, Start::NewLine, true},
      {u"CLabelledImage", kPicture, MakeLabelledImage, {kNormal, kDisabled}, false, Start::OnFromLast, true},
      {u"CSpinner", {64, 32}, MakeSpinner, frames, false, Start::OnFromLast, true},
      {u"CMultiLineEdit", kNote, MakeMultiLineEdit, notes, true, Start::NewLine, true},
      {u"CDropDownList", {170, 84}, MakeDropDownList, {kNormal, kFocused}, true, Start::NewLine, true},
      {u"CFanProfileGraph",
       {204, 80},
       MakeFanGraph,
       {{u"curve"}, {u"history", Act::None, false, 1}},
       false,
       Start::OnFromLast},
  };
}

// Four items and their gaps, so that the lists end between two items until they are scrolled.
constexpr SkISize kColumn{136, kItemGap + 4 * (kItemHeight + kItemGap)};

// The containers, each filled with labels, the changing picture and the keyboard's panel.
std::vector<ClassRow> ThirdRows() {
  // These acts land on the widget that the maker yields, an item inside the container, and the
  // names say so.
  const State item_focused{u"item focused", Act::Focus};
  const State item_hovered{u"item hovered", Act::Hover};
  const State scrolled{u"scrolled part-way", Act::None, false, 1};
  const std::vector<State> pages = {{u"showing a page"}, item_focused};
  return {
      {u"CRowContainer", {204, 36}, MakeRow, {kNormal, item_focused, item_hovered}, true, Start::Top},
      {u"CAnimatedImage",
       {110, 32},
       MakeAnimatedImage,
       {{u"at rest"}, {u"sliding, 1/3", Act::None, false, 1}, {u"sliding, 2/3", Act::None, false, 2}},
       false,
       Start::OnFromLast,
       true},
      {u"CVerticalListContainer",
       kColumn,
       MakeVerticalList,
       {kNormal, item_focused, item_hovered, scrolled, {u"scrolled, focused", Act::Focus, false, 1}},
       true,
       Start::NewLine},
      {u"CScrollContainer", kColumn, MakeScrollList, {kNormal, scrolled}, true, Start::OnFromLast},
      {u"CHorizontalListContainer",
       {240, 30},
       MakeHorizontalList,
       {kNormal, item_focused, item_hovered},
       true,
       Start::NewLine},
      {u"CFlowContainer", {220, 64}, MakeFlow, {kNormal, item_focused}, true, Start::NewLine},
      {u"CSlidePanelContainer",
       {150, 96},
       MakeSlidePanel,
       {{u"closed"}, {u"open", Act::OpenByCorner}},
       false,
       Start::OnFromLast},
      {u"CPageContainer", {150, 72}, MakePage<CPageContainer>, pages, true, Start::NewLine},
      {u"CAnimatedPageContainer", {150, 72}, MakePage<CAnimatedPageContainer>, pages, true, Start::OnFromLast},
      {u"CRedirectPanel", {150, 72}, MakeRedirectPanel, {kNormal}, false, Start::OnFromLast},
  };
}

// Build sets aside two of these lines at the head of each cell and AddCaption writes into them, so
// both must take the height from here or the captions would run into the widgets.
int CaptionLine() { return std::max(kShortestCaptionLine, ScaledY(kCaptionLine)); }

// Two lines of small text: the class, and its state.
void AddCaption(CView& parent, const Cell& cell) {
  const int line = CaptionLine();
  for (int index = 0; const std::u16string_view text : {cell.class_name, cell.state}) {
    auto& caption = AddControl<CTextControl>(parent);
    CView& view = *caption.GetView();
    // The index puts the class on the first line and the state on the second. Both keep 2 pixels
    // free at either side, so that the captions of neighbouring cells do not touch.
    view.SetBounds(cell.area.x() + 2, cell.area.y() + index++ * line, cell.area.width() - 4, line);
    view.SetForegroundColor(kCaptionColor);
    caption.font_size = std::max(kSmallestCaption, ScaledY(kCaptionSize));
    caption.vertical_align = TextVerticalAlign::Top;
    caption.SetText(text);
  }
}

}  // namespace

// Lays the cells out like words in a text: x and y are the next free place, left and right bound
// the region in use, and row_height is the tallest cell on the current line. The screen must have
// its size already, as the sheet copies it and the right bound comes from it.
std::vector<Cell> Build(CView& screen, int page) {
  CView& sheet = *AddControl<SheetPage>(screen).GetView();
  sheet.SetBounds(0, 0, screen.GetWidth(), screen.GetHeight());
  sheet.SetBackgroundColor(kBackground);

  std::vector<Cell> cells;
  const int middle = ScaledX(512);
  int left = 0;
  int right = screen.GetWidth();
  int x = 0;
  int y = 0;
  int row_height = 0;
  int top_bottom = 0;  // Where the widgets across the top end.
  // Any page but 0 and 1 gives the third table, so there is no failure for a number out of range.
  const std::vector<ClassRow> rows = page == 0 ? Rows() : page == 1 ? SecondRows() : ThirdRows();
  for (const ClassRow& row : rows) {
    const int width = ScaledX(row.body.width());
    // At a scale of 1 a fixed body of 32 gives 2 * 12 + 1 + 32 + 2 = 59. A body that is not fixed
    // is scaled, but the gap never is.
    const int height =
        CaptionLine() * 2 + 1 + (row.fixed_height ? row.body.height() : ScaledY(row.body.height())) + kGap;
    if (row.start == Start::BottomLeft || row.start == Start::BottomRight) {
      // Taken only once, at the first bottom row, with 0 meaning not yet known. By the time the
      // other half begins, y has moved down through the first one, and both halves are to start at
      // the same height.
      if (top_bottom == 0) top_bottom = y + row_height;
      // The new bounds stay in force for the rows that follow, so those with NewLine or OnFromLast
      // remain in this half until another bottom row changes it.
      left = row.start == Start::BottomLeft ? 0 : middle;
      right = row.start == Start::BottomLeft ? middle : screen.GetWidth();
      x = left;
      y = top_bottom;
      row_height = 0;
    }
    for (const State& state : row.states) {
      // A cell that ends exactly at the right bound still fits. NewLine counts for the first state
      // of a row only, which is found by comparing addresses; this works because the loop takes
      // the states by reference, and a copy would never match.
      if (x + width > right || (row.start == Start::NewLine && &state == &row.states.front())) {
        x = left;
        y += row_height;
        row_height = 0;
      }
      // The view stays null until the maker has run, because the maker needs the body, and the
      // body is worked out from the cell's place.
      Cell cell{row.name, state.name, state.act, nullptr, SkIRect::MakeXYWH(x, y, width, height), {}};
      // For a cell of 102 by 59 at a scale of 1 this leaves 90 by 32, starting 6 from the left and
      // 25 from the top, just under the captions.
      cell.body = SkIRect::MakeLTRB(x + kInset, y + CaptionLine() * 2 + 1, x + width - kInset, y + height - kGap);
      CWidget& widget = row.make(sheet, cell.body, state.variant);
      Own(widget);
      widget.SetState(state.disabled ? WidgetState::Disabled : WidgetState::Normal);
      // In the rows of containers the widget is often the item that the maker yielded, so it is
      // the item and not its container that can take the focus.
      if (row.focusable) {
        widget.SetFocusable(true);
        widget.ToggleFocus();
      }
      // Has to follow SetState, which would undo what this step does.
      if (row.then) row.then(widget, state.variant);
      // For a container this may be the view of an item deep inside it, so its bounds need not
      // match the cell's body.
      cell.widget = widget.GetView();
      AddCaption(sheet, cell);
      cells.push_back(cell);
      x += width;
      // Rows of different heights can share a line, so the tallest decides how far the next line
      // moves down.
      row_height = std::max(row_height, height);
    }
  }
  return cells;
}

}  // namespace widget_sheet
