// The picture that follows the pointer. It starts as the arrow.
#pragma once

#include "toolkit/core/control.h"

class CIconControl : public CControl {
 public:
  explicit CIconControl(CView& view);
};
