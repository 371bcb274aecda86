#include "toolkit/text/icon_control.h"

#include "resources/images.h"
#include "toolkit/core/view.h"

CIconControl::CIconControl(CView& view) : CControl(view) {
  constexpr int kSize = 32;
  view.SetWidth(kSize);
  view.SetHeight(kSize);
  view.SetBackgroundImageResource(kDefaultImagePackageGuid, image::kCursorArrow);
  view.SetShowImage(true);
}
