// The stores of one form set as entries of the variable list.
#pragma once

#include <map>

#include "engine/forms/formset_parser.h"
#include "engine/forms/opcodes.h"

// The variable that a store's opcode declares; nothing for any other opcode.
std::optional<VARIABLE_INFO> DescribeStore(const IfrOpcode& opcode);

class VarStores {
 public:
  // Gives the form set a "Setup" variable, if the list has none of its GUID.
  VarStores(const FormsetSource& source, const EFI_GUID& formset, SETUP_DATA& data);

  // Finds or adds the variable for a store's opcode, and ignores any other opcode.
  void RegisterVarStore(const IfrOpcode& opcode);

  // Sets where a question's value lies.
  void Place(CONTROL_INFO& control, const EFI_IFR_QUESTION_HEADER& question);

 private:
  struct ScratchPlace {
    UINT16 offset;
    size_t width;
  };

  template <typename Predicate>
  std::optional<VariableIndex> Find(Predicate matches) const;
  VariableIndex Append(const VARIABLE_INFO& info);

  bool MayClaim(VariableIndex index, const VARIABLE_INFO& store) const;
  bool IsOursOrFree(const VARIABLE_INFO& info) const;
  VariableIndex NamedValue(VariableIndex store, EFI_STRING_ID name, size_t width);
  void Name(VARIABLE_INFO& info, EFI_STRING_ID name) const;

  void FindEarlierScratchPlaces(const std::deque<PAGE_INFO>& pages);
  void PlaceInScratch(CONTROL_INFO& control, size_t width);

  const FormsetSource& source_;
  const EFI_GUID formset_;
  std::deque<VARIABLE_INFO>& variables_;
  std::map<EFI_VARSTORE_ID, VariableIndex> stores_;
  std::optional<VariableIndex> scratch_;
  std::map<EFI_QUESTION_ID, ScratchPlace> earlier_scratch_places_;
};
