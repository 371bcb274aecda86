// The session itself: its root views and shared pages, the swap of the POST services' dialogs, the first page, and
// the engine's data prepared for editing.
#include "gui/session/session.h"

#include <utility>

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/events.h"
#include "engine/forms/merge.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/text/language.h"
#include "engine/values/callbacks.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/easy/easy_page.h"
#include "gui/easy/easy_state.h"
#include "gui/events/menu_events.h"
#include "gui/favorites/favorites.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/tabs.h"
#include "gui/menu/binding.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "gui/pages/front_pages.h"
#include "gui/session/outside.h"
#include "gui/session/session_steps.h"
#include "gui/system/system_info.h"
#include "platform/debug.h"
#include "platform/hob.h"
#include "platform/print.h"
#include "platform/protocols/post_milestones.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/setup.h"
#include "toolkit/core/application.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/host.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/icon_control.h"
#include "toolkit/text/tooltip.h"
#include "toolkit/widgets/widget.h"

bool gHideLogo = false;
MENU_NODE gBackdropPage;

namespace {

// When it reads 0, or is absent, the user has not removed every favourite, and the default ones come back.
constexpr CHAR16 kFavoritesClearedName[] = u"CheckFavDelAll";
constexpr EFI_GUID kFavoritesClearedGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

constexpr EFI_STATUS_CODE_VALUE kUserSetupCode = EFI_SOFTWARE_DXE_BS_DRIVER | 0x0007;

// One row taller than the screen, so that no edge of a page beneath shows at the bottom.
constexpr UINT32 kBackdropKey = 4352;
constexpr UINT32 kBlack = 0xff000000;
constexpr LAYOUT_PROPERTY kBackdropLayout[] = {
    {kBackdropKey, {Property::Left, 0}},
    {kBackdropKey, {Property::Top, 0}},
    {kBackdropKey, {Property::Width, 1024}},
    {kBackdropKey, {Property::Height, 786}},
    {kBackdropKey, {Property::Background, kBlack}},
    EndOfNode(kBackdropKey),
    kEndOfLayout,
};

std::unique_ptr<MENU_ITEM> gBackdropItem;
bool gPostServicesReplaced = false;

// A byte of "Setup" beyond what is stored reads 0.
UINT8 SetupByteAt(Bytes setup, size_t offset) { return offset < setup.size() ? setup[offset] : 0; }

UINT8 StoredSetupByte(size_t offset) {
  const auto stored = ReadVariable(kSetupVariableName, kSetupVariableGuid);
  return stored ? SetupByteAt(*stored, offset) : 0;
}

UINT8 CachedSetupByte(size_t offset) {
  const auto index = FindVariable(kSetupVariableName, kSetupVariableGuid);
  return index ? SetupByteAt(GetCachedVariable(*index), offset) : 0;
}

void BuildBackdrop() {
  gBackdropItem = std::make_unique<MENU_ITEM>(MENU_ITEM{.category = ItemCategory::Graphical});
  gBackdropPage.item = gBackdropItem.get();
  gBackdropPage.widget_kind = WidgetKind::PageContainer;
  gBackdropPage.node_key = kBackdropKey;
  gBackdropPage.dirty = dirty::kValue;
  gBackdropPage.widget = nullptr;
  FreePropertyList(gBackdropPage.properties);
  ApplyPropertyTable(gBackdropPage, kBackdropLayout);
}

// The tooltip and the cursor float above every page, so they are children of the screen view and live for good.
void AddFloatingViews() {
  CRootControl& root = CRootControl::GetInstance();
  CRedrawManager& redraw = CRedrawManager::GetInstance();
  CView& screen = root.GetScreenView();
  gPageLayer = root.GetView();
  if (!root.tooltip) root.tooltip = &AddControl<CTooltip>(screen);
  redraw.tooltip_view = root.tooltip->GetView();
  if (!root.cursor) root.cursor = &AddControl<CIconControl>(screen);
  CView& cursor = *root.cursor->GetView();
  cursor.SetLeft(static_cast<int>(gScreenWidth / 2));
  cursor.SetTop(static_cast<int>(gScreenHeight / 2));
  redraw.cursor_view = &cursor;
}

EFI_STATUS EFIAPI IgnorePostProgress(UINTN, UINTN, UINTN, UINTN, UINTN) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI IgnorePostProgressStep() { return EFI_SUCCESS; }

void UseGraphicalPostDialogs() {
  auto* const post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  gPostServicesReplaced = post != nullptr;
  if (!post) return;
  post->ShowPostMenu = ShowGraphicalPostMenu;
  post->ShowPostMessageBox = ShowMessageBoxTexts;
  post->ShowPostInfoBox = ShowGraphicalInfoBox;
  post->StartPostProgress = IgnorePostProgress;
  post->AdvancePostProgress = IgnorePostProgressStep;
}

void UseTextPostDialogs() {
  auto* const post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!gPostServicesReplaced || !post) return;
  post->ShowPostMenu = ShowPostMenu;
  post->ShowPostMessageBox = ShowPostMessageBox;
  post->StartPostProgress = StartPostProgress;
  post->AdvancePostProgress = AdvancePostProgress;
  post->ShowPostInfoBox = ShowPostInfoBox;
  gPostServicesReplaced = false;
}

