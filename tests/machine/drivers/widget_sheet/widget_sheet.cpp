// Shows the widget sheet in the real firmware and runs the toolkit's loop on it, with the keyboard and the tablet. The
// product's texts come with this driver's file. The trace names each cell and where it lies, for the test to look at.
#include "tests/toolkit/widget_sheet.h"
#include "board/events.h"
#include "engine/calendar.h"
#include "engine/text/hii_strings.h"
#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/pointer_driver.h"
#include "resources/images.h"
#include "tests/machine/drivers/tablet.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/host.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/icon_control.h"
#include "toolkit/widgets/widget_events.h"

namespace {

Event gConsolesReady;
EFI_HANDLE gImage = nullptr;

// The screen sizes that the setup is designed for, in the order of preference.
constexpr std::pair<UINT32, UINT32> kScreens[] = {{1024, 768}, {1024, 600}};

// Holds one page of the sheet at a time, and shows the next on Page Down, after the last the first again. The trace
// names each page and its cells as it is shown.
class SheetPages final : public CControl {
 public:
  using CControl::CControl;

  void Show(int page) {
    const Ref view = GetView();
    while (CView* sheet = view->GetLastChild()) view->RemoveChild(*sheet);
    page_ = page;
    const std::vector<widget_sheet::Cell> cells = widget_sheet::Build(*view, page);
    Trace("widget sheet: page %d\n", page + 1);
    for (size_t index = 0; index < cells.size(); ++index) {
      const widget_sheet::Cell& cell = cells[index];
      Trace("widget sheet: cell %u %u %d %d %d %d %s, %s\n", static_cast<unsigned>(index),
            static_cast<unsigned>(cell.act), cell.body.x(), cell.body.y(), cell.body.width(), cell.body.height(),
            cell.class_name, cell.state);
    }
    // The listing of a page closes with its count, so that a reader knows when it has all of it.
    Trace("widget sheet: page %d has %u cells\n", page + 1, static_cast<unsigned>(cells.size()));
    CApplication::GetInstance().FocusFirst();
  }

  // The widgets of the old page are still at work on the key, so the new page comes at the end of the loop's pass.
  void OnCommand(uint32_t code) override {
    if (code == command::kPageDown) next_->MarkDirty();
  }

 private:
  class NextPage final : public CListenerNode {
   public:
    explicit NextPage(SheetPages& pages) : pages_(pages) {}
    void Invoke() override { pages_.Show((pages_.page_ + 1) % widget_sheet::kPages); }

   private:
    SheetPages& pages_;
  };

  int page_ = 0;
  Ref<NextPage> next_ = new NextPage(*this);
};

void ChooseScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& screen) {
  for (const auto& [width, height] : kScreens) {
    for (UINT32 mode = 0; mode < screen.Mode->MaxMode; ++mode) {
      UINTN size = 0;
      EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
      if (EFI_ERROR(screen.QueryMode(&screen, mode, &size, &info))) continue;
      const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owned(info);
      if (info->HorizontalResolution == width && info->VerticalResolution == height &&
          !EFI_ERROR(screen.SetMode(&screen, mode))) {
        return;
      }
    }
  }
}

// The texts of the switches, the clock and the date popup are the product's.
void RegisterTexts() {
  void* list = nullptr;
  if (EFI_ERROR(LocateHiiProtocols()) ||
      EFI_ERROR(gBS->OpenProtocol(gImage, &EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, &list, gImage, nullptr,
                                  EFI_OPEN_PROTOCOL_GET_PROTOCOL))) {
    return;
  }
  gHiiDatabase->NewPackageList(gHiiDatabase, static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list), nullptr,
                               &gEngineHiiHandle);
}

// Never returns: without a front end the board would halt.
void EFIAPI Start(EFI_EVENT, void*) {
  gConsolesReady.Close();
  const ApplicationTpl tpl;
  auto& display = *LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  ChooseScreen(display);
  CRootControl& root = CRootControl::GetInstance();
  root.UseDisplay(display);
  CView& screen = root.GetScreenView();
  gHorizontalScale = static_cast<float>(screen.GetWidth()) / 1024;
  gVerticalScale = static_cast<float>(screen.GetHeight()) / 768;
  screen.SetBackgroundColor(widget_sheet::kBackground);

  RegisterTexts();
  LoadGuiFonts();
  LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid);
  auto& pages = AddControl<SheetPages>(*root.GetView());
  pages.GetView()->SetBounds(0, 0, screen.GetWidth(), screen.GetHeight());
  pages.Show(0);
  CRedrawManager::GetInstance().cursor_view = AddControl<CIconControl>(screen).GetView();

  Tablet tablet(screen);
  CApplication& application = CApplication::GetInstance();
  application.SetPointerSource(&tablet);
  Trace("widget sheet: running %dx%d\n", screen.GetWidth(), screen.GetHeight());
  application.Run();
}

}  // namespace

// What a setup page would do with the keys that the sheet uses.
KeyAction ActionOfKey(const KEY_RECORD& key) {
  switch (key.UnicodeChar) {
    case CHAR_TAB: return KeyAction::Tab;
    case CHAR_CARRIAGE_RETURN: return KeyAction::Enter;
    default: break;
  }
  switch (key.ScanCode) {
    case SCAN_UP: return KeyAction::Up;
    case SCAN_DOWN: return KeyAction::Down;
    case SCAN_LEFT: return KeyAction::Left;
    case SCAN_RIGHT: return KeyAction::Right;
    case SCAN_PAGE_DOWN: return KeyAction::PageDown;
    case SCAN_ESC: return KeyAction::Escape;
    default: return KeyAction::None;
  }
}

// The sheet has no setup around it: no pages, dialogs or on-screen keyboard.
void ApplyFormChanges() {}
MENU_NODE* GetShownPage() { return nullptr; }
void ShowPage(MENU_NODE*, uintptr_t) {}
void ShowMessageBox(EFI_STRING_ID, EFI_STRING_ID) {}
void ShowMessagePage(EFI_STRING_ID, EFI_STRING_ID, uint32_t) {}
bool TakesPasswordOnEnter(uintptr_t) { return false; }
void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }
bool TakeOptionChoice(UINT16) { return false; }
std::u16string ToolkitText(EFI_STRING_ID id) { return EngineText(id); }
unsigned DayOfWeek(const EFI_TIME& date) { return GetDayOfWeek(date); }

EFI_STATUS WidgetSheetEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  gImage = image;
  return gConsolesReady.CreateInGroup(board::kConsolesReadyGroup, TPL_CALLBACK, Start);
}
