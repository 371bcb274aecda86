// From a template to its rows: one private copy of the control for each item of its list, with the item's number in
// its condition, and a prompt, options or destination of the item.
#include <algorithm>

#include "boot/driver_health.h"
#include "boot/options/boot_items.h"
#include "boot/options/order_questions.h"
#include "boot/passwords/drive_page.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/merge.h"
#include "engine/forms/opcodes.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "engine/values/callbacks.h"
#include "engine/values/special_controls.h"
#include "engine/variables/cache.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/menu/node_styles.h"
#include "gui/menu/special/option_facts.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/special/special_rows.h"
#include "gui/menu/tree.h"
#include "platform/hii_packages.h"
#include "platform/variables/item_counts.h"

namespace {

// The variables whose questions add or delete options; their templates list hidden options too.
constexpr IndexRange kOptionEditingVariables[] = {{var::kDeleteBootOption, var::kAddBootOption},
                                                  {var::kAddDriverOption, var::kDeleteDriverOption}};

// The return page of the driver form sets' links, kept from the page that built them.
PageId gDriverFormsetReturnPage = kTopPage;

// The statement header that follows the opcode header of every statement and question.
constexpr size_t kStatementOffset = sizeof(EFI_IFR_OP_HEADER);

bool IsSubtitleOpcode(const CONTROL_INFO& control) {
  const auto opcode = OpcodeAt(control.Opcode());
  return opcode && opcode->kind == IfrOp::Subtitle;
}

// A private copy of the template's head, conditions and question with exactly its own scope, comparing `value`. A
// numbered one-of edits the value-th UINT16 of its variable.
ControlPtr MakeCopy(const CONTROL_INFO& source, const SpecialCondition& special, UINT16 value) {
  if (source.Opcode().empty() || source.condition_offset == 0 || source.condition_offset >= source.opcode_offset) {
    return nullptr;
  }
  const Bytes question = WithScope(source.Opcode());
  const Bytes conditions = source.Condition().first(source.opcode_offset - source.condition_offset);
  const auto comparison = OpcodeAt(special.comparison);
  if (question.empty() || !comparison || special.comparison.data() < conditions.data() ||
      special.comparison.data() >= conditions.data() + conditions.size()) {
    return nullptr;
  }

  auto ifr = std::make_shared<Buffer>(
      ByteWriter().Write(EFI_HII_PACKAGE_HEADER{}).Append(conditions).Append(question).Finish());
  const MutableBytes copied_conditions = MutableBytes(*ifr).subspan(sizeof(EFI_HII_PACKAGE_HEADER), conditions.size());
  const MutableBytes copied_question = MutableBytes(*ifr).subspan(sizeof(EFI_HII_PACKAGE_HEADER) + conditions.size());

  const size_t compared = special.comparison.data() - conditions.data();
  const size_t value_offset =
      comparison->kind == IfrOp::EqIdVal ? offsetof(EFI_IFR_EQ_ID_VAL, Value) : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
  if (!Fits(value_offset, sizeof(value), comparison->bytes.size())) return nullptr;
  CopyBytes(copied_conditions.subspan(compared + value_offset), BytesOf(value));

  if (source.type == CONTROL_TYPE_ONE_OF) {
    // A variable offset is 16 bits wide: an item past its reach would wrap round and edit an earlier item's place.
    if (value > UINT16_MAX / sizeof(UINT16)) return nullptr;
    const auto slot = static_cast<UINT16>(value * sizeof(UINT16));
    constexpr size_t kVarOffset = sizeof(EFI_IFR_OP_HEADER) + offsetof(EFI_IFR_QUESTION_HEADER, VarStoreInfo);
    if (Fits(kVarOffset, sizeof(slot), copied_question.size()))
      CopyBytes(copied_question.subspan(kVarOffset), BytesOf(slot));
  }

  auto copy = std::make_shared<CONTROL_INFO>(source);
  copy->manufacturing_default.clear();
  copy->standard_default.clear();
  copy->defaults.clear();
  copy->condition_offset = conditions.empty() ? 0 : sizeof(EFI_HII_PACKAGE_HEADER);
  copy->opcode_offset = sizeof(EFI_HII_PACKAGE_HEADER) + conditions.size();
  copy->ifr = std::move(ifr);
  return copy;
}

// Gives the copy's opcode, and the copy, new prompt and help ids; 0 leaves one as it is.
void SetCopyTexts(CONTROL_INFO& copy, EFI_STRING_ID prompt, EFI_STRING_ID help) {
  if (!copy.ifr || copy.Opcode().empty()) return;
  auto ifr = std::make_shared<Buffer>(*copy.ifr);
  const MutableBytes opcode = MutableBytes(*ifr).subspan(copy.opcode_offset, copy.Opcode().size());
  auto header = ReadAt<EFI_IFR_STATEMENT_HEADER>(opcode, kStatementOffset);
  if (!header || !OpcodeAt(copy.Opcode()) ||
      OpcodeAt(copy.Opcode())->bytes.size() < kStatementOffset + sizeof(EFI_IFR_STATEMENT_HEADER)) {
    return;
  }
  if (prompt) header->Prompt = copy.prompt_id = prompt;
  if (help) header->Help = copy.help_id = help;
  CopyBytes(opcode.subspan(kStatementOffset), BytesOf(*header));
  copy.ifr = std::move(ifr);
}

EFI_STRING_ID AddText(EFI_HII_HANDLE package, const std::optional<std::u16string>& text) {
  if (!text) return 0;
  const EFI_STRING_ID id = NewStringAllLanguages(package, *text);
  return id == kInvalidStringId ? 0 : id;
}

std::optional<std::u16string> DrivePrompt(size_t drive) {
  const EFI_STRING_ID name = UpdateIdeSecDevVariable(drive);
  auto state = ReadAt<HDD_SECURITY_VARIABLE>(GetCachedVariable(var::kHddSecurity)).value_or(HDD_SECURITY_VARIABLE{});
  GetHddSecurityStatus(state, drive);
  SetVariableValue(var::kHddSecurity, 0, BytesOf(state));
  return name ? GetHiiString(gEngineHiiHandle, name) : std::nullopt;
}

// A notified item: its package, prompt and help, from the list that its driver keeps in the variable.
void TakeNotifiedItem(CONTROL_INFO& copy, size_t n) {
  const Buffer list = ReadVariableByIndex(var::kNotifyItems);
  ByteReader in(list);
  const UINT16 count = in.U16();
  if (n >= count) return;
  in.Skip(n * sizeof(NOTIFY_ITEM_ENTRY));
  const auto entry = in.Read<NOTIFY_ITEM_ENTRY>();
  if (!in.Ok()) return;
  // The list comes from a variable that any driver can write: a handle that is no package list of the database would
  // send the string and callback lookups of the row through arbitrary memory, so such an item keeps the template's.
  const auto package = reinterpret_cast<EFI_HII_HANDLE>(entry.package);
  if (!package || !gHiiDatabase) return;
  const std::vector<EFI_HII_HANDLE> known = ListAllHiiHandles(*gHiiDatabase);
  if (std::ranges::find(known, package) == known.end()) return;
  copy.hii_handle = package;
  SetCopyTexts(copy, entry.prompt_id, entry.help_id);
}

// The n-th form set of another driver that the setup links to: its first page.
void TakeDriverFormset(CONTROL_INFO& copy, size_t n, bool build, PageId building) {
  for (const HII_FORMSET_ENTRY& formset : gHiiFormsetTable) {
    const auto root = std::ranges::find_if(gSetupData.pages, [&formset](const PAGE_INFO& page) {
      return page.IsLive() && page.hii_handle == formset.hii_handle && (page.flags & PAGE_FLAG_FOREIGN);
    });
    if (!formset.hii_handle || root == gSetupData.pages.end() || n-- != 0) continue;
    const EFI_STRING_ID prompt = AddText(copy.hii_handle, GetHiiString(formset.hii_handle, formset.outline.title_id));
    const EFI_STRING_ID help = AddText(copy.hii_handle, GetHiiString(formset.hii_handle, formset.outline.help_id));
    SetCopyTexts(copy, prompt, help);
    copy.destination = root->id;
    if (build) gDriverFormsetReturnPage = building;
    gForeignFormsetParentPage = gDriverFormsetReturnPage;
    root->parent_id = gDriverFormsetReturnPage;
    return;
  }
}

void AppendNode(MENU_NODE& parent, MENU_NODE& node, MENU_ITEM& item, ItemSubtype subtype, const ControlPtr& copy) {
  item.category = ItemCategory::Engine;
  item.subtype = subtype;
  item.control = copy;
  node.item = &item;
  node.dirty = dirty::kValue;
  AppendChildNode(parent, node);
}

UINT32 PromptKeyOf(const CONTROL_INFO& copy) {
  if (IsSubtitleOpcode(copy)) return page_key::kSubtitlePrompt;
  switch (copy.type) {
    case CONTROL_TYPE_TEXT: return page_key::kTextPrompt;
    case CONTROL_TYPE_CHECKBOX: return page_key::kCheckBoxPrompt;
    case CONTROL_TYPE_ONE_OF: return page_key::kOneOfPrompt;
    default: return page_key::kPrompt;
  }
}

MENU_NODE* BuildRow(MENU_NODE& body, const ControlPtr& copy, const TemplateMark& mark) {
  SPECIAL_ROW& special = NewSpecialRow(mark);
  MENU_NODE& row = special.row;
  row.widget_kind = WidgetKind::RowContainer;
  row.interactive = true;
  row.node_key = page_key::kPlainRow;
  AppendNode(body, row, special.row_item, engine_item::kControlRow, copy);
  special.row_item.callback = OnControlRowFocus;

  MENU_NODE& prompt = special.prompt;
  prompt.value_type = ValueType::Text;
  prompt.bound_kind = ValueStyle::LengthLimits;
  prompt.widget_kind = WidgetKind::Label;
  prompt.node_key = PromptKeyOf(*copy);
  const bool link = copy->type == CONTROL_TYPE_SUBMENU;
  if (link) {
    prompt.widget_kind = WidgetKind::Button;
    prompt.node_key = page_key::kLinkPrompt;
    prompt.interactive = true;
  }
  AppendNode(row, prompt, special.prompt_item, engine_item::kPrompt, copy);
  if (IsSubtitleOpcode(*copy)) return nullptr;

  if (!link) {
    AppendNode(row, special.value, special.value_item, engine_item::kValue, copy);
    SetNodeStyleFromControl(special.value, *copy);
  }

  MENU_NODE& help = special.help;
  special.help_item = {.category = ItemCategory::Engine, .subtype = engine_item::kHelp, .control = copy};
  help.item = &special.help_item;
  help.value_type = ValueType::Text;
  help.bound_kind = ValueStyle::LengthLimits;
  help.widget_kind = WidgetKind::Label;
  help.dirty = dirty::kValue;
  help.node_key = page_key::kHelp;
  return &help;
}

bool ChecksConditionOfLaterItems(SpecialKind kind) {
  return kind == SpecialKind::BootItems || kind == SpecialKind::BbsGroups || kind == SpecialKind::DriverOrder;
}

// Gives a numbered one-of its prompt and options. The number counts the rows shown, which differs from the compared
// value where hidden items are left out but still compared by their own place. False when its prompt could not be made.
bool NumberOneOf(CONTROL_INFO& copy, const CONTROL_INFO& source, const SPECIAL_VARIABLE& entry, UINT16 value,
                 size_t number) {
  std::u16string prompt = GetHiiString(source.hii_handle, GetIfrPromptId(source.Opcode())).value_or(u"");
  if (prompt.empty()) prompt = u" ";
  const EFI_STRING_ID id = AddText(copy.hii_handle, NumberedPrompt(prompt, number));
  if (!id) return false;
  SetCopyTexts(copy, id, 0);
  switch (entry.kind) {
    case SpecialKind::BootItems:
      if (source.variable == var::kBootOrder) BuildBootOrderOptions(copy, value);
      break;
    case SpecialKind::Languages:
      if (!gLanguageList.empty()) BuildLanguageOptions(copy);
      break;
    case SpecialKind::BbsGroups: BuildBbsOrderOptions(copy, value); break;
    case SpecialKind::DriverOrder:
      if (source.variable == var::kDriverOrder) BuildDriverOrderOptions(copy, value);
      break;
    default: break;
  }
  return true;
}

}  // namespace

