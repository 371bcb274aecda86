// The options of a one-of question as a scrolling list of rows. The keys move a highlight over the rows, and the row
// that the user picks, by Enter, a click, '+' or '-', is told to the owner by its index. The combo box opens one under
// itself; a page or the option dialog shows one on its own.
//
// Each row is a COptionItem, a label that hands its activation to the list.
#pragma once

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/label.h"

class CDropDownList;
class CScrollHelper;

class COptionItem : public CLabel {
 public:
  // `width` is the row's; its text starts 10 pixels in and wraps 10 pixels before the end.
  COptionItem(CView& view, int width);

  // The list learns of an activation through `target`, with `index`.
  void SetActivationTarget(CClickDelegate& target, uint32_t index);
  uint32_t GetRowIndex() const { return row_index_; }

  void Activate() override;
  void ApplyProperties(PropertyList properties) override;
  void OnClick(const PointerEvent& event) override;
  // A row's focus is the list's highlight, which no container around the list hears of.
  void OnFocusIn() override;
  void OnFocusOut() override;

 private:
  Ref<CClickDelegate> activation_target_;
  uint32_t row_index_ = 0;
};

// An option row that a page places on its own: it takes the focus as any widget does, and Enter activates it.
class CStandaloneOptionItem final : public COptionItem {
 public:
  using COptionItem::COptionItem;

  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
};

class CDropDownList : public CWidget {
 public:
  static constexpr int kMostVisibleRows = 10;

  explicit CDropDownList(CView& view);

  // The rows' colours, where the list's own do not serve. The disabled state has none of its own.
  PerState<SkColor> row_text_colors;
  PerState<SkColor> row_background_colors;
  bool report_outside_release = false;  // A release of the pointer outside the focused list cancels it.

  uint16_t GetSelected() const { return selected_; }
  int GetHighlight() const { return highlight_; }
  int GetVisibleRows() const { return visible_rows_; }
  // The options offered, and so the rows.
  size_t Count() const { return rows_.size(); }
  COptionItem* RowAt(size_t index) const { return index < rows_.size() ? rows_[index].Get() : nullptr; }

  // The ids of the list's own colours and of the rows'; false for any other.
  bool ApplyColorProperty(const PropertyRecord& record);
  // Moves the highlight to the chosen option, where there is one, and shows it there if `show`.
  void HighlightSelected(bool show);
  // Moves the rows so that the highlighted one is in sight, at once.
  void RevealHighlight();
  // What an activated row calls.
  void OnRowActivated(uint32_t index);

  void ApplyProperties(PropertyList properties) override;
  // The chosen option's index; the highlight goes there.
  void SetDisplayValue(Value value) override;
  // Builds a row for each option that is offered, keeping the rows that there are.
  void SetValue(BoundValue value) override;
  CView* GetContentView() override { return content_; }

  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent&) override {}
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnLeftChanged() override;
  void OnTopChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr int kTextLeft = 10;
  static constexpr int kRowsBorder = 8;  // What the frame needs beyond the rows.

  bool HasRow(int index) const { return index >= 0 && index < static_cast<int>(rows_.size()); }
  int LastRow() const { return static_cast<int>(rows_.size()) - 1; }
  COptionItem& AddRow(uint32_t index);
  void ShowOption(COptionItem& row, std::u16string_view text);
  void ResetRowColors(COptionItem& row) const;
  int RevealMargin() const;
  bool IsAbove(const COptionItem& row) const;
  bool IsBelow(const COptionItem& row) const;
  void MoveHighlight(int row, std::optional<Edge> reveal);
  // The keys '+' and '-': the next option, or the one before, chosen at once.
  void Step(int direction);
  // Not in a list whose options end with a marker: its two rows are a pair to switch between, not a page.
  void PageUp();
  void PageDown();

  uint16_t selected_ = 0;
  int16_t highlight_ = 0;
  int16_t visible_rows_ = kMostVisibleRows;
  bool has_marker_ = false;
  Ref<CView> content_;
  CScrollHelper* scroller_;  // Kept by its view, in the client view.
  std::vector<Ref<COptionItem>> rows_;
  Ref<CClickDelegate> activation_;
};
