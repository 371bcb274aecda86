/*
 * Sets up the simulated screen, the pointer source and the form data for a dialog test, builds a
 * plain page and the dialog pages, and starts the product's loop; the destructor frees the pages
 * and resets globals. A test body therefore begins with the plain page shown and the loop already
 * running. It queues calls into that loop, sends keys or clicks to the simulated machine, lets
 * simulated time pass and reads the result back from a page's node tree. Clicks come in through
 * the pointer driver, whose reports reach the application only when they change.
 */
#include "tests/gui/dialogs/dialog_fixture.h"

#include "gui/dialogs/dialog_looks.h"
#include "gui/menu/binding.h"
#include "resources/string_ids.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/widgets/text_widget.h"

namespace {

constexpr UINT32 kHomeKey = 1;
constexpr UINT32 kHomeTextKey = 2;

constexpr PAGE_RECORD kHomePage[] = {
    {nullptr, kNoText, ValueType::None, WidgetKind::PageContainer, 0, 1, kHomeKey},
    {nullptr, str::kEnabled, ValueType::Text, WidgetKind::Label, 1, 2, kHomeTextKey},
};

constexpr LAYOUT_PROPERTY kHomeLayout[] = {
    {kHomeKey, {Property::Width, 1024}},
    {kHomeKey, {Property::Height, 768}},
    {kHomeKey, {Property::Background, 0xff101820}},
    EndOfNode(kHomeKey),
    {kHomeTextKey, {Property::Left, 40}},
    {kHomeTextKey, {Property::Top, 40}},
    {kHomeTextKey, {Property::Width, 300}},
    {kHomeTextKey, {Property::Height, 30}},
    {kHomeTextKey, {Property::TextColor, 0xffd6e3ea}},
    EndOfNode(kHomeTextKey),
    kEndOfLayout,
};

PageItemChoice HomeItem(const PAGE_RECORD&) { return {.subtype = graphical_item::kText}; }

}  // namespace

DialogTest::DialogTest() {
  EXPECT_TRUE(CRootControl::GetInstance().UseDisplay(*machine.screen->Protocol()));
  CView& screen = CRootControl::GetInstance().GetScreenView();
  screen.SetBackgroundColor(0xff101820);
  cursor = CView::Create(&screen);
  cursor->SetBounds(0, 0, 8, 8);
  cursor->SetBackgroundColor(SK_ColorWHITE);
  CRedrawManager::GetInstance().cursor_view = cursor.Get();
  // The driver can be used here because the class declares it after the machine, so its lookup
  // runs once the product is loaded.
  driver_->SetRange(driver_, 0, 0, screen.GetWidth(), screen.GetHeight());
  driver_->Open(driver_, kAllPointingDevices);
  application.SetPointerSource(this);

  // The form set must be published before the setup data is read, and the caches come last because
  // they are built from that data.
  forms = machine.hii.Add(dialogs_forms::kPackageList, nullptr);
  EXPECT_EQ(InitHiiSetupData(), EFI_SUCCESS);
  EXPECT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_EQ(BuildVariableCache(), EFI_SUCCESS);

  CView& root = *CRootControl::GetInstance().GetView();
  layer = CView::Create(&root);
  layer->SetBounds(0, 0, root.GetWidth(), root.GetHeight());
  gPageLayer = layer.Get();

  gHorizontalScale = static_cast<float>(screen.GetWidth()) / dialog_look::kScreenWidth;
  gVerticalScale = static_cast<float>(screen.GetHeight()) / dialog_look::kScreenHeight;
  home = BuildPageNodes(home_nodes, kHomePage, kHomeLayout, HomeItem);
  gCurrentPage = home;
  gCurrentItem = nullptr;
  BuildDialogPages();
  // The loop keeps running, so it is handed to the simulated firmware instead of being called
  // here, where it would block the constructor.
  machine.firmware.Start([this] {
    ShowPage(home, nullptr);
    application.Run();
  });
  Settle();
}