void ExpandSpecialControl(MENU_NODE& body, const ControlPtr& control) {
  SPECIAL_VARIABLE* entry = nullptr;
  if (!control || GetSpecialConditionValue(*control, &entry) != kEachItem || !entry) return;
  MENU_NODE* cursor = &body;
  ExpandSpecialControl(cursor, control, *entry, true);
}

void ExpandSpecialControl(MENU_NODE*& cursor, const ControlPtr& control, const SPECIAL_VARIABLE& entry, bool build) {
  if (!cursor || !control) return;
  // A copy: a driver that is told may rebuild the page that holds the template.
  const ControlPtr source = control;  // NOLINT(performance-unnecessary-copy-initialization)
  if (entry.flags & SPECIAL_FLAG_NOTIFY_DRIVER) {
    NotifyQuestionChanged(source->hii_handle, kExpandingTemplateQuestion, reinterpret_cast<UINT64>(&entry));
  }
  const SpecialCondition special = FindSpecialConditionVariable(*source);
  if (!special.variable) return;
  if (special.index == var::kNotifyItems) RefreshCacheEntry(special.index);
  const VARIABLE_INFO* counted = GetVariableInfo(special.index);
  const bool single = counted && counted->Name() == u"PlatformLangCodes";
  const UINT16 count = single ? 1 : GetVariableValueAs<UINT16>(special.index).value_or(0);
  if (source->Opcode().empty() || source->Condition().empty()) return;

  const TemplateMark mark = MarkOf(*source);
  // Rebinding gives fresh copies only to the rows that copy this template.
  const SPECIAL_ROW* first = build ? nullptr : FindSpecialRow(cursor);
  MENU_NODE* const run_end = build ? nullptr : first && first->mark == mark ? EndOfSpecialRun(cursor) : cursor;
  const bool one_of = source->type == CONTROL_TYPE_ONE_OF;
  const bool counts_boot_items = special.index == var::kBootOptionCount || special.index == var::kBootItemCount;
  const bool counts_options = counts_boot_items || special.index == var::kDriverOptionCount;
  size_t skipped = 0;
  for (UINT16 i = 0; i < count; ++i) {
    const bool renumbered =
        one_of && (special.index == var::kBootOptionCount || special.index == var::kDriverOptionCount);
    const auto value = static_cast<UINT16>(renumbered ? i - skipped : i);
    if (counts_boot_items && !one_of && IsBootItemDisabled(i, JudgeBy::EditedOrder)) continue;
    if (counts_options && !IsAmong(source->variable, kOptionEditingVariables) && IsHiddenListItem(special.index, i)) {
      ++skipped;
      continue;
    }
    if (!build && cursor == run_end) break;

    const ControlPtr copy = MakeCopy(*source, special, value);
    if (!copy) continue;
    if (one_of) {
      if (!NumberOneOf(*copy, *source, entry, value, i - skipped + 1)) break;
      if (i > 0 && ChecksConditionOfLaterItems(entry.kind)) CheckControlCondition(*copy);
    }
    SetSpecialControlText(*cursor, *copy, build);

    if (build) {
      BuildRow(*cursor, copy, mark);
    } else {
      PointRowAt(*cursor, copy);
      cursor = cursor->next;
    }
  }
  // The options just made show the values as they stand: until a value changes again, the next expansion takes their
  // texts again instead of adding new ones, which the package would keep for good.
  gValuesChanged = false;
  // Rows that are left over keep their copies until the page is opened again.
  if (!build) cursor = run_end;
}

