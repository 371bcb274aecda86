#include "engine/values/callbacks.h"

#include "engine/forms/package_changes.h"
#include "engine/host.h"
#include "engine/installed_passwords.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "engine/values/action_requests.h"
#include "engine/values/driver_calls.h"
#include "engine/values/questions.h"
#include "engine/variables/cache.h"

namespace {

// A note names its question's place, so that one left over from a change that failed cannot reach another question.
struct NotedValue {
  ValuePlace place;
  Buffer value;
};
std::optional<NotedValue> gOldValue;
std::optional<NotedValue> gTypedPassword;

std::optional<Buffer> TakeNote(std::optional<NotedValue>& note, const std::optional<ValuePlace>& place) {
  const auto taken = std::exchange(note, std::nullopt);
  return taken && taken->place == place ? std::optional(taken->value) : std::nullopt;
}

std::optional<ValuePlace> CallbackPlace(const CONTROL_INFO* control) {
  return control && (control->flags & CONTROL_FLAG_CALLBACK) ? GetValuePlace(*control) : std::nullopt;
}

std::optional<EFI_BROWSER_ACTION> BrowserActionOf(CALLBACK_ACTION action) {
  switch (action) {
    case CALLBACK_ACTION_CHANGE: return EFI_BROWSER_ACTION_CHANGING;
    case CALLBACK_ACTION_RETRIEVE: return EFI_BROWSER_ACTION_RETRIEVE;
    case CALLBACK_ACTION_FORM_OPEN: return EFI_BROWSER_ACTION_FORM_OPEN;
    case CALLBACK_ACTION_FORM_CLOSE: return EFI_BROWSER_ACTION_FORM_CLOSE;
    case CALLBACK_ACTION_DEFAULT_STANDARD: return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case CALLBACK_ACTION_DEFAULT_MANUFACTURING: return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
  }
  return std::nullopt;
}

IfrOp KindOf(const CONTROL_INFO& control) { return ByteReader(control.Opcode()).Read<EFI_IFR_OP_HEADER>().OpCode; }

// Nothing for a statement that a driver is not told about.
std::optional<IfrType> ValueTypeOf(const CONTROL_INFO& control) {
  switch (KindOf(control)) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
      return static_cast<IfrType>(ByteReader(control.Opcode()).Read<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
    case IfrOp::Checkbox: return IfrType::Boolean;
    case IfrOp::Password:
    case IfrOp::String: return IfrType::String;
    case IfrOp::Action: return IfrType::Other;
    case IfrOp::Ref: return IfrType::Ref;
    case IfrOp::Date: return IfrType::Date;
    case IfrOp::Time: return IfrType::Time;
    case IfrOp::OrderedList: return IfrType::Buffer;
    default: return std::nullopt;
  }
}

EFI_STRING_ID QuestionConfigOf(const CONTROL_INFO& control) {
  const auto action = ReadAt<EFI_IFR_ACTION>(control.Opcode());
  return action && action->Header.Length >= sizeof(EFI_IFR_ACTION) ? action->QuestionConfig : 0;
}

// The callbacks about one value, which the driver may change in place.
class Exchange {
 public:
  Exchange(const CONTROL_INFO& control, EFI_QUESTION_ID question, IfrType type, Bytes value = {})
      : context_{control.hii_handle, control.variable},
        question_(question),
        type_(type),
        value_(std::max(value.size(), sizeof(EFI_IFR_TYPE_VALUE))) {
    CopyBytes(value_, value);
  }

  // Also carries out what the driver asks for.
  EFI_STATUS Call(EFI_BROWSER_ACTION action) {
    const ScopedValue context(gHiiContext, context_);
    if (const EFI_STATUS status = CallDriver(action); EFI_ERROR(status)) return status;
    const EFI_STATUS status = ApplyHiiChanges();
    if (request_ == EFI_BROWSER_ACTION_REQUEST_NONE) return status;
    ProcessActionRequest(request_);
    return EFI_SUCCESS;
  }

  // Whether the value that a call with this result has left is to be stored.
  bool Accepted(EFI_STATUS status) const {
    const bool discarded =
        request_ == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD || request_ == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
    return status == EFI_NOT_FOUND || (status == EFI_SUCCESS && !discarded);
  }

  // Tells the driver of a change that it agreed to, and passes the status on.
  EFI_STATUS Confirm(EFI_BROWSER_ACTION action, EFI_STATUS status) {
    if (action == EFI_BROWSER_ACTION_CHANGING && status == EFI_SUCCESS) Call(EFI_BROWSER_ACTION_CHANGED);
    return status;
  }

  Bytes Value() const { return value_; }

 private:
  EFI_STATUS CallDriver(EFI_BROWSER_ACTION action) {
    const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
    if (const EFI_STATUS status = FindConfigAccess(context_.hii_handle, access); EFI_ERROR(status)) return status;
    const ScopedValue in_call(gInBrowserCall, true);
    const ScopedValue in_callback(gCallbackActive, true);
    request_ = EFI_BROWSER_ACTION_REQUEST_NONE;
    return access->Callback(access, action, question_, type_, reinterpret_cast<EFI_IFR_TYPE_VALUE*>(value_.data()),
                            &request_);
  }

  HiiContext context_;
  EFI_QUESTION_ID question_;
  IfrType type_;
  Buffer value_;
  EFI_BROWSER_ACTION_REQUEST request_ = EFI_BROWSER_ACTION_REQUEST_NONE;
};

// One question's callback, from the working cache and back into it.
class QuestionCall {
 public:
  QuestionCall(const CONTROL_INFO& control, EFI_QUESTION_ID question)
      : control_(control),
        question_(question),
        place_(GetValuePlace(control)),
        old_value_(TakeNote(gOldValue, place_)),
        typed_password_(TakeNote(gTypedPassword, place_)) {}

