// The dialog of the text screen: a title, a wrapped message, and under it buttons or a progress bar.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/popups/popup.h"
#include "platform/protocols/key_code_input.h"
#include "platform/protocols/post_services.h"

// An answer is the index of a button. Esc gives kAnswerCancel whatever the buttons are.
inline constexpr UINT8 kAnswerCancel = 1;
inline constexpr UINT8 kNoAnswer = 0xFF;

// While setup runs, a box puts back what it covered when it is destroyed. During POST it stays on the screen.
class MessageBox {
 public:
  struct Content {
    std::u16string_view title;
    std::u16string_view message;
    UINT8 type = kMessageBoxNoButtons;
    UINT32 style = 0;
    std::u16string_view footer = {};              // Shown on the bottom border, unless there are buttons.
    std::span<const EFI_STRING_ID> buttons = {};  // For kMessageBoxCallerButtons: strings of the engine's package.
  };

  explicit MessageBox(const Content& content);
  ~MessageBox() { RestoreScreen(std::move(covered_)); }

  // Draws and flushes.
  void Draw() const;

  // The answer, when the key gives one.
  std::optional<UINT8> HandleKey(const KEY_RECORD& key);

  // Shows the box until it is answered.
  UINT8 Run();

  bool IsPlainMessage() const { return kind_ == kMessageBoxNoButtons; }

  void SetMessage(std::u16string_view message);
  void SetPercent(UINT64 percent);
  void LeaveOnScreen() { covered_.reset(); }

 private:
  size_t ButtonColumn(size_t index) const;
  bool ControlsFit() const;
  size_t ControlRows() const;

  void DrawMemo() const;
  void DrawButtons(size_t row) const;
  void DrawProgress(size_t row) const;

  UINT8 kind_;
  TextAlignment alignment_;
  Popup popup_;
  std::vector<std::u16string> memo_;
  std::vector<std::u16string> buttons_;
  std::u16string footer_;
  UINT8 selected_ = 0;
  size_t percent_ = 0;
  SavedScreen covered_;
};
