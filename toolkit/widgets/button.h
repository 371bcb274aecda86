// The push button: a label (its value as text, or a text given by code) with an optional icon beside or above it,
// a surface, text colour and icon for each visual state, and the events that tell its owner of clicks, focus and the
// pointer.
//
// A click reaches the owner through a CClickDelegate, which the image button and the toggle switch use as well.
#pragma once

#include "toolkit/text/text_control.h"
#include "toolkit/widgets/widget.h"

// The step that a click on a widget runs, kept in an object of its own so that different widgets share the way in.
class CClickDelegate final : public Counted {
 public:
  // `value` is what the click asks for, where the widget has a choice (the toggle switch); others ignore it.
  using Step = void (*)(CWidget& owner, uint32_t value);

  CClickDelegate(CWidget& owner, Step step) : owner_(&owner), step_(step) {}

  // Nothing once the owner is gone. The owner stays whole until the step returns, whatever the step's callback does.
  void Invoke(uint32_t value = 0);

 private:
  Weak<CWidget> owner_;
  Step step_;
};

enum class IconLayout : uint8_t { TextOnly, IconLeft, IconRight, IconAbove };

class CButton : public CWidget {
 public:
  static constexpr int kDefaultTextWidth = 200;

  explicit CButton(CView& view);

  // A label given by code, such as "Set" or "Cancel"; the display value is another way to set it.
  void SetLabel(std::u16string_view text);
  // These record the picture, and note that the state has one of its own.
  void SetHoverImage(const EFI_GUID& guid, uint16_t index);
  void SetFocusedImage(const EFI_GUID& guid, uint16_t index);
  // What a click does: the events 29 (with ReportPointer) and 9.
  void FireClick();

  CView& GetLabelView() const { return *label_view_; }
  CView& GetIconView() const { return *icon_view_; }
  CTextControl& GetLabelText() const { return *label_text_; }

  void ApplyProperties(PropertyList properties) override;
  void SetDisplayValue(Value value) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;
  void Activate() override;
  CView* GetContentView() override { return label_view_; }

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnFocusEntryChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  IconLayout icon_layout = IconLayout::TextOnly;
  int text_width = kDefaultTextWidth;  // The label text is measured at this width.
  bool activate_on_focus = false;      // The focus activates it, and a click does not.
  bool click_without_focus = false;    // Event 9 is sent even when the frame cannot take the focus.
  bool report_pointer = false;         // Events 28 and 29 are sent.
  SkColor text_background = 0;
  SkColor focused_text_background = 0;

 private:
  // The words that come with events 26 to 29.
  static constexpr uint32_t kGained = 1;
  static constexpr uint32_t kLost = 0;
  static constexpr uint32_t kEntered = 0;
  static constexpr uint32_t kLeft = 1;

  struct Surface;

  CView& TextView() const { return *label_text_->GetView(); }
  bool HasIcons() const;
  bool HasIconBeside() const { return icon_layout == IconLayout::IconLeft || icon_layout == IconLayout::IconRight; }
  void ApplyOwnProperty(const PropertyRecord& record);
  void NoteStateImages();
  // Sends an event of the focus or the pointer, if the owner hears of any.
  void Report(WidgetEventType type, uint32_t word);
  void SizeForValueText(std::u16string_view text);
  void PlaceIconBeside();
  void ShowSurface(const Surface& surface);

  Ref<CView> icon_view_;
  Ref<CView> label_view_;
  CTextControl* label_text_;  // Kept by its view, in the label view.
  uint8_t label_alpha_;
  Ref<CClickDelegate> click_;

  bool has_focused_image_ = false;
  bool has_disabled_image_ = false;
  bool has_hover_image_ = false;
  bool has_hover_focused_image_ = false;
};
