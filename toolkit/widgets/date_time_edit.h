// The date and the time editor. Closed, each shows its value as one line of text. Enter opens a popup in its place
// with three number fields, a + and a - button for each, and the buttons Set and Cancel; the arrow keys choose and step
// the fields. Set or Enter hands the edited value to the owner; Cancel, Esc or a click elsewhere close it unchanged.
//
// The two are twins that differ in their fields only. The owner hears of the popup in events:
//   23 with 3001   the popup opens
//   9 with the EFI_TIME record   Set or Enter: the record holds the new fields
//   9 with nothing   Cancel
//   23 with 3002   the popup has closed, whichever way
#pragma once

#include <array>
#include <string>

#include "toolkit/containers/row_layout.h"
#include "toolkit/text/text_control.h"
#include "toolkit/widgets/button.h"

namespace popup_state {
inline constexpr uint32_t kOpened = 3001;
inline constexpr uint32_t kClosed = 3002;
}  // namespace popup_state

class CDateTimeEdit : public CWidget {
 public:
  static constexpr size_t kFieldCount = 3;

  bool IsPopupOpen() const { return popup_open_; }
  CView& GetPopupView() const { return *popup_view_; }
  CView& GetFieldView(size_t field) const { return *field_views_[field]; }
  const std::u16string& GetFieldText(size_t field) const;
  CButton& GetUpButton(size_t field) const { return *up_buttons_[field]; }
  CButton& GetDownButton(size_t field) const { return *down_buttons_[field]; }
  CButton& GetSetButton() const { return *set_button_; }
  CButton& GetCancelButton() const { return *cancel_button_; }

  void ApplyProperties(PropertyList properties) override;
  void SetDisplayValue(Value value) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;
  CView* GetContentView() override { return display_->GetView(); }

  void OnPointerUpOutside(const PointerEvent& event) override;
  // The closed editor answers keys only: the page decides what a click on it does.
  void OnClick(const PointerEvent&) override {}
  void OnPointerEnter(const PointerEvent&) override {}
  void OnPointerLeave(const PointerEvent&) override {}
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  // What one field edits, and how it shows.
  struct FieldRule {
    int (*read)(const EFI_TIME& time);
    void (*write)(EFI_TIME& time, int value);
    const char16_t* format;
  };
  using FieldRules = std::array<FieldRule, kFieldCount>;

 protected:
  CDateTimeEdit(CView& view, SkColor display_color, const FieldRules& rules);

  // The value after one step of `field` up (+1) or down (-1), wrapping at its ends. The working values of the other
  // fields are at hand, since a day depends on the month and year.
  virtual int Stepped(size_t field, int direction) const = 0;
  int WorkingValue(size_t field) const { return values_[field]; }

 private:
  class FieldControl;
  struct ImagePair;

  void Open();
  void Commit();
  void Cancel();
  void Close();
  void Step(size_t field, int direction);
  // Chooses the field and gives it the focus.
  void Select(size_t field);
  // Frames the field and gives it the focused text colour; the others lose both.
  void Choose(size_t field);
  void ShowField(size_t field);
  ptrdiff_t FieldIndexOf(const CView* view) const;
  bool IsInPopup(const CView* view) const;

  CButton& AddButton(WIDGET_EVENT_CALLBACK callback);
  template <size_t kField, int kDirection>
  static void OnStepButton(uintptr_t editor, WIDGET_EVENT& event);
  static void OnSetButton(uintptr_t editor, WIDGET_EVENT& event);
  static void OnCancelButton(uintptr_t editor, WIDGET_EVENT& event);
  template <typename Each>
  void ForEachPopupButton(Each each) const;

  void ApplyOwnProperty(const PropertyRecord& record);
  void ShowImage(size_t slot, const EFI_GUID& guid, uint16_t index);
  void SizeButtons();
  // Places the closed editor's text within its height, once the page has asked for an alignment.
  void PlaceDisplay();

  const FieldRules& rules_;
  CTextControl* display_;  // Each control here is kept by its view.
  std::u16string display_text_;
  bool popup_open_ = false;
  bool display_aligned_ = false;  // The page gave the text an alignment, so the editor keeps the height it was given.
  Ref<CView> popup_view_;
  Ref<CRowLayout> popup_layout_;
  int popup_height_ = -1;
  int closed_height_ = 0;
  bool watching_popup_ = false;
  std::array<CButton*, kFieldCount> up_buttons_;
  std::array<FieldControl*, kFieldCount> fields_;
  std::array<CView*, kFieldCount> field_views_;
  std::array<CButton*, kFieldCount> down_buttons_;
  CButton* set_button_;
  CButton* cancel_button_;
  std::array<int, kFieldCount> values_{};
  std::array<ImageSlot, 12> images_;  // The by-package pictures of the popup's buttons, as far as they have come.
  std::array<uint8_t, 12> image_parts_{};
  int field_width_ = 0;
  int field_height_ = 0;
};

// Day, month and year, shown as the edit kind formats dates.
class CDateEdit final : public CDateTimeEdit {
 public:
  explicit CDateEdit(CView& view);

 private:
  int Stepped(size_t field, int direction) const override;
};

// Hour, minute and second.
class CTimeEdit final : public CDateTimeEdit {
 public:
  explicit CTimeEdit(CView& view);

 private:
  int Stepped(size_t field, int direction) const override;
};
