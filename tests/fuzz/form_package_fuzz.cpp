// Whatever a form package holds, its pages form a tree and all its conditions can be evaluated.
#include <cstdlib>

#include "engine/expressions/conditions.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/links.h"
#include "engine/forms/question_options.h"
#include "engine/variables/cache.h"
#include "tests/engine/forms/sample.forms.h"
#include "tests/support/sim_board.h"

namespace {

// The strings are the sample's; the forms never pass through the database, which would refuse many of them.
EFI_HII_HANDLE StartBoard() {
  static auto* machine = new SimBoard({BoardPart::SetupForms});
  machine->PowerOn();
  return machine->hii.Add(sample_forms::kPackageList);
}

void RequireWayToTop(PageId id) {
  for (size_t steps = 0; id != kTopPage; id = gSetupData.pages.at(id).parent_id) {
    if (++steps > gSetupData.pages.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const EFI_HII_HANDLE handle = StartBoard();
  gSetupData.variables = BuildTimeSetupData().variables;
  gSetupData.pages.assign(1, {});
  gSetupData.formsets.resize(1);

  const ParsedFormset parsed = ParseFormset({handle, std::make_shared<const Buffer>(data, data + size)}, gSetupData);
  ResolveRefDestinations();
  for (const PageId id : parsed.pages) RequireWayToTop(id);

  gVariableCache.Create();
  for (VariableIndex index = 0; index < VariableCount(); ++index) gVariableCache.Assign(index, Buffer(16, 1));
  ForEachLiveControl([](const CONTROL_INFO& control) {
    CheckControlCondition(control);
    GetIfrOptionList(control);
  });
  return 0;
}