void SetSpecialControlText(MENU_NODE& node, CONTROL_INFO& copy, bool build) {
  if (build && (!node.HasItem() || node.item->category != ItemCategory::Engine)) return;
  if (copy.type != CONTROL_TYPE_SUBMENU) return;
  SPECIAL_VARIABLE* entry = nullptr;
  const UINT16 value = GetSpecialConditionValue(copy, &entry);
  if (!entry) return;
  std::optional<std::u16string> prompt;
  switch (entry->kind) {
    case SpecialKind::BootItems: prompt = GetBootOrderItemName(value); break;
    case SpecialKind::Notify: TakeNotifiedItem(copy, value); return;
    case SpecialKind::BbsGroups: prompt = BbsGroupPrompt(value); break;
    case SpecialKind::Drives: prompt = DrivePrompt(value); break;
    case SpecialKind::DriverHealth: prompt = GetDriverHealthName(value); break;
    case SpecialKind::ControllerHealth:
      if (value < gHealthControllerList.size()) prompt = GetControllerHealthName(gHealthControllerList[value]);
      break;
    case SpecialKind::DriverFormsets:
      TakeDriverFormset(copy, value, build, build ? node.item->page_id : kTopPage);
      return;
    default: return;
  }
  SetCopyTexts(copy, AddText(copy.hii_handle, prompt), 0);
}
