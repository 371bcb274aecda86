// How the cost of a merge grows with the number of questions.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/forms/merge.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "tests/sim/hii/packages.h"
#include "tests/support/sim_board.h"

namespace {

constexpr EFI_GUID kFormsetGuid = Guid("5A3C0003-0000-4000-8000-000000000003");
constexpr UINT16 kQuestionsOnForm = 25;
constexpr EFI_IFR_OP_HEADER kEnd = {IfrOp::End, sizeof(kEnd), false};

// The length covers the struct and the `tail` bytes that the caller writes right after it, because
// a reader steps from opcode to opcode by that length. A true `scope` needs a matching kEnd later.
template <typename Opcode>
EFI_IFR_OP_HEADER HeaderOf(IfrOp kind, bool scope = false, size_t tail = 0) {
  return {kind, static_cast<UINT8>(sizeof(Opcode) + tail), scope};
}

// A chain of forms full of checkboxes, each under a condition.
Buffer MakeForms(UINT16 questions) {
  ByteWriter ifr;
  ifr.Write(EFI_IFR_FORM_SET{HeaderOf<EFI_IFR_FORM_SET>(IfrOp::FormSet, true, sizeof(EFI_GUID)), kFormsetGuid, 0, 0, 1})
      .Write(kHiiPlatformSetupFormsetGuid);
  // The tail of 2 is the name "V" with its terminator. The store has one byte for each question:
  // 500 questions use offsets 0 to 499.
  ifr.Write(EFI_IFR_VARSTORE_EFI{HeaderOf<EFI_IFR_VARSTORE_EFI>(IfrOp::VarStoreEfi, false, 2), 1, kFormsetGuid, 7,
                                 questions})
      .Asciiz("V");
  // Forms are filled whole, so `questions` must be a multiple of 25: 500 makes 20 forms, but 30
  // would make 50 checkboxes and fail the count in MergeSeconds.
  for (UINT16 form = 1, id = 1; id <= questions; ++form) {
    ifr.Write(EFI_IFR_FORM{HeaderOf<EFI_IFR_FORM>(IfrOp::Form, true), form});
    for (UINT16 i = 0; i < kQuestionsOnForm; ++i, ++id) {
      const EFI_IFR_QUESTION_HEADER question = {.QuestionId = id, .VarStoreId = 1, .VarStoreInfo = {UINT16(id - 1)}};
      ifr.Write(HeaderOf<EFI_IFR_OP_HEADER>(IfrOp::GrayOutIf, true))
          .Write(EFI_IFR_EQ_ID_VAL{HeaderOf<EFI_IFR_EQ_ID_VAL>(IfrOp::EqIdVal), 1, 0})
          .Write(
              EFI_IFR_CHECKBOX{HeaderOf<EFI_IFR_CHECKBOX>(IfrOp::Checkbox, true), question, EFI_IFR_CHECKBOX_DEFAULT})
          .Write(kEnd)
          .Write(kEnd);
    }
    ifr.Write(EFI_IFR_REF{HeaderOf<EFI_IFR_REF>(IfrOp::Ref), {}, UINT16(form + 1)}).Write(kEnd);
  }
  return sim::MakePackageList(kFormsetGuid, {sim::MakePackage(EFI_HII_PACKAGE_FORMS, ifr.Write(kEnd).Finish())});
}

// The fastest of many runs, which is the one least disturbed by the rest of the machine.
double MergeSeconds(SimBoard& machine, UINT16 questions) {
  const EFI_HII_HANDLE handle = machine.hii.Add(MakeForms(questions));
  std::chrono::duration<double> best = std::chrono::hours(1);
  for (int run = 0; run < 40; ++run) {
    const auto start = std::chrono::steady_clock::now();
    InitHiiSetupData();
    best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
  }
  // After forty runs the count must still equal `questions`, so a merge that drops forms or piles
  // them onto an earlier run's stops the bench.
  size_t merged = 0;
  ForEachLiveControl([&merged](const CONTROL_INFO& control) { merged += control.type == CONTROL_TYPE_CHECKBOX; });
  if (merged != questions) std::abort();
  // Otherwise the next measurement would merge these forms too.
  gHiiDatabase->RemovePackageList(gHiiDatabase, handle);
  return best.count();
}

}  // namespace

int main() {
  SimBoard machine({BoardPart::SetupForms});
  machine.PowerOn();
  const double few = MergeSeconds(machine, 500);
  // With ten times the questions, a cost in step with their number gives about 10, a quadratic one
  // about 100.
  std::printf("Merge of 5,000 questions against 500\t%.2f\t12\tx 500\n", MergeSeconds(machine, 5000) / few);
}
