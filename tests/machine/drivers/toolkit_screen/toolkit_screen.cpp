// Runs the toolkit's loop on two squares and a caption. The square with the focus is green; a click or Tab moves it.
#include "board/events.h"
#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/pointer_driver.h"
#include "resources/images.h"
#include "tests/machine/drivers/tablet.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/timer_service.h"
#include "toolkit/host.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/icon_control.h"
#include "toolkit/text/text_control.h"

namespace {

// Builds a small scene once the consoles are ready and hands control to the toolkit's loop. Two
// focusable squares recolour themselves as focus comes and goes, and a timer on the first one
// traces that the loop is alive. The display is attached first, because the views and the
// pointer's range depend on the screen, and the pointer source and the initial focus are set
// before the loop starts.
Event gConsolesReady;

class Square : public CControl {
 public:
  Square(CView& view, int left) : CControl(view) {
    view.SetBounds(left, 100, 100, 100);
    view.SetBackgroundColor(SK_ColorBLUE);
    view.Options().pointer_target = true;
    CApplication::GetInstance().RegisterFocusable(view, true);
  }

  // Squares start out blue, so the green one appears only when FocusFirst gives a square the
  // focus.
  void OnFocusIn() override { GetView()->SetBackgroundColor(SK_ColorGREEN); }
  void OnFocusOut() override { GetView()->SetBackgroundColor(SK_ColorBLUE); }
  void OnTimer(uint32_t) override { Trace("toolkit screen: running\n"); }

  // Reports every key as handled, including those that do nothing here.
  bool OnKey(KeyAction key) override {
    CFocusManager& focus = CInputRouter::GetInstance().Focus();
    if (key == KeyAction::Tab) focus.SetFocus(focus.Navigate(FocusStep::Next));
    return true;
  }
};

void AddCaption(CView& parent) {
  LoadGuiFonts();
  auto& caption = AddControl<CTextControl>(parent);
  CView& view = *caption.GetView();
  // Width and height are 0 because auto_size leaves them to the text.
  view.SetBounds(100, 400, 0, 0);
  view.SetForegroundColor(SK_ColorYELLOW);
  view.Options().auto_size = true;
  caption.font_size = 32;
  // Mixes Latin, Cyrillic, Japanese and Korean with an escape sequence in one string, so a single
  // caption needs glyphs for all of them. The hex escape ends at the bracket, which is not a hex
  // digit.
  caption.SetText(u"Français Русский 日本語 한국어 \x1B[1;31;0mWarning");
}

// Never returns: without a front end the board would halt.
void EFIAPI Start(EFI_EVENT, void*) {
  gConsolesReady.Close();
  const ApplicationTpl tpl;
  CRootControl& root = CRootControl::GetInstance();
  root.UseDisplay(*LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  root.GetScreenView().SetBackgroundColor(SK_ColorBLACK);
  CView* first = AddControl<Square>(*root.GetView(), 100).GetView();
  AddControl<Square>(*root.GetView(), 300);
  // Only the first square gets a timer, so the running trace has a single source.
  CTimerService::GetInstance().AddViewTimer(*first, 5, 0);

  AddCaption(*root.GetView());
  LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid);
  CRedrawManager::GetInstance().cursor_view = AddControl<CIconControl>(root.GetScreenView()).GetView();

  // The application keeps working with this local's address, which holds because Run is called in
  // the same scope. Its constructor reads the screen's size, so it must come after UseDisplay.
  Tablet tablet(root.GetScreenView());
  CApplication& application = CApplication::GetInstance();
  application.SetPointerSource(&tablet);
  application.FocusFirst();
  application.Run();
}

}  // namespace

// Tab is the only key given an action; any other reaches the squares as None.
KeyAction ActionOfKey(const KEY_RECORD& key) { return key.UnicodeChar == CHAR_TAB ? KeyAction::Tab : KeyAction::None; }
void ApplyFormChanges() {}
std::u16string ToolkitText(EFI_STRING_ID) { return {}; }

EFI_STATUS ToolkitScreenEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConsolesReady.CreateInGroup(board::kConsolesReadyGroup, TPL_CALLBACK, Start);
}
