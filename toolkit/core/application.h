// The loop that runs every graphical screen. Each pass brings the screen up to date, takes at most one key and one
// state of the pointer, and runs the animations, the timers and the deferred updates.
#pragma once

#include <array>

#include "platform/protocols/key_code_input.h"
#include "toolkit/core/input_router.h"

struct POINTER_STATE {
  int32_t x = 0;
  int32_t y = 0;
  bool left = false;
  bool right = false;
  bool third = false;  // The pointer driver's report of a release.
  bool wheel_up = false;
  bool wheel_down = false;
};

class CPointerSource : public virtual WeakTarget {
 public:
  // Fails unless something has changed.
  virtual EFI_STATUS Poll(POINTER_STATE& state) = 0;
  // Once in each pass of the main loop.
  virtual void OnLoopPass() = 0;

 protected:
  ~CPointerSource() = default;
};

// While it is set, a modal loop ends after one pass.
inline bool gSinglePassModal = false;

class CApplication {
 public:
  static CApplication& GetInstance();

  void Run();
  void Quit() { quit_ = true; }
  bool IsQuitting() const { return quit_; }

  // For dialogs, from inside a handler. Pages are not switched and forms not changed meanwhile.
  void RunModalLoop();
  void ExitModalLoop() { modal_exit_ = true; }
  // Throws away the keys and the pointer's state that wait, running no handler: for a long job that shows its
  // progress while nothing may act on the screen.
  void DiscardInput();

  // The key behind the action that is being routed.
  const KEY_RECORD& LastKey() const { return key_; }
  bool HasKeyCodes() const { return key_code_input_ != nullptr; }

  void RegisterFocusable(CView& view, bool focusable) { router_.Focus().RegisterFocusable(view, focusable); }
  void FocusFirst() { router_.Focus().FocusFirst(); }
  void SetFocus(CView* view) { router_.Focus().SetFocus(view); }
  void ClearFocusList() { router_.Focus().Clear(!quit_); }

  void SetPointerSource(CPointerSource* source) { pointer_source_ = source; }
  SkIPoint PointerPosition() const { return position_; }
  // For drag trackers, which hear of the pointer after the router. False when there is no room for another.
  bool AddPointerListener(CPointerListener& listener);
  void RemovePointerListener(CPointerListener& listener);
  void ResetPointerListeners();
  // Ends a press or a drag without a click.
  void ReleasePointerCapture();

 private:
  enum class Button { None, Left, Right };

  CApplication();

  void DrawAndTakeInput();
  bool ReadKey();
  void DispatchKey();
  void PollPointer();
  void DispatchButtons(const POINTER_STATE& state);
  void Broadcast(void (CPointerListener::*event)(SkIPoint));

  CInputRouter& router_ = CInputRouter::GetInstance();
  bool quit_ = false;
  bool modal_exit_ = false;

  KEY_CODE_INPUT_PROTOCOL* key_code_input_;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_;
  KEY_RECORD key_{};

  Weak<CPointerSource> pointer_source_;
  std::array<Weak<CPointerListener>, 4> trackers_;
  SkIPoint position_{};
  Button held_ = Button::None;
};
