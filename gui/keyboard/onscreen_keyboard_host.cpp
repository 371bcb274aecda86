#include "gui/keyboard/onscreen_keyboard_host.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "gui/menu/binding.h"
#include "gui/menu/menu_types.h"
#include "gui/menu/tree.h"
#include "gui/session/pointer_source.h"
#include "platform/services.h"
#include "toolkit/core/root_control.h"
#include "toolkit/host.h"
#include "toolkit/widgets/redirect_panel.h"

namespace {

// The keyboard's layouts by what the edit box takes: its digits alone, or every key. 0 leaves the choice to the
// keyboard.
constexpr UINTN kNoLayout = 0;
constexpr UINTN kDigitLayout = 1;
constexpr UINTN kFullLayout = 3;
// Larger than any screen, as the panel allows: a keyboard that reports nonsense cannot make us take all memory.
constexpr UINT32 kMostPixels = 4096;

ONSCREEN_KEYBOARD_PROTOCOL* gOnScreenKeyboard = nullptr;
EFI_GRAPHICS_OUTPUT_PROTOCOL* gDisplay = nullptr;
EFI_GRAPHICS_OUTPUT_PROTOCOL gOutputHooks{};
POINTER_DRIVER_PROTOCOL gPointerReplica{};
Weak<CRedirectPanel> gPanel;
bool gStartedByEditBox = false;

// What the panel shows, as the keyboard drew it: kept here so that a blit of one key can be laid over the rest.
std::vector<UINT32> gPicture;
UINT32 gPictureWidth = 0;
UINT32 gPictureHeight = 0;

struct Rectangle {
  INT64 left = 0;
  INT64 top = 0;
  INT64 width = 0;
  INT64 height = 0;
};

std::optional<Rectangle> KeyboardRectangle() {
  if (!gOnScreenKeyboard) return std::nullopt;
  UINT32 left = 0, top = 0, width = 0, height = 0;
  gOnScreenKeyboard->GetPosition(gOnScreenKeyboard, 0, &left, &top);
  gOnScreenKeyboard->GetSize(gOnScreenKeyboard, &width, &height);
  if (width == 0 || height == 0 || width > kMostPixels || height > kMostPixels) return std::nullopt;
  return Rectangle{left, top, width, height};
}

bool IsShown() { return gOnScreenKeyboard && gOnScreenKeyboard->Visible; }

// Strictly inside, as the keyboard's own edge belongs to the panel's frame.
bool IsInside(const Rectangle& keyboard, INT64 x, INT64 y) {
  return x > keyboard.left && x < keyboard.left + keyboard.width && y > keyboard.top &&
         y < keyboard.top + keyboard.height;
}

bool PointIsOverKeyboard(INT64 x, INT64 y) {
  const auto keyboard = KeyboardRectangle();
  return keyboard && IsInside(*keyboard, x, y) && !CRedirectPanel::IsHeld();
}

CView* PanelView() {
  CRedirectPanel* panel = gPanel.Get();
  return panel ? panel->GetView() : nullptr;
}

void SetLayout(UINTN layout) { gOnScreenKeyboard->SetLayout(gOnScreenKeyboard, layout); }

EFI_STATUS EFIAPI ForwardQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode, UINTN* size,
                                   EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (!gDisplay) return EFI_NOT_FOUND;
  return gDisplay->QueryMode(gDisplay, mode, size, info);
}

EFI_STATUS EFIAPI ForwardSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode) {
  if (!gDisplay) return EFI_NOT_FOUND;
  return gDisplay->SetMode(gDisplay, mode);
}

void ShowPicture() { CRedirectPanel::UpdateLayout(false, gPicture); }

