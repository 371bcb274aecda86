#include "engine/forms/var_stores.h"

#include "engine/forms/ifr_access.h"
#include "engine/variables/storage.h"
#include "platform/variables.h"

namespace {

constexpr UINT32 kScratchFlags =
    VARIABLE_FLAG_SCRATCH | VARIABLE_FLAG_PLAIN | VARIABLE_FLAG_CACHE_ONLY | VARIABLE_FLAG_READ_ONLY;

VARIABLE_INFO Named(VARIABLE_INFO info, Bytes ascii) {
  SetFieldText(info.name, Widen(BoundedText(reinterpret_cast<const char*>(ascii.data()), ascii.size())));
  return info;
}

bool IsValueOf(const VARIABLE_INFO& info, const VARIABLE_INFO& store) {
  return (info.flags & VARIABLE_FLAG_NAME_VALUE) && info.guid == store.guid && info.key == store.key;
}

}  // namespace

std::optional<VARIABLE_INFO> DescribeStore(const IfrOpcode& opcode) {
  switch (opcode.kind) {
    case IfrOp::VarStore: {
      const auto store = opcode.Fields<EFI_IFR_VARSTORE>();
      return Named({.guid = store.Guid, .key = store.VarStoreId, .size = store.Size}, opcode.After<EFI_IFR_VARSTORE>());
    }
    case IfrOp::VarStoreEfi: {
      const auto store = opcode.Fields<EFI_IFR_VARSTORE_EFI>();
      return Named({.guid = store.Guid,
                    .attributes = store.Attributes,
                    .key = store.VarStoreId,
                    .flags = VARIABLE_FLAG_PLAIN,
                    .size = store.Size},
                   opcode.After<EFI_IFR_VARSTORE_EFI>());
    }
    case IfrOp::VarStoreNameValue: {
      const auto store = opcode.Fields<EFI_IFR_VARSTORE_NAME_VALUE>();
      return VARIABLE_INFO{.guid = store.Guid, .key = store.VarStoreId, .flags = VARIABLE_FLAG_NAME_VALUE};
    }
    default: return std::nullopt;
  }
}

template <typename Predicate>
std::optional<VariableIndex> VarStores::Find(Predicate matches) const {
  for (VariableIndex index = 0; index < variables_.size(); ++index) {
    if (matches(index, variables_[index])) return index;
  }
  return std::nullopt;
}

VariableIndex VarStores::Append(const VARIABLE_INFO& info) {
  variables_.push_back(info);
  return variables_.size() - 1;
}

VarStores::VarStores(const FormsetSource& source, const EFI_GUID& formset, SETUP_DATA& data)
    : source_(source), formset_(formset), variables_(data.variables) {
  // A name/value store may have taken the entry over since the form set was last parsed.
  const auto setup = Find([this](VariableIndex, const VARIABLE_INFO& info) {
    const bool taken_over = (info.flags & VARIABLE_FLAG_NAME_VALUE) && info.hii_handle == source_.hii_handle;
    return info.guid == formset_ && (info.Name() == u"Setup" || info.Name() == u"setup" || taken_over);
  });
  if (!setup) Append({.guid = formset, .name = u"Setup", .attributes = kStoredRuntime});
  FindEarlierScratchPlaces(data.pages);
}

bool VarStores::IsOursOrFree(const VARIABLE_INFO& info) const {
  return !info.hii_handle || info.hii_handle == source_.hii_handle;
}

bool VarStores::MayClaim(VariableIndex index, const VARIABLE_INFO& store) const {
  const VARIABLE_INFO& info = variables_[index];
  if (info.guid != store.guid || (info.flags & VARIABLE_FLAG_SCRATCH)) return false;
  const bool shared = index == var::kSetup || IsPlainEfiVariable(index, info);
  if (store.flags & VARIABLE_FLAG_NAME_VALUE) {
    const bool unused = !shared && !info.hii_handle && info.flags == 0 && info.size == 0;
    return unused || (IsValueOf(info, store) && IsOursOrFree(info));
  }
  if (info.Name() != store.Name() || (info.flags & VARIABLE_FLAG_NAME_VALUE)) return false;
  return shared || info.hii_handle == source_.hii_handle || (!info.hii_handle && info.size == store.size);
}

