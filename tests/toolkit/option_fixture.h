// Drop-down lists and combo boxes on the simulated board, in the look that the setup pages give them, with an owner
// that stores the chosen option as the menu tree does.
#pragma once

#include <vector>

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/widgets/combo_box.h"

// What the option dialog of the setup would do with a list's choice: while `waiting`, it keeps the index.
struct OptionDialog {
  static inline bool waiting = false;
  static inline std::optional<UINT16> choice;
};

inline constexpr SkColor kAccent = 0xff1cecfe;

// The dark look of a setup page: light text, the accent for the focus, a brighter edge under the pointer.
inline constexpr PropertyRecord kListLook[] = {
    {Property::ListTextColor, 0xffd6e3ea},
    {Property::ListFocusedTextColor, 0xff06141a},
    {Property::ListHoverTextColor, SK_ColorWHITE},
    {Property::RowFocusedBackground, kAccent},
    {Property::RowHoverBackground, 0xff24404c},
    {Property::RowHoverFocusedBackground, 0xff8ff6ff},
    {Property::RowHoverFocusedTextColor, 0xff06141a},
};

inline constexpr PropertyRecord kComboLook[] = {
    {Property::Width, 260},
    {Property::Height, 36},
    {Property::MarginX, 4},
    {Property::TextLeft, 10},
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
};

// A combo box passes the list's colours on to its list.
inline const std::vector<PropertyRecord> kComboWithListLook = [] {
  std::vector<PropertyRecord> look(std::begin(kComboLook), std::end(kComboLook));
  look.insert(look.end(), std::begin(kListLook), std::end(kListLook));
  return look;
}();

class OptionTest : public ToolkitTest {
 protected:
  OptionTest() {
    OptionDialog::waiting = false;
    OptionDialog::choice.reset();
  }

  // "Option 0" to "Option n-1".
  static OptionList Numbered(int count) {
    OptionList options;
    for (int i = 0; i < count; ++i) options.texts.push_back(u"Option " + std::u16string(FormatDecimal(i)));
    return options;
  }

  // Gives the widget its options, shows option `chosen`, and stores each choice as the owner's value.
  void Bind(CWidget& widget, OptionList options, int chosen = 0) {
    widget.SetEditKind(ValueType::Option);
    widget.SetValueKind(ValueStyle::List);
    widget.SetValue(std::move(options));
    widget.SetDisplayValue(NumberValue(chosen));
    owner.Attach(widget);
    const Weak<CWidget> bound = &widget;
    owner.reaction = [bound](WIDGET_EVENT& event) {
      const auto* index = std::get_if<uint64_t>(&event.data);
      if (bound && event.type == WidgetEventType::Activated && index) bound->SetDisplayValue(*index);
    };
  }

  CDropDownList& AddList(SkIRect bounds, OptionList options, int chosen = 0) {
    auto& list = AddControl<CDropDownList>(Root());
    list.ApplyProperties(kListLook);
    list.GetView()->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    Bind(list, std::move(options), chosen);
    list.SetFocusable(true);
    list.ToggleFocus();
    return list;
  }

  CComboBox& AddCombo(SkIPoint at, OptionList options, int chosen = 0, CView& parent = Root()) {
    auto& combo = AddControl<CComboBox>(parent);
    combo.ApplyProperties(kComboWithListLook);
    combo.GetView()->SetLeft(at.x());
    combo.GetView()->SetTop(at.y());
    Bind(combo, std::move(options), chosen);
    combo.SetFocusable(true);
    combo.ToggleFocus();
    return combo;
  }

  void OpenPictures() {
    static const EFI_GUID package = kDefaultImagePackageGuid;
    LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&package);
  }

  EventLog Press(sim::Key key) {
    machine.keyboard->Press(key);
    return Settle(200ms);  // Long enough for the rows to scroll.
  }
  void ClickAt(SkIPoint point) {
    machine.pointer->Click({point.x(), point.y()});
    Settle(200ms);
  }
  SkColor PixelAt(int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }
  // Whether the row's text lies wholly in the list's client view, where it can be seen.
  static bool InSight(const CDropDownList& list, size_t row) {
    const SkIRect text = list.RowAt(row)->GetTextView().GetRect();
    return list.GetClientView().GetRect().contains(text);
  }
  static SkIPoint MiddleOf(const CView& view) {
    const SkIRect rect = view.GetRect();
    return {rect.centerX(), rect.centerY()};
  }

  EventRecorder owner;
};