// The part of a blit at (x, y), width x height, that lies on the keyboard, in the keyboard's own pixels; nothing when
// none does.
std::optional<Rectangle> OnKeyboard(const Rectangle& keyboard, UINTN x, UINTN y, UINTN width, UINTN height) {
  if (x > kMostPixels * 2 || y > kMostPixels * 2) return std::nullopt;
  const INT64 left = std::max<INT64>(static_cast<INT64>(x) - keyboard.left, 0);
  const INT64 top = std::max<INT64>(static_cast<INT64>(y) - keyboard.top, 0);
  const INT64 right =
      std::min<INT64>(static_cast<INT64>(x) - keyboard.left + std::min<UINTN>(width, kMostPixels * 2), keyboard.width);
  const INT64 bottom =
      std::min<INT64>(static_cast<INT64>(y) - keyboard.top + std::min<UINTN>(height, kMostPixels * 2), keyboard.height);
  if (right <= left || bottom <= top) return std::nullopt;
  return Rectangle{left, top, right - left, bottom - top};
}

// The first picture along the first children of the page under the keyboard is drawn again: a keyboard that changed
// size leaves a part of the screen that nothing else repaints.
void RepaintPageBackground() {
  MENU_NODE* node = gCurrentPage;
  while (node && node->widget_kind != WidgetKind::Image) node = node->first_child;
  if (!node) return;
  RaiseDirtyLevel(node->dirty, dirty::kState);
  ApplyDirtyLevel(*node);
}

// Rows of the buffer from (source_x, source_y), `pitch` bytes apart, onto the keyboard's picture at the blit's place,
// clipped to the keyboard.
void CopyToPanel(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINTN source_x, UINTN source_y, UINTN x, UINTN y,
                 UINTN width, UINTN height, UINTN pitch) {
  const auto keyboard = KeyboardRectangle();
  if (!keyboard) return;
  const auto size = static_cast<size_t>(keyboard->width * keyboard->height);
  if (gPictureWidth != keyboard->width || gPictureHeight != keyboard->height || gPicture.size() != size) {
    gPicture.assign(size, 0);
    gPictureWidth = static_cast<UINT32>(keyboard->width);
    gPictureHeight = static_cast<UINT32>(keyboard->height);
    RepaintPageBackground();
  }
  // A blit of the keyboard's whole size is the whole picture, wherever the keyboard says it goes.
  const bool whole = width == gPictureWidth && height == gPictureHeight;
  const auto part = whole ? std::optional(Rectangle{0, 0, keyboard->width, keyboard->height})
                          : OnKeyboard(*keyboard, x, y, width, height);
  if (part) {
    // Where the part starts in the buffer: skipped columns and rows of a blit that begins left of or above the
    // keyboard.
    const UINTN skip_x = whole ? 0 : static_cast<UINTN>(part->left + keyboard->left - static_cast<INT64>(x));
    const UINTN skip_y = whole ? 0 : static_cast<UINTN>(part->top + keyboard->top - static_cast<INT64>(y));
    const auto* bytes = reinterpret_cast<const UINT8*>(buffer);
    for (INT64 row = 0; row < part->height; ++row) {
      const UINT8* from = bytes + (source_y + skip_y + row) * pitch + (source_x + skip_x) * sizeof(UINT32);
      UINT32* to = &gPicture[static_cast<size_t>((part->top + row) * keyboard->width + part->left)];
      std::memcpy(to, from, static_cast<size_t>(part->width) * sizeof(UINT32));
    }
  }
  ShowPicture();
}

