#include "engine/forms/question_defaults.h"

#include "engine/forms/ifr_access.h"
#include "engine/forms/opcodes.h"

namespace {

// Not the id that UEFI gives them, but the one that boards' forms use.
constexpr EFI_DEFAULT_ID kManufacturingDefaultId = 0x20;

// The constant in a default's scope, where that is all its expression starts with.
Buffer ConstantInScope(Bytes ifr, const IfrOpcode& holder) {
  const auto value = holder.opens_scope ? OpcodeAt(ifr, holder.NextOffset()) : std::nullopt;
  const auto constant = value && value->kind == IfrOp::Value ? OpcodeAt(ifr, value->NextOffset()) : std::nullopt;
  if (!constant || constant->kind < IfrOp::Uint8 || constant->kind > IfrOp::Uint64) return {};
  Buffer bytes = ToBuffer(constant->After<EFI_IFR_OP_HEADER>());
  bytes.resize(1 << (static_cast<int>(constant->kind) - static_cast<int>(IfrOp::Uint8)));
  return bytes;
}

size_t WidthOf(IfrType type, Bytes stated) {
  if (type == IfrType::Buffer) return stated.size();
  return type == IfrType::Ref ? sizeof(EFI_HII_REF) : ScalarWidth(type);
}

// The value that follows the fixed part of an option or a default; empty when it has none.
template <typename Holder>
Buffer ConvertIfrValue(Bytes ifr, const IfrOpcode& holder) {
  const IfrType type = holder.Fields<Holder>().Type;
  if (type == IfrType::Other) return ConstantInScope(ifr, holder);
  Buffer value = ToBuffer(holder.After<Holder>());
  value.resize(WidthOf(type, value));
  return value;
}

class DefaultsReader {
 public:
  explicit DefaultsReader(CONTROL_INFO& control) : control_(control), ifr_(control.Opcode()) {
    const bool has_own_width = control.type == CONTROL_TYPE_ONE_OF || control.type == CONTROL_TYPE_NUMERIC ||
                               control.type == CONTROL_TYPE_CHECKBOX || control.type == CONTROL_TYPE_ORDERED_LIST;
    if (has_own_width) own_width_ = GetIfrQuestionWidth(ifr_);
  }

  void Read() {
    for (const IfrOpcode& opcode : OpcodesInScope(ifr_)) {
      if (opcode.kind == IfrOp::Checkbox) ReadCheckbox(opcode);
      if (opcode.kind == IfrOp::OneOfOption) ReadOption(opcode);
      if (opcode.kind == IfrOp::Default) ReadDefault(opcode);
    }
    control_.standard_default.resize(width_);
    control_.manufacturing_default.resize(width_);
    for (DefaultValue& listed : control_.defaults) listed.value.resize(width_);
  }

 private:
  void Set(const Buffer& value, bool standard, bool manufacturing) {
    if (value.empty()) return;
    if (standard) control_.standard_default = value;
    if (manufacturing) control_.manufacturing_default = value;
    if (standard || manufacturing) width_ = value.size();
  }

  void ReadCheckbox(const IfrOpcode& opcode) {
    const UINT8 flags = opcode.Fields<EFI_IFR_CHECKBOX>().Flags;
    Set({true}, flags & EFI_IFR_CHECKBOX_DEFAULT, flags & EFI_IFR_CHECKBOX_DEFAULT_MFG);
  }

  void ReadOption(const IfrOpcode& opcode) {
    const UINT8 flags = opcode.Fields<EFI_IFR_ONE_OF_OPTION>().Flags;
    Set(ConvertIfrValue<EFI_IFR_ONE_OF_OPTION>(ifr_, opcode), flags & EFI_IFR_OPTION_DEFAULT,
        flags & EFI_IFR_OPTION_DEFAULT_MFG);
  }

  void ReadDefault(const IfrOpcode& opcode) {
    const auto stated = opcode.Fields<EFI_IFR_DEFAULT>();
    const EFI_DEFAULT_ID id = stated.DefaultId;
    const Buffer value = ConvertIfrValue<EFI_IFR_DEFAULT>(ifr_, opcode);
    const bool computed =
        (opcode.opens_scope && stated.Type > IfrType::Buffer) || (stated.Type == IfrType::Other && value.empty());
    if (computed) {
      control_.flags |= CONTROL_FLAG_DEFAULT_EXPRESSION;
    } else {
      Set(value, id == EFI_HII_DEFAULT_CLASS_STANDARD, id == kManufacturingDefaultId);
    }
    control_.defaults.push_back({id, value});
    if (!value.empty()) width_ = value.size();
    if (own_width_ != 0) width_ = own_width_;
  }

  CONTROL_INFO& control_;
  const Bytes ifr_;
  size_t own_width_ = 0;
  size_t width_ = 0;
};

}  // namespace

void ReadQuestionDefaults(CONTROL_INFO& control) { DefaultsReader(control).Read(); }