// Widgets are destroyed while their nodes still exist, then the tree is freed. The globals outlive
// the fixture, so without the resets the next test would start with pointers to freed pages and a
// timer noted as started.
DialogTest::~DialogTest() {
  FreeDialogPages();
  if (home) {
    DestroyNodeWidgets(*home);
    FreeNodeTree(home);
  }
  gHorizontalScale = 1;
  gVerticalScale = 1;
  gShownPage = nullptr;
  gShownPageItem = nullptr;
  gCurrentPage = nullptr;
  gPageTimerStarted = false;
  gPageTimer = TimerHandle::None;
}

// Returns without waiting for the call, so whatever the call captures by reference must live until
// it is done.
void DialogTest::Run(std::function<void()> call) {
  shots_.push_back(std::make_unique<OneShot>(std::move(call)));
  shots_.back()->Start();
}

// Depth-first search that starts with the page itself; the first match wins, and a null page gives
// null.
MENU_NODE* DialogTest::Node(MENU_NODE* page, UINT32 own_id) {
  if (!page) return nullptr;
  if (page->record_id == own_id) return page;
  for (MENU_NODE* child = page->first_child; child; child = child->next) {
    if (MENU_NODE* found = Node(child, own_id)) return found;
  }
  return nullptr;
}

// A missing node or widget gives a marker text, so a comparison fails readably instead of
// crashing.
std::string DialogTest::Shown(MENU_NODE* page, UINT32 own_id) {
  MENU_NODE* node = Node(page, own_id);
  CWidget* widget = node ? node->widget.Get() : nullptr;
  if (!widget) return "<no widget>";
  const auto* text = std::get_if<std::u16string>(&widget->GetDisplayValue());
  return text ? Narrow(*text) : "<no text>";
}

// One hidden ancestor is enough to hide a view, and a view without a parent counts as not shown.
bool DialogTest::Visible(MENU_NODE* page, UINT32 own_id) {
  MENU_NODE* node = Node(page, own_id);
  CView* view = node ? node->View() : nullptr;
  for (CView* step = view; step; step = step->GetParent()) {
    if (!step->IsVisible()) return false;
  }
  return view && view->GetParent();
}

sim::Position DialogTest::Middle(MENU_NODE* page, UINT32 own_id) {
  MENU_NODE* node = Node(page, own_id);
  return Middle(node ? node->View() : nullptr);
}

// A missing view gives the corner of the screen, so a click on it does not fail by itself but
// lands at 0, 0.
sim::Position DialogTest::Middle(const CView* view) {
  if (!view) return {0, 0};
  return {view->GetAbsoluteX() + view->GetWidth() / 2, view->GetAbsoluteY() + view->GetHeight() / 2};
}

void DialogTest::Click(MENU_NODE* page, UINT32 own_id) {
  machine.pointer->Click(Middle(page, own_id));
  Settle();
}

std::string DialogTest::SavePng(const std::string& name) {
  Settle();
  return machine.screen->SavePng("dialog_" + name);
}

// The handle is compared too, because question ids are unique only within a form set.
const ControlPtr& DialogTest::Question(EFI_QUESTION_ID id) const {
  for (const PAGE_INFO& page : gSetupData.pages) {
    for (const ControlPtr& control : page.controls) {
      if (page.hii_handle == forms && control->IsQuestion(id)) return control;
    }
  }
  throw std::runtime_error("no such question");
}

// The position is written even when nothing has changed; the return value alone tells the caller
// whether there is news. The wheel amount is dropped, since wheel steps are taken from the button
// value.
EFI_STATUS DialogTest::Poll(POINTER_STATE& state) {
  INT32 wheel = 0;
  PointerButtons buttons{};
  driver_->Update(driver_);
  driver_->GetPosition(driver_, &state.x, &state.y, &wheel);
  driver_->GetButtons(driver_, &buttons);
  const std::tuple report(state.x, state.y, buttons);
  if (std::exchange(last_report_, report) == report) return EFI_NOT_READY;
  state.left = buttons == PointerButtons::PrimaryHeld;
  state.right = buttons == PointerButtons::SecondaryHeld;
  state.third = buttons == PointerButtons::Released;
  state.wheel_up = buttons == PointerButtons::WheelUp;
  state.wheel_down = buttons == PointerButtons::WheelDown;
  return EFI_SUCCESS;
}
