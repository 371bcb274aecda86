#include "engine/popups/message_box.h"

#include <algorithm>

#include "engine/graphics/graphics_screen.h"
#include "engine/hooks.h"
#include "engine/popups/keys.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/text/text_layout.h"
#include "platform/print.h"
#include "resources/string_ids.h"

namespace {

constexpr size_t kMaxWidth = 45;
constexpr size_t kMaxButtonCells = 10;

// The two borders, and a blank inside each.
constexpr size_t kMargin = 4;

// The borders and the blank row above the message.
constexpr size_t kRowsAroundMemo = 3;

constexpr size_t kComplete = 100;

UINT8 AttributeOfStyle(UINT32 style) {
  switch (style & 0xFF) {
    case 1: return TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
    case 3: return TextAttribute(EFI_WHITE, EFI_GREEN);
    case 4:
    case kMessageStyleAlert: return TextAttribute(EFI_WHITE, EFI_RED);
    case 6:
    case 7: return TextAttribute(EFI_WHITE, EFI_LIGHTGRAY);
    default: return TextAttribute(EFI_WHITE, EFI_BLUE);
  }
}

TextAlignment AlignmentOfType(UINT8 type) {
  const auto alignment = static_cast<TextAlignment>(type >> 4);
  return alignment <= TextAlignment::Right ? alignment : TextAlignment::Center;
}

std::vector<EFI_STRING_ID> ButtonIds(UINT8 kind, std::span<const EFI_STRING_ID> callers) {
  switch (kind) {
    case kMessageBoxNoButtons:
    case kMessageBoxProgress: return {};
    case kMessageBoxOkCancel: return {str::kOk, str::kCancel};
    case kMessageBoxYesNo: return {str::kYes, str::kNo};
    case kMessageBoxCallerButtons: return {callers.begin(), callers.end()};
    default: return {str::kOk};
  }
}

// How many blocks of a bar of `cells` are lit. Each block stands for the same whole number of per cent.
size_t ProgressBlocks(size_t percent, size_t cells) {
  if (percent == kComplete) return cells;
  size_t blocks = cells;
  while (kComplete % blocks != 0 && (kComplete - 1) % blocks != 0 && (kComplete - 2) % blocks != 0) --blocks;
  const size_t step = kComplete / blocks;
  return std::min((percent + step - 1) / step, cells - 1);
}

}  // namespace

MessageBox::MessageBox(const Content& content)
    : kind_(content.type & 0x0F), alignment_(AlignmentOfType(content.type)), footer_(content.footer) {
  for (const EFI_STRING_ID id : ButtonIds(kind_, content.buttons)) {
    buttons_.emplace_back(CutToCells(EngineText(id), kMaxButtonCells));
  }

  popup_.attribute = AttributeOfStyle(content.style);
  popup_.title = content.title;
  popup_.width = std::max(WidestLine(content.message), TextCells(content.title)) + kMargin;
  if (TextCells(footer_) + kMargin > popup_.width) popup_.width = TextCells(footer_) + 2 * kMargin;
  popup_.width = std::min(popup_.width, kMaxWidth);
  while (popup_.width < kMaxWidth && !ControlsFit()) ++popup_.width;
  for (std::u16string& label : buttons_) label.resize(CharsFittingWidth(label, popup_.width / buttons_.size()));
  SetMessage(content.message);

  if (gPostStatus == PostStatus::InSetup) covered_ = SaveScreen();
  if (gPostStatus == PostStatus::Booting) {
    ClearGraphicsScreen();
    ClearScreen();
  }
}

void MessageBox::SetMessage(std::u16string_view message) {
  const size_t other_rows = kRowsAroundMemo + ControlRows();
  const size_t most_rows = gScreenRows - 2;
  memo_ = WrapString(message, popup_.width - 2);
  memo_.resize(std::min(memo_.size(), most_rows - other_rows));
  // The box never shrinks, since nothing would erase what it gave up.
  if (memo_.size() + other_rows > popup_.height) popup_.height = std::min(memo_.size() + other_rows + 1, most_rows);
}

void MessageBox::SetPercent(UINT64 percent) { percent_ = std::min<UINT64>(percent, kComplete); }

// From the box's left border.
size_t MessageBox::ButtonColumn(size_t index) const {
  if (kind_ == kMessageBoxCallerButtons) {
    const size_t slot = popup_.width / buttons_.size();
    return index * slot + (slot - std::min(slot, TextCells(buttons_[index]))) / 2;
  }
  if (buttons_.size() == 1) return popup_.width / 2;
  return std::max<size_t>((index + 1) * (popup_.width / 3), 2) - 2;
}

bool MessageBox::ControlsFit() const {
  if (kind_ == kMessageBoxProgress) return popup_.width >= TextCells(u"100%") + kMargin;
  size_t end = 0;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (ButtonColumn(i) <= end || TextCells(buttons_[i]) > popup_.width / buttons_.size()) return false;
    end = ButtonColumn(i) + TextCells(buttons_[i]);
  }
  return end < popup_.width;
}

// The separator and the row under it.
size_t MessageBox::ControlRows() const { return IsPlainMessage() ? 0 : 2; }

void MessageBox::Draw() const {
  popup_.Draw();
  DrawMemo();
  const ScreenArea box = popup_.Area();
  const size_t bottom = box.row + box.height - 1;
  if (!IsPlainMessage()) popup_.DrawSeparator(bottom - 2);
  DrawButtons(bottom - 1);
  if (kind_ == kMessageBoxProgress) DrawProgress(bottom - 1);
  if (IsPlainMessage() || kind_ == kMessageBoxProgress) popup_.DrawPopupText(footer_, bottom);
  FlushScreenBuffer();
}

void MessageBox::DrawMemo() const {
  const ScreenArea box = popup_.Area();
  size_t row = box.row + 2;
  for (const std::u16string& line : memo_) {
    DrawAlignedString(box.column + 1, box.column + box.width - 1, row++, alignment_, line, popup_.attribute);
  }
}

void MessageBox::DrawButtons(size_t row) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    DrawString(popup_.Area().column + std::max<size_t>(ButtonColumn(i), 1), row, buttons_[i],
               i == selected_ ? kHighlightAttribute : popup_.attribute);
  }
}

void MessageBox::DrawProgress(size_t row) const {
  const ScreenArea box = popup_.Area();
  const std::u16string bar(ProgressBlocks(percent_, box.width - 2), BLOCKELEMENT_FULL_BLOCK);
  DrawString(box.column + 1, row, bar, popup_.WithForeground(EFI_CYAN));
  const std::u16string figure = Format(u"%d%%", percent_);
  DrawString(box.column + box.width / 2 - figure.size() / 2, row - 1, figure, popup_.attribute);
}

std::optional<UINT8> MessageBox::HandleKey(const KEY_RECORD& key) {
  switch (MapKeyToActionHook(key)) {
    case KeyAction::Left:
      if (selected_ > 0) --selected_;
      break;
    case KeyAction::Right:
      if (selected_ + 1u < buttons_.size()) ++selected_;
      break;
    case KeyAction::Enter:
      if (!IsPlainMessage()) return selected_;
      break;
    case KeyAction::Escape: return kAnswerCancel;
    default: break;
  }
  return std::nullopt;
}

UINT8 MessageBox::Run() {
  for (;;) {
    Draw();
    const auto key = ReadKeyWithTimeout();
    if (const auto answer = key ? HandleKey(*key) : std::nullopt) return *answer;
  }
}
