#include "toolkit/widgets/edit_box.h"

#include "platform/text.h"
#include "resources/string_ids.h"
#include "toolkit/core/view.h"
#include "toolkit/host.h"

namespace {

constexpr SkColor kFill = 0x33ffffff;
constexpr int kBorderWidth = 2;                 // So that the accent of the focus shows plainly.
constexpr char16_t kRefusedCharacter = 0x2000;  // An owner's answer that means the same as 0.
constexpr uint8_t kPlusStep = 1;
constexpr uint8_t kMinusStep = 2;

bool IsHexLetter(char16_t c) { return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

CEditBox::CEditBox(CView& view) : CTextEditor(view) {
  frame.border_color = look.border_colors.normal;
  frame.fill_color = kFill;
  frame.border_width = kBorderWidth;
  view.SetShadow(true);
  view.SetFrameBorder(true);
  view.SetFrameFill(true);
}

void CEditBox::ApplyProperties(PropertyList properties) {
  CTextEditor::ApplyProperties(properties);
  if (FindProperty(properties, Property::AutoCommit)) auto_commit_ = true;
}

void CEditBox::SetDisplayValue(Value value) {
  const Ref view = GetView();
  TakeDisplayValue(std::move(value));
  typed_ = false;
  if (IsPassword()) {
    ShowEditText();
  } else {
    GetTextControl().SetText(text_.value_or(u""));
  }
  FitFrameToText();
}

void CEditBox::ShowEditText() {
  if (!edit_text_) return;
  GetTextControl().SetText(IsPassword() ? std::u16string(edit_text_->size(), kMaskChar) : *edit_text_);
}

void CEditBox::RefreshVisualState() {
  ShowStateColors(true);
  CWidget::RefreshVisualState();
}

void CEditBox::OnPointerUpOutside(const PointerEvent&) {
  if (IsDisabledOrHidden()) return;
  const Ref view = GetView();
  StopKeyboardOutside();
  CommitByLeaving();
  RefreshVisualState();
}

void CEditBox::OnClick(const PointerEvent&) {
  if (IsDisabledOrHidden()) return;
  const Ref view = GetView();
  KeyboardInput input = KeyboardInput::Any;
  if (edit_kind_ == ValueType::Text || IsPassword()) {
    input = KeyboardInput::Text;
  } else if (IsNumber()) {
    if (display_base_ == DisplayFormat::SignedDecimal || display_base_ == DisplayFormat::UnsignedDecimal) {
      input = KeyboardInput::Decimal;
    } else if (display_base_ == DisplayFormat::Hexadecimal) {
      input = KeyboardInput::Hexadecimal;
    }
  }
  StartOnScreenKeyboard(input);
  RefreshVisualState();
}

void CEditBox::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CEditBox::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  if (edit_text_ && edit_text_->empty() && text_) {
    RevertEditText();
    typed_ = false;
    ShowEditText();
  }
  CommitByLeaving();
  RefreshVisualState();
  StopOnScreenKeyboard();
}

void CEditBox::CommitByLeaving() {
  if (!auto_commit_ || !edited_) return;
  Enter();
  edited_ = false;
}

bool CEditBox::OnKey(KeyAction key) {
  const Ref view = GetView();
  bool handled = false;
  switch (key) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::Tab: handled = CWidget::OnKey(key); break;
    case KeyAction::Enter: handled = Enter(); break;
    case KeyAction::Plus:
    case KeyAction::Minus: handled = Step(key); break;
    case KeyAction::Backspace: handled = Erase(); break;
    case KeyAction::Space: handled = TypeSpace(); break;
    default: handled = Type(key); break;
  }
  // Also after a key that travels on, so that the box never shows other than what it holds.
  ShowEditText();
  return handled;
}

bool CEditBox::Enter() {
  if (!edit_text_) return false;
  const Ref view = GetView();
  // First, since the message box and the Down key take the focus, and leaving the box would commit again.
  edited_ = false;
  if (IsPassword()) {
    OfferDownToAncestors();
    if (TakesPasswordOnEnter(GetUserData())) SendEvent(WidgetEventType::Activated, *edit_text_);
  } else if (edit_kind_ == ValueType::Text) {
    if (edit_text_->size() >= min_length_ && edit_text_->size() <= max_length_) {
      SendEvent(WidgetEventType::Activated, *edit_text_);
    } else {
      RevertEditText();
    }
  } else if (IsNumber()) {
    CommitNumber();
  }
  StopOnScreenKeyboard();
  edited_ = false;
  // Leaving the box commits too, and a refused text must not stay on the screen then.
  ShowEditText();
  return true;
}

void CEditBox::OfferDownToAncestors() {
  for (Ref<CView> ancestor = GetView()->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor->OnKey(KeyAction::Down)) return;
  }
}

void CEditBox::CommitNumber() {
  const NumericRange* range = Range();
  const Value typed = ParseValueText(*edit_text_, edit_kind_, display_base_);
  const auto* number = std::get_if<uint64_t>(&typed);
  // Only a typed number has to have the length of the minimum; one that a value or a step made is whole.
  const bool long_enough = !typed_ || edit_text_->size() >= min_length_;
  if (!range || !number || !long_enough) return ReportInvalidInput();

  using Wide = __int128;
  const auto wide = [this](uint64_t bits) { return IsSigned() ? Wide{static_cast<int64_t>(bits)} : Wide{bits}; };
  const Wide minimum = wide(static_cast<uint64_t>(Limit(range->minimum)));
  const Wide maximum = wide(static_cast<uint64_t>(Limit(range->maximum)));
  Wide value = wide(*number);
  if (value < minimum || value > maximum) return ReportInvalidInput();
  if (range->step != 0) {
    // The distance from the minimum fits in 64 bits, so the remainder needs no division that the firmware cannot do.
    const uint64_t distance = static_cast<uint64_t>(value) - static_cast<uint64_t>(minimum);
    value -= Wide{distance % range->step};
  }

  const auto snapped = Format(static_cast<uint64_t>(value));
  if (snapped && snapped->size() <= max_length_) {
    text_ = *edit_text_ = *snapped;
    typed_ = false;
    ShowEditText();
  }
  edited_ = false;
  const Value committed = ParseValueText(*edit_text_, edit_kind_, display_base_);
  if (!HasCallback() || !GetView()->Options().focusable) return;
  SendEvent(WidgetEventType::Activated, committed);
  text_ = *edit_text_;
}

