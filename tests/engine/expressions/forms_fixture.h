// A board on which two drivers have published the forms of this folder.
#pragma once

#include <gtest/gtest.h>

#include "engine/forms/merge.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "engine/variables/cache.h"
#include "platform/variables.h"
#include "tests/engine/expressions/conditions.forms.h"
#include "tests/engine/expressions/operators.forms.h"
#include "tests/support/sim_board.h"

class ExpressionFixture : public testing::Test {
 protected:
  void SetUp() override {
    machine.PowerOn();
    operators = machine.hii.Add(operators_forms::kPackageList, nullptr);
    conditions = machine.hii.Add(conditions_forms::kPackageList, nullptr);
    ASSERT_EQ(InitHiiSetupData(), EFI_SUCCESS);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
  }

  static PAGE_INFO& Page(EFI_HII_HANDLE package, EFI_FORM_ID form) {
    for (PAGE_INFO& page : gSetupData.pages) {
      if (page.hii_handle == package && page.form_id == form) return page;
    }
    throw std::runtime_error("no such form");
  }

  static CONTROL_INFO& Question(EFI_HII_HANDLE package, EFI_QUESTION_ID id) {
    for (const PAGE_INFO& page : gSetupData.pages) {
      for (const ControlPtr& control : page.controls) {
        if (page.hii_handle == package && control->IsQuestion(id)) return *control;
      }
    }
    throw std::runtime_error("no such question");
  }

  static std::string Text(EFI_HII_HANDLE package, EFI_STRING_ID id) {
    return Narrow(GetHiiString(package, id).value_or(u"<missing>"));
  }

  SimBoard machine;
  EFI_HII_HANDLE operators = nullptr;
  EFI_HII_HANDLE conditions = nullptr;
};
