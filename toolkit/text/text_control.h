// Draws a text into its view, in the view's foreground colour and with a drop shadow if the view has that flag.
//
//   auto& title = AddControl<CTextControl>(parent);
//   title.font_size = 20;
//   title.SetText(u"Boot");
#pragma once

#include <optional>
#include <string>

#include "toolkit/core/control.h"
#include "toolkit/text/text_box.h"

// Lowered and Bottom both end a text that is shorter than its view at the bottom.
enum class TextVerticalAlign { Top, Lowered, Bottom };
enum class TextHorizontalAlign { Left, Center, Right };

class CTextControl : public CControl {
 public:
  explicit CTextControl(CView& view);

  // A change of these shows with the next SetText or the view's next Invalidate.
  int font_size = 18;
  std::optional<EFI_GUID> font_id;
  int margin_x = 0;
  int margin_y = 0;
  int left_offset = 0;
  int right_inset = 0;
  TextVerticalAlign vertical_align = TextVerticalAlign::Lowered;
  TextHorizontalAlign horizontal_align = TextHorizontalAlign::Left;
  bool multi_line = true;
  bool word_wrap = true;
  float line_spacing_mul = 1;
  float line_spacing_add = 4;
  bool blur = false;
  int blur_radius = 0;
  int shadow_size = 4;
  SkColor shadow_color = SK_ColorBLACK;
  bool caret_visible = false;
  size_t caret_index = 0;

  // Copies the text, and fits a view to it that has one of the auto-size options.
  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return text_; }

  CTextBox& GetTextBox() { return text_box_; }

  void Draw(SkCanvas& canvas) override;

 private:
  LineMode Mode() const;
  SkPaint MakePaint() const;
  SkRect TextRect(int width, int height) const;
  void Fill(CTextBox& text_box, LineMode mode, const SkPaint& paint, const SkRect& rect) const;
  void Align(CTextBox& text_box) const;
  void FitView(CView& view);
  void DrawLoneCaret(SkCanvas& canvas, const SkPaint& paint) const;
  void DrawShadow(SkCanvas& canvas, const SkRect& rect) const;

  std::u16string text_;
  CTextBox text_box_;
};