void CEditBox::ReportInvalidInput() {
  const Ref view = GetView();
  // The box may show another page, so the one to come back to is the one shown before it.
  MENU_NODE* page = GetShownPage();
  ShowMessageBox(str::kErrorTitle, str::kInvalidInputRange);
  ShowPage(page, GetUserData());
  edited_ = false;
  RevertEditText();
  typed_ = false;
}

bool CEditBox::Step(KeyAction key) {
  const Ref view = GetView();
  const bool up = key == KeyAction::Plus;
  if (IsPassword()) {
    const bool fits = edit_text_ && edit_text_->size() < max_length_;
    return GetLastKeyScan() == SCAN_NULL && fits && Type(key);
  }
  if (IsNumber() && text_) {
    SendEvent(WidgetEventType::AboutToEdit);
    const Value committed = ParseValueText(*text_, edit_kind_, display_base_);
    const auto* number = std::get_if<uint64_t>(&committed);
    const auto stepped = number ? Stepped(*number, up) : std::nullopt;
    const auto text = stepped ? Format(*stepped) : std::nullopt;
    if (text && text->size() <= max_length_) {
      text_ = *text;
      if (edit_text_) *edit_text_ = *text;
      typed_ = false;
      ShowEditText();
    }
    if (auto_commit_) Enter();
    return false;
  }
  if (edit_kind_ == ValueType::Text) {
    if (auto_commit_) {
      const uint8_t bit = up ? kPlusStep : kMinusStep;
      gEditStepKey |= bit;
      Enter();
      gEditStepKey &= static_cast<uint8_t>(~bit);
    } else {
      Type(KeyAction::Letter);
    }
  }
  return false;
}

std::optional<uint64_t> CEditBox::Stepped(uint64_t value, bool up) const {
  const NumericRange* range = Range();
  if (!range) return std::nullopt;
  using Wide = __int128;
  const auto wide = [this](uint64_t bits) { return IsSigned() ? Wide{static_cast<int64_t>(bits)} : Wide{bits}; };
  const Wide minimum = wide(static_cast<uint64_t>(Limit(range->minimum)));
  const Wide maximum = wide(static_cast<uint64_t>(Limit(range->maximum)));
  const Wide now = wide(value);
  const Wide next = up ? now + Wide{range->step} : now - Wide{range->step};
  if (next < minimum || next > maximum) return value;
  return static_cast<uint64_t>(next);
}

bool CEditBox::Erase() {
  if (!edit_text_ || edit_text_->empty()) return false;
  const Ref view = GetView();
  if (!edited_) SendEvent(WidgetEventType::AboutToEdit);
  edit_text_->pop_back();
  edited_ = typed_ = true;
  if (IsPassword()) SendEvent(static_cast<WidgetEventType>(KeyAction::Backspace), NumberValue(GetLastKeyChar()));
  return true;
}

bool CEditBox::TypeSpace() {
  if (edit_kind_ != ValueType::Text || !edit_text_ || edit_text_->size() >= max_length_) return false;
  edited_ = typed_ = true;
  edit_text_->push_back(u' ');
  return true;
}

bool CEditBox::Type(KeyAction key) {
  // A box without room for a single character has no text to type into.
  if (GetLastKeyScan() != SCAN_NULL || !edit_text_) return CWidget::OnKey(key);
  const bool replaces = auto_commit_ && !edited_;
  if (edit_text_->size() >= max_length_ && !replaces) return CWidget::OnKey(key);
  char16_t character = GetLastKeyChar();
  // Shift+Tab, Ctrl+Enter and their like carry control characters, which no setting holds.
  if (character < u' ') return false;

  const Ref view = GetView();
  SendEvent(WidgetEventType::AboutToEdit);
  if (replaces) edit_text_->clear();
  edited_ = true;
  if (IsPassword()) {
    character = AskOwner(key, character);
    if (character == 0 || character == kRefusedCharacter) return false;
  }
  Append(character);
  return true;
}

char16_t CEditBox::AskOwner(KeyAction key, char16_t character) {
  const Value answer = SendEvent(static_cast<WidgetEventType>(key), NumberValue(character));
  const auto* replaced = std::get_if<uint64_t>(&answer);
  return replaced ? static_cast<char16_t>(*replaced) : 0;
}

void CEditBox::Append(char16_t character) {
  if (!edit_text_ || edit_text_->size() >= max_length_) return;
  if (edit_kind_ == ValueType::Text || IsPassword()) {
    edit_text_->push_back(character);
    typed_ = true;
    return;
  }
  const bool hexadecimal = display_base_ == DisplayFormat::Hexadecimal;
  const bool decimal = display_base_ == DisplayFormat::SignedDecimal || display_base_ == DisplayFormat::UnsignedDecimal;
  if ((decimal || hexadecimal) && IsDigit(character)) {
    edit_text_->push_back(character);
  } else if (hexadecimal && IsHexLetter(character)) {
    edit_text_->push_back(Upper(character));
  } else {
    return;
  }
  typed_ = true;
}
