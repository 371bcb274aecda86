// Lists of plain focusable rows, as the setup pages fill them, for the tests of lists and trees.
#pragma once

#include <SkCanvas.h>

#include <functional>
#include <string>

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/containers/vertical_list_container.h"
#include "toolkit/text/text_control.h"

// A row with a label, lit while it has the focus or the pointer.
class Row : public CWidget {
 public:
  Row(CView& view, std::u16string_view label, int height) : CWidget(view) {
    view.SetBounds(0, 0, 10, height);
    view.Options().focusable = true;
    auto& text = AddControl<CTextControl>(GetClientView());
    text.GetView()->SetForegroundColor(SK_ColorWHITE);
    text.GetView()->SetBounds(12, 0, 280, height);
    text.font_size = 17;
    text.vertical_align = TextVerticalAlign::Lowered;
    text.SetText(label);
    label_ = &text;
    SetState(WidgetState::Normal);
  }

  void SetState(WidgetState state) override {
    CWidget::SetState(state);
    label_->GetView()->SetForegroundColor(state == WidgetState::Disabled ? 0x66ffffff : SK_ColorWHITE);
    label_->GetView()->Invalidate();
  }

  void Draw(SkCanvas& canvas) override {
    SkPaint paint;
    paint.setColor(IsFocused() ? 0x55ffffff : IsHovered() ? 0x33ffffff : 0);
    canvas.drawRect(SkRect::MakeIWH(GetView()->GetWidth(), GetView()->GetHeight()), paint);
  }
  void OnFocusIn() override {
    CWidget::OnFocusIn();
    GetView()->Invalidate();
    if (on_focus) std::exchange(on_focus, {})();
  }
  void OnFocusOut() override {
    CWidget::OnFocusOut();
    GetView()->Invalidate();
    if (on_blur) std::exchange(on_blur, {})();
  }
  void OnPointerEnter(const PointerEvent& event) override {
    CWidget::OnPointerEnter(event);
    GetView()->Invalidate();
  }
  void OnPointerLeave(const PointerEvent& event) override {
    CWidget::OnPointerLeave(event);
    GetView()->Invalidate();
  }

  std::function<void()> on_focus;  // Each runs once.
  std::function<void()> on_blur;

 private:
  CTextControl* label_;
};

class ListTest : public ToolkitTest {
 protected:
  // A list at (100, 40) of 300 by 400, which shows ten of the rows.
  CVerticalListContainer& AddList(int rows, int row_height = 40, CView& parent = Root()) {
    auto& list = AddControl<CVerticalListContainer>(parent);
    list.GetView()->SetBounds(100, 40, 300, 400);
    for (int i = 0; i < rows; ++i) AddRow(*list.GetContentView(), u"Item " + FormatDecimal(i), row_height);
    return list;
  }

  Row& AddRow(CView& parent, std::u16string_view label, int height = 40) {
    auto& row = AddControl<Row>(parent, label, height);
    row.GetView()->SetWidth(parent.GetWidth());
    application.RegisterFocusable(*row.GetView(), true);
    rows.push_back(&row);
    return row;
  }

  EventLog Press(sim::Key key) {
    machine.keyboard->Press(key);
    return Settle(200ms);
  }

  int FocusedRow() const {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (focus.GetFocus() == rows[i]->GetView()) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<Row*> rows;
};
