#include "toolkit/text/tooltip.h"

#include "toolkit/core/screen_scale.h"
#include "toolkit/core/view.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kPadding = 3;
constexpr int kInitialSize = 100;
constexpr ClassInfo kTooltipClass{u"CTooltip"};

}  // namespace

CTooltip::CTooltip(CView& view) : CControl(view), label_(&AddControl<CTextControl>(view)) {
  SetClassInfo(&kTooltipClass);
  label_view_ = label_->GetView();
  if (CView* parent = view.GetParent()) parent->NotifyLayoutChildAdded(view);
  view.Options().auto_height = true;

  label_->font_size = static_cast<int>(kFontSize * gVerticalScale);
  label_view_->SetForegroundColor(SK_ColorBLACK);
  label_view_->Options().auto_height = true;

  view.SetWidth(kInitialSize);
  view.SetHeight(kInitialSize);
  view.SetBackgroundColor(SK_ColorWHITE);
  view.SetVisible(false);
}

CTooltip* CTooltip::Of(CView* view) {
  CControl* control = view ? view->GetListener() : nullptr;
  return control && control->IsKindOf(&kTooltipClass) ? static_cast<CTooltip*>(control) : nullptr;
}

void CTooltip::SetText(std::u16string_view text) {
  const Ref view = GetView();
  if (!view) return;
  label_->SetText(text);
  view->SetWidth(label_view_->GetWidth() + 2 * kPadding);
  view->SetHeight(label_view_->GetHeight() + 2 * kPadding);
  view->Invalidate();
}

void CTooltip::OnLeftChanged() { label_view_->SetLeft(kPadding); }
void CTooltip::OnTopChanged() { label_view_->SetTop(kPadding); }
void CTooltip::OnWidthChanged() { label_view_->SetWidth(GetView()->GetWidth() - 2 * kPadding); }
