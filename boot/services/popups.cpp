// The POST services that show a popup: the provider's if there is one, else our own on the text screen.

#include <algorithm>
#include <memory>

#include "boot/post_services.h"
#include "boot/services/ui_provider.h"
#include "engine/events.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/popups/keys.h"
#include "engine/popups/menu.h"
#include "engine/popups/message_box.h"
#include "engine/popups/text_form.h"
#include "engine/post_status.h"
#include "platform/owners.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxCallerButtons = 4;
constexpr UINT64 kTicksPerSecond = 10'000'000;

// Puts the text POST screen back at the end of a scope, with the small logo that only its pixels hold.
class TextPostScreenKeeper {
 public:
  TextPostScreenKeeper() {
    if (gPostStatus != PostStatus::TextScreen) return;
    pixels_ = ReadGraphicsScreen();
    if (pixels_) page_ = SaveScreen();
  }

  ~TextPostScreenKeeper() {
    if (!pixels_ || gPostStatus != PostStatus::TextScreen) return;
    RestoreScreen(std::move(page_));
    WriteGraphicsScreen(*pixels_);
  }

 private:
  std::optional<PixelImage> pixels_;
  SavedScreen page_;
};

struct TimedBox {
  static void EFIAPI Expire(EFI_EVENT, void* self) { delete static_cast<TimedBox*>(self); }

  MessageBox box;
  Event timer;
};

// Any key ends a plain message, and one of `keys` any box, without giving an answer.
UINT8 RunWithHotKeys(MessageBox& box, std::span<const POST_HOT_KEY> keys, POST_HOT_KEY* key_pressed) {
  for (;;) {
    box.Draw();
    const auto key = ReadKeyWithTimeout();
    if (!key) continue;
    const auto answer = box.HandleKey(*key);
    const auto hot_key = std::ranges::find_if(keys, [&](const POST_HOT_KEY& hot) { return MatchesHotKey(*key, hot); });
    if (hot_key != keys.end() && key_pressed) *key_pressed = *hot_key;
    if (answer || hot_key != keys.end() || box.IsPlainMessage()) return answer.value_or(kNoAnswer);
  }
}

EFI_STATUS OpenInfoBox(const CHAR16* title, const CHAR16* message, const CHAR16* footer, void** handle) {
  if (!handle) return EFI_INVALID_PARAMETER;
  auto* box = new MessageBox({.title = BoundedText(title),
                              .message = BoundedText(message),
                              .type = kMessageBoxProgress,
                              .footer = BoundedText(footer)});
  *handle = box;
  box->Draw();
  return EFI_SUCCESS;
}

EFI_STATUS UpdateInfoBox(void** handle, const CHAR16* message, UINTN percent, POST_HOT_KEY* key_pressed) {
  if (!handle || !*handle) return EFI_UNSUPPORTED;
  auto& box = *static_cast<MessageBox*>(*handle);
  box.SetPercent(percent);
  if (message) box.SetMessage(message);
  box.Draw();
  if (const auto key = ReadKeyWithTimeout(); key && key_pressed) *key_pressed = HotKeyOf(*key);
  return EFI_SUCCESS;
}

EFI_STATUS CloseInfoBox(void** handle) {
  if (!handle) return EFI_INVALID_PARAMETER;
  delete static_cast<MessageBox*>(std::exchange(*handle, nullptr));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI ShowPostMessageBox(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* answer) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (const auto* provider = BindPostUiProvider()) return provider->UiShowMessageBox(title, message, type, answer);

  const TextPostScreenKeeper keeper;
  const UINT8 chosen = MessageBox({.title = BoundedText(title), .message = BoundedText(message), .type = type}).Run();
  if (answer) *answer = chosen;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowPostTimedMessageBox(const CHAR16* title, const CHAR16* message, UINTN seconds, EFI_EVENT* timer) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (const auto* provider = BindPostUiProvider()) {
    return provider->UiShowTimedMessageBox(title, message, seconds, timer);
  }

  std::unique_ptr<TimedBox> timed(
      new TimedBox{MessageBox({.title = BoundedText(title), .message = BoundedText(message)}), Event()});
  timed->box.Draw();
  if (seconds == 0) {
    timed->box.LeaveOnScreen();
    return EFI_SUCCESS;
  }
  const EFI_STATUS status =
      CreateTimerEvent(timed->timer, TimedBox::Expire, timed.get(), TimerRelative, seconds * kTicksPerSecond);
  if (EFI_ERROR(status)) return status;
  if (timer) *timer = timed->timer.Get();
  timed.release();  // The timer owns it now.
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, POST_MENU_ITEM* items,
                               UINT16 count, UINT16* selection) {
  if (!gST->ConOut || gPostStatus < PostStatus::FlowStarted) return EFI_NOT_READY;
  if (const auto* provider = BindPostUiProvider()) {
    return provider->UiShowMenu(package, title, help, items, count, selection);
  }
  return RunPopupMenu(package, title, help, items, count, selection);
}

EFI_STATUS EFIAPI ShowPostMessageBoxEx(const CHAR16* title, const CHAR16* message, const CHAR16* footer, UINT32 style,
                                       UINT8 type, const EFI_STRING_ID* buttons, UINT16 button_count,
                                       const POST_HOT_KEY* keys, UINT16 key_count, UINT8* answer,
                                       POST_HOT_KEY* key_pressed) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (const auto* provider = BindPostUiProvider()) {
    return provider->UiShowMessageBoxEx(title, message, footer, style, type, buttons, button_count, keys, key_count,
                                        answer, key_pressed);
  }

  if (!gST->ConIn) return EFI_NOT_READY;
  const bool callers_buttons = type == kMessageBoxCallerButtons;
  if (!title || !message || (!buttons && (callers_buttons || button_count != 0)) || (!keys && key_count != 0)) {
    return EFI_INVALID_PARAMETER;
  }
  if (callers_buttons && button_count > kMaxCallerButtons) return EFI_UNSUPPORTED;

  MessageBox box({title, message, type, style, BoundedText(footer), {buttons, button_count}});
  if (style & kMessageStyleClearScreen) ClearScreen();
  const UINT8 chosen = RunWithHotKeys(box, {keys, key_count}, key_pressed);
  if (answer) *answer = chosen;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowPostInfoBox(InfoBoxOperation operation, const CHAR16* title, const CHAR16* message,
                                  const CHAR16* footer, UINTN percent, void** box, POST_HOT_KEY* key_pressed) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (const auto* provider = BindPostUiProvider()) {
    return provider->UiShowInfoBox(operation, title, message, footer, percent, box, key_pressed);
  }
  switch (operation) {
    case InfoBoxOperation::Open: return OpenInfoBox(title, message, footer, box);
    case InfoBoxOperation::Update: return UpdateInfoBox(box, message, percent, key_pressed);
    case InfoBoxOperation::Close: return CloseInfoBox(box);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowPostTextEntryForm(EFI_HII_HANDLE package, EFI_STRING_ID title, POST_TEXT_ENTRY_ITEM* items,
                                        UINT16 count, POST_TEXT_VALIDATOR validator) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (const auto* provider = BindPostUiProvider()) {
    return provider->UiShowTextEntryForm(package, title, items, count, validator);
  }
  if (!package) return EFI_UNSUPPORTED;
  if (!items) return EFI_INVALID_PARAMETER;
  const ApplicationTpl waiting_allowed;
  return RunTextEntryForm(package, title, {items, count}, validator);
}