bool IsFlashBootMode() {
  const EFI_BOOT_MODE mode = GetBootMode();
  return mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE;
}

// The engine's side of the first entry. Its status ends the session when it is an error.
EFI_STATUS PrepareEngineData() {
  gEnterSetup = false;
  SignalSetupEnter();
  if (const EFI_STATUS status = InitHiiSetupData(); EFI_ERROR(status)) return status;
  BroadcastControlCallback(CALLBACK_ACTION_FORM_OPEN);
  if (const EFI_STATUS status = BuildDefaultCaches(); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = BuildVariableCache(&gOptimalDefaults); EFI_ERROR(status)) return status;
  BroadcastControlCallback(CALLBACK_ACTION_RETRIEVE);
  if (gSessionLanguage.empty()) gSessionLanguage = gPlatformLangCache;

  FormsProcessedHook();
  SetupVariablesReadyHook();
  if (const auto keyed = FindKeyedVariable()) SetVariableValue(*keyed, 0, BytesOf(UINT16{0}));
  if (gSessionStartValues.empty()) {
    for (VariableIndex index = 0; index < VariableCount(); ++index) {
      gSessionStartValues.push_back(GetCachedVariable(index));
    }
  }

  InitSystemInformation();
  BuildEasyPageData();
  BuildAdvancedFrame();
  if (ReadVariableAs<UINT8>(kFavoritesClearedName, kFavoritesClearedGuid).value_or(0) == 0) BuildDefaultFavorites();
  LoadFavorites();
  return EFI_SUCCESS;
}

// The start form's tab and its page. Another driver's own forms, which SendForm shows alone, have no start form: then
// the frame's first tab opens, its page built now when it was not built beforehand.
struct StartTab {
  EFI_FORM_ID form_id = frame_form::kStartTab;
  MENU_NODE* page = nullptr;
};

StartTab FindStartTab() {
  if (MENU_NODE* page = FindPageNodeByFormId(frame_form::kStartTab)) return {frame_form::kStartTab, page};
  const std::vector<MENU_NODE*> tabs = TabNodes();
  const TAB_ITEM_DATA* first = tabs.empty() ? nullptr : TabDataOf(*tabs.front()->item);
  if (!first) return {};
  BuildSetupPageTree(first->own_page, first->own_page + 1);
  return {first->form_id, FindPageNode(first->own_page)};
}

// Which forms the frame offers as tabs: the setup's own, or only those of the driver that called SendForm.
void TraceTabs() {
  std::string forms;
  for (const MENU_NODE* tab : TabNodes()) {
    if (const TAB_ITEM_DATA* data = tab->HasItem() ? TabDataOf(*tab->item) : nullptr) {
      forms += FormatAscii(" %u", data->form_id);
    }
  }
  Trace("graphical setup: tabs of forms%a\n", forms.c_str());
}

// The frame gets its widgets before any engine page has a tree, and the start tab's page gets its own when its tab
// opens it: the first frame costs only what it shows, and each page's widgets are made once.
void ShowStartTab() {
  TraceTabs();
  gCurrentPage = gAdvancedFrame;
  gCurrentItem = gAdvancedFrame->HasItem() ? gAdvancedFrame->item : nullptr;
  ShowPage(gAdvancedFrame, static_cast<MENU_ITEM*>(nullptr));
  if (const PAGE_INFO* page = FindPageByFormId(frame_form::kStartTab)) BuildSetupPageTree(*page);
  const StartTab start = FindStartTab();
  if (start.page) {
    gShownEnginePage = start.page;
    if (start.page->HasItem()) gCurrentPageId = start.page->item->page_id;
  }
  HideTabPages();
  SelectTabByFormId(start.form_id);
  // A tab that held the focus already has not opened its page.
  if (start.page && start.page->HasItem() && !start.page->View()) OpenSetupPage(start.page->item->page_id);
  gCurrentFormId = start.form_id;
  if (CView* view = start.page ? start.page->View() : nullptr) {
    view->SetVisible(true);
    view->BringToFront();
    if (CView* first = CView::FindNextFocusable(view->GetFirstChild())) CApplication::GetInstance().SetFocus(first);
  }
  gAdvancedReturnItem = gCurrentItem;
}

}  // namespace

