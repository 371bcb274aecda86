#include "boot/options/order_questions.h"

#include "boot/options/legacy_groups.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/opcodes.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "engine/values/special_controls.h"
#include "resources/string_ids.h"

namespace {

struct Choice {
  EFI_STRING_ID text;
  UINT16 value;
  bool is_default = false;
};

// What a one-of's opcode starts with.
struct [[gnu::packed]] QuestionStart {
  EFI_IFR_OP_HEADER header;
  EFI_IFR_QUESTION_HEADER question;
};

// Gives the control `choices`, shaped like its first option, and lets `patch` change its question.
template <typename Patch>
void ReplaceOptions(CONTROL_INFO& control, const std::vector<Choice>& choices, Patch patch) {
  constexpr UINT8 kShortest = sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(Choice::value);
  const auto model = OpcodesInScope(control.Opcode()).Find(IfrOp::OneOfOption);
  const IfrType type = model ? model->Fields<EFI_IFR_ONE_OF_OPTION>().Type : IfrType::Uint16;
  const UINT8 length = std::max<UINT8>(model ? model->bytes.size() : 0, kShortest);

  ByteWriter scope;
  for (const Choice& choice : choices) {
    const UINT8 flags = static_cast<UINT8>(IfrType::Uint16) | (choice.is_default ? EFI_IFR_OPTION_DEFAULT : 0);
    scope.Write(EFI_IFR_ONE_OF_OPTION{{IfrOp::OneOfOption, length, 0}, choice.text, flags, type}).U16(choice.value);
    scope.Append(Buffer(length - kShortest));
  }
  scope.Write(EFI_IFR_OP_HEADER{IfrOp::End, sizeof(EFI_IFR_OP_HEADER), 0});

  const MutableBytes opcode = GrowControlIfrCopy(control, scope.Finish());
  if (auto start = ReadAt<QuestionStart>(opcode)) {
    patch(start->question);
    CopyBytes(opcode, BytesOf(*start));
  }
}

void ReplaceOrderOptions(CONTROL_INFO& control, std::vector<Choice> choices, UINT16 disabled, size_t shift = 0) {
  choices.push_back({NewStringAllLanguages(control.hii_handle, EngineText(str::kDisabled)), disabled});
  ReplaceOptions(control, choices,
                 [=](EFI_IFR_QUESTION_HEADER& question) { question.VarStoreInfo.VarOffset += shift; });
  control.help_id = GetIfrHelpId(control.Opcode());
}

// The strings made for the options of a list. HII strings cannot be deleted, so every question uses the same ones.
class OptionStrings {
 public:
  EFI_STRING_ID For(EFI_HII_HANDLE package, size_t index, const std::u16string& name) {
    if (std::exchange(package_, package) != package) ids_.clear();
    if (index >= ids_.size()) ids_.resize(index + 1, kInvalidStringId);
    EFI_STRING_ID& id = ids_[index];
    if (gValuesChanged || id == kInvalidStringId) {
      id = NewStringAllLanguages(package, name);
    } else if (GetHiiString(package, id) != name) {
      SetStringAllLanguages(package, id, name);
    }
    return id;
  }

 private:
  EFI_HII_HANDLE package_ = nullptr;
  std::vector<EFI_STRING_ID> ids_;
};

template <typename NameOf>
void BuildOrderOptions(CONTROL_INFO& control, const LoadOptionList& list, size_t default_index, OptionStrings& strings,
                       NameOf name_of) {
  std::vector<Choice> choices;
  for (size_t i = 0; i < list.options.size(); ++i) {
    const BOOT_OPTION_ENTRY& option = list.options[i];
    if (option.IsHidden()) continue;
    choices.push_back({strings.For(control.hii_handle, i, name_of(option)), option.number, i == default_index});
  }
  ReplaceOrderOptions(control, std::move(choices), list.disabled_number);
}

EFI_STRING_ID CopyToEnginePackage(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return NewStringAllLanguages(gEngineHiiHandle, GetHiiString(package, id).value_or(u""));
}

}  // namespace

void BuildBootOrderOptions(CONTROL_INFO& control, size_t default_index) {
  static OptionStrings strings;
  BuildOrderOptions(control, gBootOptionList, default_index, strings, GetBootOptionName);
}

void BuildDriverOrderOptions(CONTROL_INFO& control, size_t default_index) {
  static OptionStrings strings;
  BuildOrderOptions(control, gDriverOptionList, default_index, strings,
                    [](const auto& option) { return option.description; });
}

void SelectBbsGroupOption(size_t n) {
  for (const BOOT_OPTION_ENTRY& option : gBootOptionList.options) {
    if (!option.IsHidden() && option.IsLegacy() && n-- == 0) gCurrentBbsGroup = option.number;
  }
}

void BuildBbsOrderOptions(CONTROL_INFO& control, size_t default_index) {
  const BOOT_OPTION_ENTRY* option = gCurrentBbsGroup ? FindBootOption(*gCurrentBbsGroup) : nullptr;
  if (!option) return;
  std::vector<Choice> choices;
  for (const LEGACY_MEMBER_ENTRY& member : option->legacy_members) {
    choices.push_back(
        {NewStringAllLanguages(control.hii_handle, member.name), member.bbs_index, choices.size() == default_index});
  }
  ReplaceOrderOptions(control, std::move(choices), gBootOptionList.disabled_number,
                      option->legacy_group_offset + LEGACY_DEV_ORDER_GROUP::kHeaderSize);
}

void BuildLanguageOptions(CONTROL_INFO& control) {
  std::vector<Choice> choices;
  for (LANGUAGE_ENTRY& language : gLanguageList) {
    // Every page that shows the question builds its options again: a name that the package holds already is kept,
    // for writing it in each language costs more than the rest of the page.
    if (GetHiiString(gEngineHiiHandle, language.name_id) != language.name) {
      language.name_id = SetStringAllLanguages(gEngineHiiHandle, language.name_id, language.name);
    }
    choices.push_back({language.name_id, static_cast<UINT16>(choices.size())});
  }
  control.prompt_id = CopyToEnginePackage(control.hii_handle, GetIfrPromptId(control.Opcode()));
  control.help_id = CopyToEnginePackage(control.hii_handle, control.help_id);
  control.hii_handle = gEngineHiiHandle;
  ReplaceOptions(control, choices, [&](EFI_IFR_QUESTION_HEADER& question) {
    question.Header = {control.prompt_id, control.help_id};
  });
}