// The keyboard's picture at the blit's place into the buffer; what lies outside the keyboard is left as it is.
void CopyFromPanel(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINTN x, UINTN y, UINTN destination_x, UINTN destination_y,
                   UINTN width, UINTN height, UINTN pitch) {
  const auto keyboard = KeyboardRectangle();
  if (!keyboard || gPictureWidth != keyboard->width || gPictureHeight != keyboard->height) return;
  const auto part = OnKeyboard(*keyboard, x, y, width, height);
  if (!part) return;
  const UINTN skip_x = static_cast<UINTN>(part->left + keyboard->left - static_cast<INT64>(x));
  const UINTN skip_y = static_cast<UINTN>(part->top + keyboard->top - static_cast<INT64>(y));
  auto* bytes = reinterpret_cast<UINT8*>(buffer);
  for (INT64 row = 0; row < part->height; ++row) {
    UINT8* to = bytes + (destination_y + skip_y + row) * pitch + (destination_x + skip_x) * sizeof(UINT32);
    const UINT32* from = &gPicture[static_cast<size_t>((part->top + row) * keyboard->width + part->left)];
    std::memcpy(to, from, static_cast<size_t>(part->width) * sizeof(UINT32));
  }
}

// Without a panel the keyboard's pictures have nowhere to go; the keyboard is let go again.
EFI_STATUS ReleaseKeyboard() {
  gOnScreenKeyboard->Hide(gOnScreenKeyboard);
  gOnScreenKeyboard->Release(gOnScreenKeyboard);
  gOnScreenKeyboard->SetGraphicsOutput(gOnScreenKeyboard, nullptr, 0);
  gOnScreenKeyboard = nullptr;
  return EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS BindOnScreenKeyboard() {
  if (!gOnScreenKeyboard) {
    ONSCREEN_KEYBOARD_PROTOCOL* keyboard = nullptr;
    const EFI_STATUS status =
        gBS->LocateProtocol(&ONSCREEN_KEYBOARD_PROTOCOL::kGuid, nullptr, reinterpret_cast<void**>(&keyboard));
    if (EFI_ERROR(status)) return status;
    if (!keyboard) return EFI_NOT_FOUND;
    gOnScreenKeyboard = keyboard;
    gDisplay = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    gOutputHooks = {.QueryMode = ForwardQueryMode,
                    .SetMode = ForwardSetMode,
                    .Blt = RedirectBlt,
                    .Mode = gDisplay ? gDisplay->Mode : nullptr};
    gPointerReplica = gPointerDriver ? *gPointerDriver : POINTER_DRIVER_PROTOCOL{};
    gPointerReplica.GetPosition = KeyboardPointerPosition;
    gPointerReplica.GetButtons = KeyboardPointerButtons;
    keyboard->SetPointer(keyboard, &gPointerReplica);
    keyboard->SetGraphicsOutput(keyboard, &gOutputHooks, 1);
    keyboard->Start(keyboard);
  }
  if (gPanel) return EFI_SUCCESS;

  CView* root = CRootControl::GetInstance().GetView();
  if (!root) return ReleaseKeyboard();
  gPanel = &AddControl<CRedirectPanel>(*root);
  CView* view = PanelView();
  if (!view) return ReleaseKeyboard();
  view->SetVisible(false);
  return EFI_SUCCESS;
}

void ShowOnScreenKeyboard() {
  if (!gOnScreenKeyboard) return;
  gOnScreenKeyboard->Show(gOnScreenKeyboard);
  if (CView* view = PanelView()) view->SetVisible(true);
  // The picture as the keyboard holds it now, also when it drew nothing through us on showing.
  if (const auto keyboard = KeyboardRectangle()) {
    gPictureWidth = static_cast<UINT32>(keyboard->width);
    gPictureHeight = static_cast<UINT32>(keyboard->height);
    gPicture.assign(static_cast<size_t>(keyboard->width * keyboard->height), 0);
    UINT32* pixels = gPicture.data();
    gOnScreenKeyboard->CopyPixels(gOnScreenKeyboard, &pixels);
  }
  ShowPicture();
}

void StartOnScreenKeyboard(KeyboardInput input) {
  if (EFI_ERROR(BindOnScreenKeyboard())) return;
  switch (input) {
    case KeyboardInput::Decimal: SetLayout(kDigitLayout); break;
    case KeyboardInput::Hexadecimal:
    case KeyboardInput::Text: SetLayout(kFullLayout); break;
    default: break;
  }
  if (!IsShown()) {
    ShowOnScreenKeyboard();
    if (CView* view = PanelView()) view->BringToFront();
  }
  gStartedByEditBox = true;
}

void StopOnScreenKeyboard() {
  if (gStartedByEditBox) {
    if (gOnScreenKeyboard) gOnScreenKeyboard->Hide(gOnScreenKeyboard);
    gStartedByEditBox = false;
    if (CView* view = PanelView()) view->SetVisible(false);
  }
  if (gOnScreenKeyboard) SetLayout(kNoLayout);
}

ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return gOnScreenKeyboard; }