void SignalSetupEnter() {
  if (gSetupEnterSignalled) return;
  SignalProtocolGuid(kSetupEnteringGuid);
  gSetupEnterSignalled = true;
  SetupEntryHook();
  if (gPostStatus == PostStatus::EnteringSetup || gPostStatus == PostStatus::InSetup) {
    if (auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) SelectWideGraphicsMode(*display);
  }
  SignalProtocolGuid(kSetupEnteringGuid);
  ReportStatusCode(EFI_PROGRESS_CODE, kUserSetupCode);
}

// The pages get their widgets when they are first shown (ShowPage): each fills the screen, so one made beforehand would
// only be drawn beneath the page in front.
void BuildSessionPages() {
  BuildFrontPage();
  BuildMessageBoxPage();
  BuildBootOrderPage();
  BuildPasswordPage();
  BuildBootNowPage();
  BuildOptionPopupPage();
  BuildProgressPage();
  BuildBackdrop();
}

void ReleaseSessionPages() {
  FreeEasyPage();
  FreeAdvancedFrame();
  FreeDialogPages();
  DestroyNodeWidgets(gBackdropPage);
  FreePropertyList(gBackdropPage.properties);
  gBackdropPage.item = nullptr;
  gBackdropItem.reset();
  // What is left under the page layer belongs to pages that are made afresh at the next entry.
  if (CView* layer = gPageLayer.Get()) {
    for (const Ref<CView>& child : layer->Children()) layer->RemoveChild(*child);
  }
  CApplication::GetInstance().ClearFocusList();
  gShownPage = nullptr;
  gShownPageItem = nullptr;
  gCurrentPage = nullptr;
  gCurrentItem = nullptr;
  gPageTimerStarted = false;
  gPageTimer = TimerHandle::None;
}

EFI_STATUS RunGraphicalSession() {
  gSessionStatus = EFI_SUCCESS;
  AddFloatingViews();
  BuildSessionPages();
  LoadGuiFonts();
  UseGraphicalPostDialogs();

  if (gPostStatus == PostStatus::BootMenu) {
    gEnterSetup = false;
    RunPostBootMenu();
    gEnterSetup = true;
  }
  gPostStatus = PostStatus::InSetup;

  if (IsFlashBootMode()) {
    StartQyFlash(0, 0, 0);
  } else {
    EnterGraphicalSession();
  }
  if (!EFI_ERROR(gSessionStatus)) {
    if (ReadVariableAs<UINT8>(kEnterUpdateName, kEnterUpdateGuid).value_or(0) == 1) StartQyFlash(0, 0, 0);
    Trace("graphical setup: running %ux%u\n", gScreenWidth, gScreenHeight);
    CRedrawManager& redraw = CRedrawManager::GetInstance();
    redraw.frame_trace = "graphical setup";
    redraw.input_ticks = std::exchange(gSetupKeyTicks, 0);
    CApplication::GetInstance().Run();
    redraw.frame_trace = nullptr;
  }
  UseTextPostDialogs();
  return gSessionStatus;
}

void EnterGraphicalSession() {
  gHideLogo = StoredSetupByte(offsetof(SETUP_VARIABLE, hide_logo)) != 0;
  ShowPage(&gBackdropPage, static_cast<MENU_ITEM*>(nullptr));
  if (!gSessionPrepared) {
    gSessionStatus = PrepareEngineData();
    if (EFI_ERROR(gSessionStatus)) {
      // Nothing could be shown that ends the session, so it ends here; a loop that runs already stops.
      Trace("graphical setup: the setup data cannot be prepared: %r\n", gSessionStatus);
      CApplication::GetInstance().Quit();
      return;
    }
  }
  gSessionPrepared = true;

  if (gAdvancedFrame) {
    ShowStartTab();
    Trace("graphical setup: first page: form %u\n", gCurrentFormId);
  } else {
    Trace("graphical setup: first page: backdrop\n");
  }
  if (CachedSetupByte(offsetof(SETUP_VARIABLE, start_in_easy_mode))) ShowEasyPage();
}

void LeaveGraphicalSession() {
  if (GetOnScreenKeyboard()) StopOnScreenKeyboard();
  if (gPlatformLangCache != gSessionLanguage) {
    gPlatformLangCache = gSessionLanguage;
    RefreshStaticPages();
  }
}
