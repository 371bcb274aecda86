// The closed form of a one-of question: a box with the chosen option's text and
// an arrow, which opens a drop-down list under itself, or above itself where
// there is no room below, to choose another option. The list does the work of
// the rows; the box places it, opens and closes it, shows the choice and tells
// its owner of the list's.
//
// An option's markup can colour the box, and a marker as the third of three
// options can put a fixed text in place of the choice and take the arrow and
// the frame away.
#pragma once

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/drop_down_list.h"
#include "toolkit/widgets/option_text.h"
#include "toolkit/widgets/text_widget.h"

class CComboBox : public CTextWidget {
 public:
  explicit CComboBox(CView& view);
  ~CComboBox() override;

  CButton& GetArrowButton() const { return *arrow_; }
  CDropDownList& GetList() const { return *list_; }
  bool IsOpen() const { return open_; }
  bool InMarkerMode() const { return marker_mode_; }
  const std::u16string& GetFaceText() const { return face_text_; }

  void OpenList();
  void CloseList();

  bool opens_upwards = true;  // Where the list would pass the bottom of the page.

  void ApplyProperties(PropertyList properties) override;
  void SetEditKind(ValueType kind) override;
  void SetValueKind(ValueStyle kind) override;
  // Shows the chosen option, or the face text that the options give.
  void SetDisplayValue(Value value) override;
  void SetValue(BoundValue value) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;

  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  // What the arrow and the list send up ends here.
  void OnCommand(uint32_t) override {}

 private:
  static constexpr int kDefaultArrowSize = 24;

  static void OnArrowEvent(uintptr_t combo, WIDGET_EVENT& event);
  static void OnListEvent(uintptr_t combo, WIDGET_EVENT& event);

  int ListGap() const;
  void ApplyOwnProperty(const PropertyRecord& record);
  void PlaceParts();
  void PlaceListAbove();
  void ShowMarker(const OptionMarker& marker);
  void LeaveMarkerMode();
  void ShowColoredOption(const ColoredOption& option);
  void RestoreColors();
  void ShowFocusOnArrow();

  CButton* arrow_;  // These two are kept by their views, in the client view and
                    // the frame view.
  CDropDownList* list_;
  std::u16string face_text_;
  bool open_ = false;
  bool marker_mode_ = false;
  PerState<SkColor> saved_text_colors_;
  PerState<SkColor> saved_fill_colors_;
};