void VarStores::RegisterVarStore(const IfrOpcode& opcode) {
  const auto store = DescribeStore(opcode);
  if (!store) return;
  const auto claimed = Find([&](VariableIndex index, const VARIABLE_INFO&) { return MayClaim(index, *store); });
  const VariableIndex index = claimed ? *claimed : Append(*store);

  VARIABLE_INFO& info = variables_[index];
  if (!(store->flags & VARIABLE_FLAG_NAME_VALUE)) {
    info.size = store->size;
  } else if (!IsValueOf(info, *store)) {
    SetFieldText(info.name, u"");
  }
  info.hii_handle = source_.hii_handle;
  info.flags = store->flags;
  info.key = store->key;
  stores_.try_emplace(store->key, index);
}

void VarStores::Name(VARIABLE_INFO& info, EFI_STRING_ID name) const {
  SetFieldText(info.name, source_.get_string ? source_.get_string(source_.hii_handle, name) : u"");
}

// Each name is a variable of its own. The first one met takes the store's entry.
VariableIndex VarStores::NamedValue(VariableIndex store, EFI_STRING_ID name, size_t width) {
  VARIABLE_INFO value = variables_[store];
  Name(value, name);
  value.size = width;
  const auto found = Find([&](VariableIndex, const VARIABLE_INFO& info) {
    return IsValueOf(info, value) && IsOursOrFree(info) && (info.Name().empty() || info.Name() == value.Name());
  });
  if (!found) return Append(value);
  variables_[*found] = value;
  return *found;
}

void VarStores::Place(CONTROL_INFO& control, const EFI_IFR_QUESTION_HEADER& question) {
  const size_t width = GetIfrQuestionWidth(control.Opcode());
  const auto store = stores_.find(question.VarStoreId);
  if (store == stores_.end()) {
    if (width != 0) PlaceInScratch(control, width);
    return;
  }
  const EFI_STRING_ID name = question.VarStoreInfo.VarName;
  const bool by_name = variables_[store->second].flags & VARIABLE_FLAG_NAME_VALUE;
  control.variable = by_name ? NamedValue(store->second, name, width) : store->second;

  VARIABLE_INFO& info = variables_[control.variable];
  if (control.variable == var::kSetup || info.flags == 0) return;
  info.var_store_info = name;
  // The older form of an EFI variable's opcode leaves the name to the question.
  if (info.Name().empty()) Name(info, name);
}

// Drivers replace their forms all the time, and the questions that stay must keep their values.
void VarStores::FindEarlierScratchPlaces(const std::deque<PAGE_INFO>& pages) {
  scratch_ = Find([this](VariableIndex, const VARIABLE_INFO& info) {
    return (info.flags & VARIABLE_FLAG_SCRATCH) && info.guid == formset_ && IsOursOrFree(info);
  });
  if (!scratch_) return;
  for (const PAGE_INFO& page : pages) {
    if (!page.IsRemoved()) continue;
    for (const ControlPtr& control : page.controls) {
      if (control->variable != scratch_) continue;
      earlier_scratch_places_[control->question_id] = {control->scratch_offset, GetIfrQuestionWidth(control->Opcode())};
    }
  }
}

void VarStores::PlaceInScratch(CONTROL_INFO& control, size_t width) {
  if (!scratch_) scratch_ = Append({.guid = formset_, .name = u"Scratch", .flags = kScratchFlags});
  VARIABLE_INFO& scratch = variables_[*scratch_];
  scratch.hii_handle = source_.hii_handle;
  control.variable = *scratch_;

  const auto earlier = earlier_scratch_places_.extract(control.question_id);
  if (earlier && earlier.mapped().width == width) {
    control.scratch_offset = earlier.mapped().offset;
  } else if (Fits(scratch.size, width, kNoVarOffset)) {
    control.scratch_offset = scratch.size;
    scratch.size += width;
  } else {
    control.scratch_offset = kNoVarOffset;
  }
}