bool IsPointerOverKeyboard(INT32 x, INT32 y) {
  if (!gOnScreenKeyboard) return false;
  const bool over = IsShown() && PointIsOverKeyboard(x, y);
  gOnScreenKeyboard->SetPointer(gOnScreenKeyboard, over ? &gPointerReplica : nullptr);
  return over;
}

EFI_STATUS EFIAPI RedirectBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                              EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x, UINTN source_y,
                              UINTN destination_x, UINTN destination_y, UINTN width, UINTN height, UINTN delta) {
  CView* view = PanelView();
  if (!view) return EFI_NOT_FOUND;
  const UINTN pitch = delta != 0 ? delta : width * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  switch (operation) {
    case EfiBltVideoToBltBuffer:
      if (buffer) CopyFromPanel(buffer, source_x, source_y, destination_x, destination_y, width, height, pitch);
      break;
    case EfiBltBufferToVideo:
      if (!buffer) {
        view->SetVisible(false);
        break;
      }
      if (!view->IsVisible()) view->SetVisible(true);
      CopyToPanel(buffer, source_x, source_y, destination_x, destination_y, width, height, pitch);
      break;
    default: break;  // The keyboard neither fills nor moves what is on the screen.
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI KeyboardPointerPosition(POINTER_DRIVER_PROTOCOL*, INT32* x, INT32* y, INT32* z) {
  if (!gOnScreenKeyboard) return EFI_SUCCESS;
  if (!IsShown()) return EFI_UNSUPPORTED;
  if (!x || !y || !gPointerDriver) return EFI_INVALID_PARAMETER;
  INT32 real_x = 0, real_y = 0, real_z = 0;
  gPointerDriver->GetPosition(gPointerDriver, &real_x, &real_y, &real_z);
  const bool over = PointIsOverKeyboard(real_x, real_y);
  *x = over ? real_x : 0;
  *y = over ? real_y : 0;
  if (z) *z = over ? real_z : 0;
  return over ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI KeyboardPointerButtons(POINTER_DRIVER_PROTOCOL*, PointerButtons* buttons) {
  if (!gOnScreenKeyboard) return EFI_SUCCESS;
  if (!IsShown()) return EFI_UNSUPPORTED;
  if (!buttons || !gPointerDriver) return EFI_INVALID_PARAMETER;
  INT32 x = 0, y = 0, z = 0;
  gPointerDriver->GetPosition(gPointerDriver, &x, &y, &z);
  if (!PointIsOverKeyboard(x, y)) {
    *buttons = PointerButtons::None;
    return EFI_NOT_READY;
  }
  return gPointerDriver->GetButtons(gPointerDriver, buttons);
}

void ReleaseOnScreenKeyboard() {
  if (gOnScreenKeyboard) ReleaseKeyboard();
  ForgetOnScreenKeyboard();
}

void ForgetOnScreenKeyboard() {
  if (CRedirectPanel* panel = gPanel.Get()) {
    CView* view = panel->GetView();
    if (CView* parent = view ? view->GetParent() : nullptr) parent->RemoveChild(*view);
  }
  gPanel = nullptr;
  gOnScreenKeyboard = nullptr;
  gStartedByEditBox = false;
  gPicture.clear();
  gPictureWidth = gPictureHeight = 0;
}