  EFI_STATUS Run(EFI_BROWSER_ACTION action) {
    if (action == EFI_BROWSER_ACTION_FORM_OPEN) return Open();
    const auto type = ValueTypeOf(control_);
    if (!type) return EFI_SUCCESS;
    if (type == IfrType::Ref) return Exchange(control_, question_, *type).Call(action);
    if (type == IfrType::Other) {
      Exchange exchange(control_, question_, *type, BytesOf(QuestionConfigOf(control_)));
      return exchange.Confirm(action, exchange.Call(action));
    }

    // The driver is passed the new value while its store still shows the old one, which stays if it refuses.
    const Buffer value = place_ ? GetCachedValue(*place_) : Buffer(GetQuestionWidth(control_));
    if (old_value_) Store(*old_value_);
    return type == IfrType::String ? PassText(action, value) : PassValue(action, *type, value);
  }

 private:
  EFI_STATUS Open() {
    Exchange exchange(control_, question_, IfrType::Undefined);
    const EFI_STATUS status = exchange.Call(EFI_BROWSER_ACTION_FORM_OPEN);
    if (place_ && exchange.Accepted(status)) AnnounceValueChange(place_->variable);
    return status;
  }

  EFI_STATUS PassValue(EFI_BROWSER_ACTION action, IfrType type, Bytes value) {
    Exchange exchange(control_, question_, type, value);
    const EFI_STATUS status = exchange.Call(action);
    if (exchange.Accepted(status)) Store(exchange.Value().first(value.size()));
    return exchange.Confirm(action, status);
  }

  EFI_STATUS PassText(EFI_BROWSER_ACTION action, const Buffer& value) {
    const std::u16string text = Utf16FromBytes(IsPassword() ? typed_password_.value_or(value) : value);
    const EFI_STRING_ID id = NewStringAllLanguages(control_.hii_handle, text);
    Exchange exchange(control_, question_, IfrType::String, BytesOf(id));
    const EFI_STATUS status = exchange.Call(action);

    const auto returned = GetHiiString(control_.hii_handle, ByteReader(exchange.Value()).U16());
    // A password out of the cache is encoded already, and a second encoding would undo the first.
    const bool as_cached = IsPassword() && !typed_password_ && returned == text;
    if (exchange.Accepted(status) && returned) Store(as_cached ? value : StoredForm(*returned, value.size()));

    exchange.Confirm(action, status);
    if (IsPassword() && id != kInvalidStringId) {
      for (const LANGUAGE_ENTRY& language : gLanguageList) SetHiiString(control_.hii_handle, id, language.code, u"");
    }
    return status;
  }

  bool IsPassword() const { return KindOf(control_) == IfrOp::Password; }

  Buffer StoredForm(std::u16string_view text, size_t width) const {
    if (IsPassword() && NeedsPasswordEncoding(control_)) return DuplicateEncodedPassword(text, width);
    Buffer field(width);
    CopyBytes(field, ElementBytes(text));
    return field;
  }

  void Store(Bytes value) const {
    if (place_) SetVariableValue(place_->variable, place_->offset, value);
  }

  const CONTROL_INFO control_;  // A copy: the driver may remove its forms during the call.
  const EFI_QUESTION_ID question_;
  const std::optional<ValuePlace> place_;
  const std::optional<Buffer> old_value_;
  const std::optional<Buffer> typed_password_;
};

}  // namespace

void SaveControlOldValue(const CONTROL_INFO* control) {
  gOldValue.reset();
  if (const auto place = CallbackPlace(control)) gOldValue = NotedValue{*place, GetCachedValue(*place)};
}

void SaveControlOldString(const CONTROL_INFO& control, std::u16string_view typed) {
  gTypedPassword.reset();
  if (const auto place = CallbackPlace(&control)) {
    gTypedPassword = NotedValue{*place, ToBuffer(ElementBytes(typed.substr(0, place->width / sizeof(CHAR16))))};
  }
}

EFI_STATUS CallControlCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question, CALLBACK_ACTION action) {
  QuestionCall call(control, question);
  const auto browser_action = BrowserActionOf(action);
  if (!browser_action) return EFI_INVALID_PARAMETER;
  return control.hii_handle == kEnginePackage ? EFI_SUCCESS : call.Run(*browser_action);
}

void BroadcastControlCallback(CALLBACK_ACTION action) {
  const ScopedValue in_callback(gCallbackActive, true);
  ForEachLiveControl([action](const CONTROL_INFO& control) {
    if (!(control.flags & CONTROL_FLAG_CALLBACK)) return;
    SaveControlOldValue(nullptr);
    CallControlCallback(control, control.question_id, action);
  });
}

EFI_STATUS CallActionPromptCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question) {
  const EFI_STRING_ID prompt = ByteReader(control.Opcode()).Read<EFI_IFR_ACTION_1>().Question.Header.Prompt;
  return Exchange(control, question, IfrType::Other, BytesOf(prompt)).Call(EFI_BROWSER_ACTION_CHANGING);
}

EFI_STATUS NotifyQuestionChanged(EFI_HII_HANDLE hii_handle, EFI_QUESTION_ID question, UINT64 value) {
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  if (const EFI_STATUS status = FindConfigAccess(hii_handle, access); EFI_ERROR(status)) return status;
  {
    const ScopedValue in_call(gInBrowserCall, true);
    EFI_IFR_TYPE_VALUE area{.ref = {}};
    area.u64 = value;
    EFI_BROWSER_ACTION_REQUEST ignored = EFI_BROWSER_ACTION_REQUEST_NONE;
    access->Callback(access, EFI_BROWSER_ACTION_CHANGED, question, IfrType::Uint64, &area, &ignored);
  }
  return ApplyHiiChanges();
}
